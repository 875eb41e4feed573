/*
 * Writes the daily line for the current level into a text whenever the object is enabled.
 */
#include "shell/ui/DailyLabel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "shell/flow/DailyRecords.h"
#include "shell/flow/GameData.h"

void DailyLabel::Awake() {
    if (!label) label = GetComponent<hl::Text>();
}

void DailyLabel::OnEnable() {
    if (hl::Text* text = label) text->text = DailyRecords::MenuLine(GameData::LevelId());
}
