// The animation driver of the walker: the walk onto the rope, the fall and the celebration.
#include <gtest/gtest.h>

#include "platform/math/Math.h"
#include "tests/slackline/WalkerScene.h"

namespace {

using slacklinetest::WalkerScene;
using slacklinetest::FramesFor;
using hl::Vec3;

TEST(AnimationHandlerTest, TheWalkOntoTheRopeCoversItsDistanceAtTheSpeedThenIdlesASecondBeforeTheRopeWalk) {
    struct Case {
        float behind;  // units from the rope's start
        float speed;
    };
    // The walks take 3 s, 1 s and no time: 3 units at speed 1, 2 units at speed 2, and a walker
    // already at the rope's start.
    for (const Case c : {Case{3.0f, 1.0f}, Case{2.0f, 2.0f}, Case{0.0f, 1.0f}}) {
        WalkerScene scene;
        scene.Tick();
        scene.controller->GetGameObject().SetActive(true);
        const Vec3 ropeStart = scene.rope->GetPositionAtCurve(false, 0.0f);
        scene.walker->GetTransform().SetPosition(ropeStart - Vec3(0.0f, 0.0f, c.behind));
        scene.handler->StartWalking(c.speed);  // its first step now
        const int walk = c.behind > 0.0f ? FramesFor(c.behind / c.speed) : 1;
        // Stops short of the computed arrival, so the checks below see a walk still under way. The
        // case with no distance has no such stage and skips them.
        scene.Frames(walk - 2);
        if (c.behind > 0.0f) {
            EXPECT_LT(scene.walker->GetTransform().Position().z, ropeStart.z - 1e-3f) << c.behind;
            // The animator speed follows the walking speed, so speed 2 plays the stride twice as
            // fast as speed 1. On arrival it must be back at 1.
            EXPECT_NEAR(scene.animator->Speed(), c.speed * AnimationHandler::kPlatformStride, 1e-6f);
        }
        scene.Frames(3);  // the step that reaches the end, and the one that finds it reached
        EXPECT_NEAR(scene.walker->GetTransform().Position().z, ropeStart.z, 1e-3f) << "arrived, " << c.behind;
        EXPECT_EQ(scene.animator->Speed(), 1.0f);
        EXPECT_FALSE(scene.controller->GameCanWork) << "a second of idle first";
        // The extra frame lets the idle time run out wherever the rounding to whole frames falls.
        scene.Frames(FramesFor(AnimationHandler::kIdleBeforeRope) + 1);
        EXPECT_TRUE(scene.controller->GameCanWork) << "then the rope walk, " << c.behind;
    }
}

TEST(AnimationHandlerTest, AFallPlaysAtSpeedOneEvenFromAFrozenWalk) {
    WalkerScene scene;
    scene.OnRope();
    // Stands for a walker that was frozen while unstable; a speed left at 0 would hold the fall
    // still as well.
    scene.animator->SetSpeed(0.0f);
    scene.handler->PlayerIsFalling();
    EXPECT_EQ(scene.animator->Speed(), 1.0f);
}

TEST(AnimationHandlerTest, TheCelebrationSwapsTheRodWalksToTheWinPointThenTurnsInHalfASecond) {
    WalkerScene scene;
    scene.OnRope(1.0f);
    scene.Tick();  // arrival: the controller starts the celebration
    ASSERT_FALSE(scene.controller->GameCanWork);
    EXPECT_TRUE(scene.fakeRod->GetGameObject().ActiveSelf());
    EXPECT_FALSE(scene.rod->GetGameObject().ActiveSelf());
    EXPECT_FALSE(scene.walker->CanRotate);

    const float distance = hl::Mathf::Distance(scene.walker->GetTransform().Position(), scene.winPos->Position());
    // Just short of distance over speed, so the walker is still on its way and must still face
    // along +z. The three frames that follow bring it in.
    scene.Frames(FramesFor(distance / AnimationHandler::kWinWalkSpeed) - 2);
    EXPECT_GT(hl::Mathf::Distance(scene.walker->GetTransform().Position(), scene.winPos->Position()), 1e-3f);
    EXPECT_GT(scene.walker->GetTransform().Forward().z, 0.99f) << "no turn before the win point";
    scene.Frames(3);
    EXPECT_NEAR(hl::Mathf::Distance(scene.walker->GetTransform().Position(), scene.winPos->Position()), 0.0f, 1e-3f);
    scene.Frames(FramesFor(0.5f) + 1);
    // Forward z goes from about 1 to about -1, a half turn; the bound of -0.99 allows roughly 8
    // degrees of error.
    EXPECT_LT(scene.walker->GetTransform().Forward().z, -0.99f) << "turned round";
}

}  // namespace
