#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace content {

// Counts the footstep events a walking clip sends to its character ("LeftFoot", "RightFoot"), for
// labs that show a character without the game's footstep handling.
class FootstepCounter : public hl::Component {
public:
    int leftSteps = 0;
    int rightSteps = 0;

    void LeftFoot() { ++leftSteps; }
    void RightFoot() { ++rightSteps; }
    [[nodiscard]] int Steps() const noexcept { return leftSteps + rightSteps; }

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;
};

}  // namespace content
