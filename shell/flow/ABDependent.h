#pragma once

#include "platform/core/Engine.h"

// Hides its own object whenever the start-up scenario skips the mode menu ("SlackLine" or
// "Zipline"); with "Manual", or any other value, the object stays.
class ABDependent : public hl::Component {
public:
    void OnEnable() override;

    // Whether the scenario skips the mode menu, so that whatever leads to it hides.
    [[nodiscard]] static bool ModeMenuSkipped();
};

// Beside a button that hides with the mode menu: whenever that happens, its own object moves to
// the middle of its row (x 0), so that a row of two shows its one button centred; otherwise it
// stays where it was laid out. Needs a UiRect.
class ABCentred : public hl::Component {
public:
    void OnEnable() override;

private:
    bool placed_ = false;
    float laidOutX_ = 0.0f;
};
