/*
 * Tests a balance walk: a lean drifts away from upright, drags correct it, and the roll it gives
 * the body can stop the walker or make it fall. Each test builds its own WalkerScene, and those
 * that need rope progress and a running attempt call OnRope first. Some then call one walker
 * method directly to see a single step, while others run engine frames to see the parts work
 * together. Drags go through a class-wide field, not the scene, so they have to be set before the
 * call or frame that reads them.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Gizmos.h"
#include "shell/input/FixedTouchField.h"
#include "tests/slackline/WalkerScene.h"

namespace {

using slacklinetest::WalkerScene;
constexpr float kDt = WalkerScene::kDt;

// --- the lean model --------------------------------------------------------------------------

struct LeanCase {
    std::string name;
    float timer;         // the lean before the step
    float dragPixels;    // TouchDist.x this frame
    float touchSens;
    bool disturbed;      // BirdIsSitting, with weightDir and TiltForce below
    float weightDir;
    float tilt;          // TiltForce
    bool canRotate;
    bool jumping;
    float expected;      // the lean after one step
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LeanCase; a failing case is then printed by its name instead of as raw bytes.
void PrintTo(const LeanCase& c, std::ostream* os) { *os << c.name; }

class WalkingPlayerLeanTest : public ::testing::TestWithParam<LeanCase> {};

TEST_P(WalkingPlayerLeanTest, OneStepOfTheLeanModel) {
    const LeanCase& c = GetParam();
    WalkerScene scene;
    // One frame has to run before the direct call below, because it wakes the components and sets
    // the frame time that the expected values count on.
    scene.Tick();
    WalkingPlayer& w = *scene.walker;
    w.timer = c.timer;
    w.touchSens = c.touchSens;
    w.BirdIsSitting = c.disturbed;
    w.weightDir = c.weightDir;
    w.TiltForce = c.tilt;
    w.CanRotate = c.canRotate;
    w.IsJumping = c.jumping;
    FixedTouchField::TouchDist = hl::Vec2(c.dragPixels, 0.0f);
    w.GetRotationInput();
    EXPECT_NEAR(w.timer, c.expected, 1e-6f);
}

// In SensitivityScalesTheDrag, -40 pixels * 2.5 / 1000 is -0.1, which cancels the lean of 0.1 and
// leaves one frame of drift, 0.2 / 60 or about 0.0033. In TheLeanStopsAtOne, 0.9 + 0.3 would be
// 1.2 and is cut to 1. The two zeroing cases start with both a lean and a drag, so the 0 can only
// come from the reset.
INSTANTIATE_TEST_SUITE_P(
    Walker, WalkingPlayerLeanTest,
    ::testing::Values(
        // An exactly upright walker drifts to the positive side: the sign of 0 is +1.
        LeanCase{"UprightDriftsPositive", 0.0f, 0.0f, 1.0f, false, 1.0f, 0.2f, true, false, 0.2f * kDt},
        LeanCase{"ALeanGrowsAwayFromUpright", -0.3f, 0.0f, 1.0f, false, 1.0f, 0.2f, true, false, -0.3f - 0.2f * kDt},
        // A drag counts in raw pixels: touchSens / 1000 of lean per pixel.
        LeanCase{"ADragRightLeansRight", 0.0f, 50.0f, 1.0f, false, 1.0f, 0.2f, true, false, 0.05f + 0.2f * kDt},
        LeanCase{"SensitivityScalesTheDrag", 0.1f, -40.0f, 2.5f, false, 1.0f, 0.2f, true, false, 0.1f - 0.1f + 0.2f * kDt},
        LeanCase{"TheLeanStopsAtOne", 0.9f, 300.0f, 1.0f, false, 1.0f, 0.2f, true, false, 1.0f},
        LeanCase{"AndAtMinusOne", -0.9f, -300.0f, 1.0f, false, 1.0f, 0.2f, true, false, -1.0f},
        // A disturbance pushes toward its side whatever the lean, at its own force.
        LeanCase{"TheBirdPushesAgainstTheLean", 0.3f, 0.0f, 1.0f, true, -1.0f, 0.6f, true, false, 0.3f - 0.6f * kDt},
        LeanCase{"TheWindPushesRight", -0.2f, 0.0f, 1.0f, true, 1.0f, 0.5f, true, false, -0.2f + 0.5f * kDt},
        LeanCase{"NoRotationZeroesTheLean", 0.5f, 80.0f, 1.0f, false, 1.0f, 0.2f, false, false, 0.0f},
        LeanCase{"AJumpZeroesTheLean", -0.5f, 80.0f, 1.0f, false, 1.0f, 0.2f, true, true, 0.0f}),
    [](const ::testing::TestParamInfo<LeanCase>& p) { return p.param.name; });

TEST(WalkingPlayerTest, TheSmoothedLeanFollowsAtFourTimesTheFrameTimeAndDecaysDuringAJump) {
    WalkerScene scene;
    scene.Tick();
    WalkingPlayer& w = *scene.walker;
    w.timer = 0.5f;
    w.smoothTimer = 0.1f;
    w.GetRotationInput();
    const float lean = 0.5f + 0.2f * kDt;
    // Smoothing chases the lean already stepped in the same call: 0.1 + (0.5033 - 0.1) * 4 / 60 is
    // about 0.1269.
    EXPECT_NEAR(w.smoothTimer, 0.1f + (lean - 0.1f) * 4.0f * kDt, 1e-6f);

    w.IsJumping = true;
    float last = w.smoothTimer;
    // With the lean held at 0, each step keeps 1 - 4 / 60 of the smoothed value, so it shrinks
    // every time without reaching 0; after 30 steps about an eighth is left.
    for (int i = 0; i < 30; ++i) {
        w.GetRotationInput();
        EXPECT_EQ(w.timer, 0.0f);
        EXPECT_LT(w.smoothTimer, last) << "step " << i;
        EXPECT_GT(w.smoothTimer, 0.0f);
        last = w.smoothTimer;
    }
}

TEST(WalkingPlayerTest, AFingerHeldStillGivesNoCorrection) {
    WalkerScene scene;
    scene.OnRope();
    scene.walker->timer = 0.1f;
    FixedTouchField::Pressed = true;  // held, but not moving: the drag is zero every frame
    scene.Frames(60);
    // The flag is class-wide and the scene's destructor resets only TouchDist, so without this
    // line the press would carry over into later tests.
    FixedTouchField::Pressed = false;
    EXPECT_NEAR(scene.walker->timer, 0.1f + 0.2f, 0.01f) << "a second of drift at 0.2 per second";
}

// --- stop and fall ---------------------------------------------------------------------------

TEST(WalkingPlayerTest, ARollEqualToTheFallAngleDoesNotKillAndOneBeyondDoes) {
    WalkerScene scene;
    scene.OnRope();
    scene.Roll(-WalkerScene::kFallAngle);
    // A roll set as Euler angles may not read back bit for bit, so the limit is taken from the
    // value read back; that makes the comparison a true equality. The roll is negative, hence the
    // sign change.
    scene.walker->behaviourAngles.y = -scene.ReadRoll();  // exactly the roll that will be read back
    scene.Tick();
    EXPECT_FALSE(scene.walker->IsDead);
    EXPECT_TRUE(scene.controller->GameCanWork);

    // Set afresh because RotateBodies writes this same roll from the lean, so the earlier value
    // can't be counted on after a frame.
    scene.Roll(-WalkerScene::kFallAngle - 0.5f);
    scene.Tick();
    EXPECT_TRUE(scene.walker->IsDead);
    EXPECT_FALSE(scene.controller->GameCanWork) << "the fall ends the attempt";
    EXPECT_EQ(scene.walker->timer, 0.0f);
    EXPECT_EQ(scene.walker->smoothTimer, 0.0f);
}

TEST(WalkingPlayerTest, TheTutorialNeverFailsAndShowsTheHintToLeanBack) {
    WalkerScene scene;
    scene.OnRope(0.3f, true);
    struct Step {
        float smooth;
        bool left, right;
    };
    // The steps share one scene and run in order, so the third and fifth also check that a hint
    // already showing is hidden again.
    for (const Step step : {Step{0.74f, false, false}, Step{0.75f, true, false}, Step{0.1f, false, false},
                            Step{-0.75f, false, true}, Step{-0.2f, false, false}}) {
        scene.Roll(90.0f);  // far past the fall angle
        scene.walker->smoothTimer = step.smooth;
        // Matching the raw lean to the smoothed one keeps the smoothing step tiny. From 0.74 the
        // smoothed lean only reaches about 0.7402, and from 0.75 about 0.7502, so the two cases
        // stay on either side of the point where the hint appears.
        scene.walker->timer = step.smooth;
        FixedTouchField::TouchDist = hl::Vec2(0.0f);
        scene.Tick();
        // The hint shows from what the lean was as the frame began, after one smoothing step.
        EXPECT_FALSE(scene.walker->IsDead);
        EXPECT_EQ(scene.leftHint->ActiveSelf(), step.left) << "smoothed lean " << step.smooth;
        EXPECT_EQ(scene.rightHint->ActiveSelf(), step.right) << "smoothed lean " << step.smooth;
    }
    EXPECT_TRUE(scene.controller->GameCanWork);
}

TEST(WalkingPlayerTest, ARollAtTheStopAngleStopsTheWalkerAndItWalksOnOnceUpright) {
    WalkerScene scene;
    scene.OnRope();
    // Starts the animation at a known speed, so that the 0 after the stop and the 1 after recovery
    // are both real changes.
    scene.animator->SetSpeed(1.0f);
    scene.Roll(WalkerScene::kStopAngle);
    scene.walker->behaviourAngles.x = scene.ReadRoll();
    scene.Tick();  // reads the roll
    scene.walker->CanFurtherWalk();
    EXPECT_FALSE(scene.walker->IsStable) << "a roll equal to the stop angle stops";
    EXPECT_EQ(scene.animator->Speed(), 0.0f) << "the walk animation freezes";

    const float progress = scene.rope->distanceCovered;
    scene.Roll(WalkerScene::kStopAngle);
    scene.Tick();
    EXPECT_EQ(scene.rope->distanceCovered, progress) << "an unstable walker stands still";

    // Both leans are cleared along with the roll, since the body is rolled from the lean. One
    // frame of drift then adds only about 0.0033 of lean, far too little to reach the stop angle
    // again.
    scene.walker->timer = scene.walker->smoothTimer = 0.0f;
    scene.Roll(0.0f);
    scene.Tick();  // unstable frames test every frame
    EXPECT_TRUE(scene.walker->IsStable);
    EXPECT_EQ(scene.animator->Speed(), 1.0f);
    scene.Tick();
    EXPECT_GT(scene.rope->distanceCovered, progress);
}

TEST(WalkingPlayerTest, ReachingTheEndInTheFrameOfAFallWins) {
    WalkerScene scene;
    scene.OnRope(1.0f);
    // Both endings fall due in one frame: progress 1 is the end of the rope, and 80 degrees is
    // past the fall angle of 35. GameCanWork goes false either way, so IsDead is what tells them
    // apart.
    scene.Roll(80.0f);
    scene.Tick();
    EXPECT_FALSE(scene.walker->IsDead);
    EXPECT_FALSE(scene.controller->GameCanWork) << "the arrival ended the attempt";
    EXPECT_EQ(scene.walker->timer, 0.0f);
}

TEST(WalkingPlayerTest, TheBodyRollsByTheSmoothedLeanAndTheRodByTheRawOne) {
    WalkerScene scene;
    scene.OnRope();
    // The two leans differ so that a mix-up would show. The scene's curves are straight lines from
    // -1 to 1, so the body should roll to -0.2 * 45 = -9 degrees and the rod should aim for -0.5 *
    // 45 = -22.5.
    scene.walker->timer = 0.5f;
    scene.walker->smoothTimer = 0.2f;
    scene.walker->RotateBodies();
    EXPECT_NEAR(scene.ReadRoll(), -0.2f * WalkerScene::kLimit, 1e-3f) << "positive lean rolls to negative z";
    EXPECT_NEAR(scene.walker->dynamicRod.desiredAngle, -0.5f * WalkerScene::kLimit, 1e-4f);
}

// --- jumps -----------------------------------------------------------------------------------

struct JumpCase {
    std::string name;
    float progress;
    bool disturbed, unstable, jumping;
    // Whether this call starts a jump, not whether the walker is in the air afterwards:
    // DuringAJump has false here although IsJumping stays true.
    bool jumps;
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class WalkingPlayerJumpRefusalTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(WalkingPlayerJumpRefusalTest, AJumpStartsOnlyWhenAllowed) {
    const JumpCase& c = GetParam();
    WalkerScene scene;
    // OnRope sets IsStable to true, so it has to come before the case's own flags.
    scene.OnRope(c.progress);
    scene.walker->BirdIsSitting = c.disturbed;
    scene.walker->IsStable = !c.unstable;
    scene.walker->IsJumping = c.jumping;
    scene.walker->DoJump();
    EXPECT_EQ(scene.walker->IsJumping, c.jumping || c.jumps);
    // A jump adds forwardDistance to the progress at once, inside DoJump, and a refusal leaves it
    // alone. For DuringAJump this is the telling check, since IsJumping is true whether or not a
    // second jump starts.
    EXPECT_NEAR(scene.rope->distanceCovered, c.progress + (c.jumps ? scene.jump->forwardDistance : 0.0f), 1e-6f);
}

// Every refused case differs from Allowed in one condition, so each refusal has a single cause.
// The limit is inclusive: 0.85 may still jump, 0.86 may not.
INSTANTIATE_TEST_SUITE_P(Walker, WalkingPlayerJumpRefusalTest,
                         ::testing::Values(JumpCase{"Allowed", 0.5f, false, false, false, true},
                                           JumpCase{"AtEightyFivePercent", 0.85f, false, false, false, true},
                                           JumpCase{"PastEightyFivePercent", 0.86f, false, false, false, false},
                                           JumpCase{"WhileDisturbed", 0.5f, true, false, false, false},
                                           JumpCase{"WhileUnstable", 0.5f, false, true, false, false},
                                           JumpCase{"DuringAJump", 0.5f, false, false, true, false}),
                         [](const ::testing::TestParamInfo<JumpCase>& p) { return p.param.name; });

TEST(WalkingPlayerTest, AJumpCarriesTheWalkerForwardAndLandsItBackOnTheRope) {
    WalkerScene scene;
    scene.OnRope(0.5f);
    scene.Frames(5);
    // Taken after the walking frames and before DoJump, because those frames move the progress on
    // from 0.5 and the jump adds its distance as it starts.
    const float before = scene.rope->distanceCovered;
    scene.walker->DoJump();
    EXPECT_TRUE(scene.walker->IsJumping);
    float highest = -1e9f;
    // The scene's jumpSpeed of 0.5 seconds is 30 frames of 1/60, so the bound is the jump's full
    // length: a longer jump leaves the loop with IsJumping still true and fails the check below.
    for (int i = 0; i < 30 && scene.walker->IsJumping; ++i) {
        FixedTouchField::TouchDist = hl::Vec2(200.0f, 0.0f);  // drags are ignored in the air
        scene.Tick();
        EXPECT_EQ(scene.walker->timer, 0.0f);
        highest = std::max(highest, scene.walker->GetTransform().Position().y);
        EXPECT_NEAR(scene.rope->distanceCovered, before + scene.jump->forwardDistance, 1e-6f)
            << "the walker does not walk during the jump";
    }
    FixedTouchField::TouchDist = hl::Vec2(0.0f);
    EXPECT_FALSE(scene.walker->IsJumping) << "the jump lasts jumpSpeed seconds";
    // The margin of 0.3 is half the scene's jumpHeight of 0.6, so the check needs a clear rise but
    // not the exact peak.
    EXPECT_GT(highest, scene.rope->GetRopeResetPoint(true, 0.0f).y + 0.3f) << "it rose above the taut rope";
    EXPECT_EQ(scene.rope->slowlyReset, 0.0f) << "the landing eases the walker back onto the rope";
    EXPECT_TRUE(scene.rope->shouldUpdateMesh);

    // The gizmo list is shared by the whole program, so it is emptied first to make the count of 1
    // cover this draw alone, and again afterwards to leave nothing for later tests.
    hl::Gizmos::Clear();
    scene.jump->OnDrawGizmos();
    ASSERT_EQ(hl::Gizmos::Items().size(), 1u);
    EXPECT_EQ(hl::Gizmos::Items()[0].a, scene.jump->finalPos) << "the developer overlay marks the landing point";
    EXPECT_EQ(hl::Gizmos::Items()[0].color, hl::Color::kRed);
    hl::Gizmos::Clear();
}

}  // namespace
