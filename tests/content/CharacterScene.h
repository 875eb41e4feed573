#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestEngine.h"

namespace hl::test {

// An engine with animation and physics running, for characters built in a test.
class CharacterScene : public ::testing::Test {
protected:
    CharacterScene() {
        Physics::Install(engine);
        AnimationSystem::Install(engine);
    }

    // Frames of one fixed step each, so every frame steps the physics once.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(kFrame);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    static constexpr float kFrame = 0.02f;
    TestEngine engine;
};

[[nodiscard]] inline bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace hl::test
