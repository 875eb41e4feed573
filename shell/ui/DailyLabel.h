#pragma once

#include "platform/core/Engine.h"

namespace hl {
class Text;
}

// The main menu's line about the daily course of the chosen mini-game (DailyRecords::MenuLine),
// stated each time it appears.
class DailyLabel : public hl::Component {
public:
    hl::Ref<hl::Text> label;  // the text; when empty at wake, the one on this object

    void Awake() override;
    void OnEnable() override;
};
