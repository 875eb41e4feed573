#pragma once

#include "platform/core/Engine.h"

// Hides its own object whenever the start-up scenario skips the mode menu ("SlackLine" or
// "Zipline"); with "Manual", or any other value, the object stays.
class ABDependent : public hl::Component {
public:
    void OnEnable() override;
};
