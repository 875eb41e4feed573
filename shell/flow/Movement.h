#pragma once

#include "platform/core/Engine.h"
#include "platform/math/Math.h"

// Moves its object at a constant velocity, in game time.
class Movement : public hl::Component {
public:
    hl::Vec3 movementVector{0.0f};  // scene units per second, world axes

    void Update() override;
};
