#pragma once

#include "platform/core/Component.h"

namespace hl::test {

constexpr float kStep = 0.02f;  // the physics' fixed step
constexpr float kG = 9.81f;

// Counts the fixed steps of each frame, from FixedUpdate.
class StepCounter : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

}  // namespace hl::test
