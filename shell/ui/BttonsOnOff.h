#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"

// One two-state button: the sprite its image shows while the setting is on, and while it is off.
struct BttonsOnOff {
    hl::Ref<hl::Button> btn;  // the button whose image is switched
    std::string OnState;      // sprite shown while the setting is on
    std::string OffState;     // sprite shown while the setting is off

    // Shows OnState when `on`, else OffState, on the button's image; nothing without a button or image.
    void Show(bool on) const;
};
