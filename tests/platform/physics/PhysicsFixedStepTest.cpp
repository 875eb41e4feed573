// The physics' fixed step: how many steps each frame runs, and the cap on a long frame.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/physics/PhysicsScene.h"
#include "tests/platform/physics/StepCounter.h"

namespace hl::test {
namespace {

using PhysicsFixedStepTest = PhysicsScene;

TEST(PhysicsFixedStepCasesTest, TheStepIsFiftyHertzAndFramesRunAsManyStepsAsTheirTimeHolds) {
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), kStep);
    struct Case {
        const char* what;
        float frame;
        std::vector<int> steps;  // per frame, in order
    };
    const Case cases[] = {
        {"half a step a frame: every other frame steps", 0.01f, {0, 1, 0, 1, 0, 1}},
        {"one step a frame", 0.02f, {1, 1, 1, 1}},
        {"a 60 Hz frame: five steps in six frames", 1.0f / 60.0f, {0, 1, 1, 1, 1, 1}},
        {"two and a half steps a frame", 0.05f, {2, 3, 2, 3}},
    };
    for (const Case& c : cases) {
        PhysicsEngine run;  // its own accumulator
        Engine& fresh = run.engine;
        auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
        Rigidbody* body = Body<SphereCollider>("Ball", Vec3(0.0f, 100.0f, 0.0f), 1.0f);
        fresh.Tick(0.0f);  // the counter's first frame: FixedUpdate runs from the next one
        int total = 0;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            counter->steps = 0;
            fresh.Tick(c.frame);
            EXPECT_EQ(counter->steps, c.steps[i]) << c.what << ", frame " << i;
            total += counter->steps;
        }
        // The world stepped with the callbacks: free fall gains g * step per step.
        EXPECT_NEAR(body->Velocity().y, -kG * kStep * static_cast<float>(total), 1e-4f) << c.what;
    }
}

TEST_F(PhysicsFixedStepTest, ALongFrameRunsAtMostTheCapAndDropsTheRest) {
    constexpr int kCap = 16;  // the engine's cap on steps per frame
    Time::SetMaximumDeltaTime(2.0f);
    auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    engine.Tick(0.0f);
    engine.Tick(1.0f);  // fifty steps' worth
    EXPECT_EQ(counter->steps, kCap);
    counter->steps = 0;
    engine.Tick(0.0f);
    EXPECT_EQ(counter->steps, 0) << "the time past the cap is dropped, not carried over";
    engine.Tick(kStep);
    EXPECT_EQ(counter->steps, 1);
}

}  // namespace
}  // namespace hl::test
