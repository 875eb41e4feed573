#include "shell/flow/ABDependent.h"

#include "platform/ui/Ui.h"
#include "shell/flow/GameData.h"

void ABDependent::OnEnable() {
    const std::string scenario = GameData::Scenario();
    // Through the UI helper, so the hiding shows in the trace like every other the game does.
    if (scenario == "SlackLine" || scenario == "Zipline") hl::Ui::SetActive(&GetGameObject(), false);
}
