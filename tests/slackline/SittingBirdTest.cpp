// The bird's visit to the walker's rod: its approach, its landing, its push and its leaving.
#include <gtest/gtest.h>

#include "tests/slackline/WalkerScene.h"

namespace {

using slacklinetest::WalkerScene;
using slacklinetest::FramesFor;

// Takes a bird through whole, refused and broken-off visits with BirdShouldSit and ResetBirdState,
// and reads the result from the bird's object and from the walker's rod load. A visit runs
// approach, landing, sitting and flight away, timed in whole frames. Every test ticks once before
// asking for a visit, because the bird's first frame hides it.
TEST(SittingBirdTest, ItFliesInLandsOnTheRodPushesTheWalkerAndLeavesAfterThreeToFiveSeconds) {
    WalkerScene scene;
    scene.OnRope(0.4f, true);  // the tutorial: the pushed walker cannot fall
    scene.Tick();  // the bird's first frame hides it
    EXPECT_FALSE(scene.bird->ActiveSelf());

    scene.sittingBird->BirdShouldSit();
    EXPECT_TRUE(scene.sittingBird->isSitting);
    EXPECT_TRUE(scene.bird->ActiveSelf());
    EXPECT_FALSE(scene.walker->BirdIsSitting) << "not before it lands";
    // The approach takes sitDuration, 1 second in this scene: 60 frames, and one more for the
    // landing.
    scene.Frames(FramesFor(scene.sittingBird->sitDuration) + 1);

    hl::Transform* spot = scene.sittingBird->targetSide;
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(scene.bird->GetTransform().Parent(), spot) << "it rides on the rod";
    EXPECT_TRUE(scene.walker->BirdIsSitting);
    // Either side may be chosen, so the expected sign comes from the spot the bird took: +1 on the
    // right, -1 on the left.
    EXPECT_EQ(scene.walker->weightDir, spot == scene.rightSide ? 1.0f : -1.0f);
    EXPECT_FLOAT_EQ(scene.walker->TiltForce, SittingBird::kWeight);

    int sat = 0;
    // The cap of 360 frames ends the loop even if the bird stays for good.
    while (scene.walker->BirdIsSitting && sat < FramesFor(6.0f)) {
        scene.Tick();
        ++sat;
    }
    EXPECT_GE(sat, FramesFor(SittingBird::kMinSit) - 1);
    EXPECT_LE(sat, FramesFor(SittingBird::kMaxSit) + 1);
    EXPECT_FLOAT_EQ(scene.walker->TiltForce, scene.walker->initialTilt) << "the walker's own drift returns";
    scene.Frames(FramesFor(scene.sittingBird->flyDuration) + 2);
    EXPECT_FALSE(scene.bird->ActiveSelf());
    EXPECT_FALSE(scene.sittingBird->isSitting);
}

TEST(SittingBirdTest, NoVisitStartsWhileOneIsUnderWayDuringAJumpOrOnceTheAttemptStopped) {
    struct Case {
        const char* name;
        bool visiting, jumping, stopped;
    };
    for (const Case c : {Case{"visiting", true, false, false}, Case{"jumping", false, true, false},
                         Case{"stopped", false, false, true}}) {
        WalkerScene scene;
        scene.OnRope(0.4f);
        scene.Tick();
        if (c.visiting) scene.sittingBird->BirdShouldSit();
        const hl::Vec3 at = scene.bird->GetTransform().Position();
        scene.walker->IsJumping = c.jumping;
        scene.controller->GameCanWork = !c.stopped;
        scene.Tick();
        // A second position one frame after the first shows that the bird is moving.
        const hl::Vec3 before = scene.bird->GetTransform().Position();
        scene.sittingBird->BirdShouldSit();
        EXPECT_EQ(scene.sittingBird->isSitting, c.visiting) << c.name;
        EXPECT_EQ(scene.bird->ActiveSelf(), c.visiting) << c.name;
        if (c.visiting) {
            EXPECT_NE(before, at) << "the first approach goes on";
        }
    }
}

TEST(SittingBirdTest, AFallDuringTheApproachSendsItAwayAndAForcedResetHidesItAtOnce) {
    WalkerScene scene;
    scene.OnRope(0.4f, true);
    scene.Tick();
    scene.sittingBird->BirdShouldSit();
    scene.Frames(5);
    // Without this load BirdIsSitting would already be false before the landing, and the release
    // checked below would prove nothing.
    scene.walker->SetWeightOnRod(true, 1.0f, 0.5f);  // the wind happens to load the rod
    scene.sittingBird->ResetBirdState(false);
    EXPECT_TRUE(scene.bird->ActiveSelf()) << "it flies off from where it is";
    scene.Tick();
    EXPECT_FALSE(scene.walker->BirdIsSitting) << "the rod is released though the bird never landed";
    scene.Frames(FramesFor(scene.sittingBird->flyDuration) + 2);
    EXPECT_FALSE(scene.bird->ActiveSelf());

    // The forced reset needs a bird that has landed, so a second full visit comes first.
    scene.sittingBird->BirdShouldSit();
    scene.Frames(FramesFor(scene.sittingBird->sitDuration) + 1);
    ASSERT_TRUE(scene.walker->BirdIsSitting);
    scene.sittingBird->ResetBirdState(true);
    EXPECT_FALSE(scene.bird->ActiveSelf());
    EXPECT_FALSE(scene.sittingBird->isSitting);
    EXPECT_TRUE(scene.walker->BirdIsSitting) << "a forced reset leaves the rod alone";
}

}  // namespace
