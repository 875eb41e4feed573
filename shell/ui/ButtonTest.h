#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

// A key logger for the phone's system keys: shows which of Home, Escape and Menu is held.
class ButtonTest : public hl::Component {
public:
    hl::Ref<hl::Text> log;

    void Update() override;
};
