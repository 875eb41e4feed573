/*
 * Deactivates its object on enabling in the SlackLine and Zipline scenarios.
 */
#include "shell/ABDependent.h"

#include "shell/GameData.h"

void ABDependent::OnEnable() {
    const std::string scenario = GameData::Scenario();
    if (scenario == "SlackLine" || scenario == "Zipline") GetGameObject().SetActive(false);
}
