/*
 * Moves a camera rig frame by frame and compares it with poses worked out by hand. The rig is
 * moved either by a transition routine, towards a fixed pose or a target, or by the slackline
 * follow, which has the last word when both run in a frame. The fixture ticks once so that the
 * default pose is recorded before a test begins. Tests set camTarget, canFollow or the follow
 * fields, make the starting call and then tick. A starting call already performs the first step,
 * so n steps take n - 1 frames.
 */
#include <gtest/gtest.h>

#include "camera/CameraControll.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/spline/Spline.h"
#include "shell/flow/Accessibility.h"
#include "rope/DynamicRope.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TestEngine.h"

namespace {

using hl::Curve;
using hl::GameObject;
using hl::Quat;
using hl::Quaternion;
using hl::Transform;
using hl::Vec3;

// At speed 1, t grows by 0.02 a frame and a transition takes 50 steps.
constexpr float kDt = 1.0f / 50.0f;

using hl::test::RotationNear;
using hl::test::VecNear;

// Moves its object at a steady velocity in the per-frame updates, before the routines step.
class Mover : public hl::Component {
public:
    Vec3 velocity{0.0f};
    void Update() override { GetTransform().Translate(velocity * hl::Time::DeltaTime(), hl::Space::World); }
};

// A rig with its camera child, an easing curve that is clearly not linear, and a walker on a rope.
class CameraControllTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            hl::Engine::BuildScope scope(engine);
            rig = GameObject::Create("CameraRig");
            // Three different coordinates and a yaw that is not zero, so the slackline tests can
            // tell which parts of the pose are kept and which are replaced.
            rig->GetTransform().SetPosition(Vec3(2, 5, -6));
            rig->GetTransform().SetEulerAngles(Vec3(0, 15, 0));
            cam = &GameObject::Create("Camera", &rig->GetTransform())->GetTransform();
            // Turned away from straight ahead so that the slackline setup's reset of this rotation
            // can be seen.
            cam->SetLocalEulerAngles(Vec3(5, -10, 0));
            control = rig->AddComponent<CameraControll>();
            // The middle key gives exactly 0.2 at t = 0.5. Tests that stop halfway use that number
            // to tell eased values from t itself.
            control->anim = Curve{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.2f, 1.0f, 1.0f}, {1.0f, 1.0f, 2.0f, 0.0f}};
            // With the linear curve below, the pitch is 10 + 30 * progress: 10 at the start of the
            // rope, 25 halfway and 40 at the end.
            control->follow.angleLimit = hl::Vec2(10, 40);
            control->follow.xAngleBehave = Curve::Linear(0, 0, 1, 1);

            GameObject* ropeObject = GameObject::Create("Rope");
            auto* spline = ropeObject->AddComponent<hl::Spline>();
            spline->AddNode(Vec3(0, 10, 0), Vec3(0, 10, 0));
            spline->AddNode(Vec3(0, 10, 20), Vec3(0, 10, 20));
            rope = ropeObject->AddComponent<DynamicRope>();
            walker = GameObject::Create("Walker");
            walkerMover = walker->AddComponent<Mover>();
            midPoint = &GameObject::Create("MidPoint", &walker->GetTransform())->GetTransform();
            // A child of the walker, so it moves along with him: 1 above and 4 ahead.
            midPoint->SetLocalPosition(Vec3(0, 1, 4));
        }
        engine.Tick(kDt);  // first frame: the default pose is captured
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    [[nodiscard]] Transform& Rig() const { return rig->GetTransform(); }
    // Holds the rope and which field to read, not a number, so a distanceCovered changed after the
    // setup is seen on the next frame.
    [[nodiscard]] RopeProgress Progress() const { return RopeProgress::Of(rope, &DynamicRope::distanceCovered); }

    hl::test::TestEngine engine;
    GameObject* rig = nullptr;
    Transform* cam = nullptr;
    CameraControll* control = nullptr;
    DynamicRope* rope = nullptr;
    GameObject* walker = nullptr;
    Mover* walkerMover = nullptr;
    Transform* midPoint = nullptr;
};

// --- fixed-pose transitions ------------------------------------------------------------------------

TEST_F(CameraControllTest, AFixedPoseTransitionEasesThePositionAndBlendsTheRotationLinearlyOverOneOverSpeed) {
    // The second pass starts from the pose the first one ended on, so start and goal are worked
    // out anew in each pass.
    for (float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        control->speed = speed;
        const Vec3 fromPos = Rig().Position();
        const Quat fromRot = Rig().Rotation();
        const Vec3 toPos = fromPos + Vec3(10, -4, 20);
        const Quat toRot = Quaternion::Euler(30, 90, 0) * fromRot;
        control->UpdateData(toPos, toRot, false);  // first step inside the call
        // Gives 25 steps at speed 1. At speed 2 the 12.5 is cut to 12, so t is 0.48, which the
        // 0.03 tolerance below allows for.
        const int steps = static_cast<int>(0.5f / (kDt * speed));  // about half way
        // One frame fewer than steps, because UpdateData has already made the first step.
        Frames(steps - 1);
        const float t = control->t;
        ASSERT_NEAR(t, 0.5f, 0.03f);
        EXPECT_NEAR(t, static_cast<float>(steps) * kDt * speed, 1e-4f) << "t grows by speed per second";
        EXPECT_TRUE(
            VecNear(Rig().Position(), fromPos + (toPos - fromPos) * control->anim.Evaluate(t), 1e-3f));
        EXPECT_LT(control->anim.Evaluate(t), 0.3f) << "the position is eased, well behind t";
        EXPECT_TRUE(RotationNear(Rig().Rotation(), Quaternion::Lerp(fromRot, toRot, t)));  // t itself
        // Brings the total to 2 * steps + 1: 51 steps at speed 1 and 25 at speed 2, where 25 *
        // 0.04 is just 1. Rounding may leave t a hair short, hence the 1e-5 below.
        Frames(steps + 1);
        EXPECT_GE(control->t, 1.0f - 1e-5f);
        EXPECT_TRUE(VecNear(Rig().Position(), toPos));
        EXPECT_TRUE(RotationNear(Rig().Rotation(), toRot));
        // Gives the routine time to return after its last step, so that none is left running.
        Frames(2);
        EXPECT_EQ(engine.Routines().RunningCount(*control), 0u);
    }
}

TEST_F(CameraControllTest, AFixedPoseTransitionOnAnInactiveRigOnlyRecordsItsTargets) {
    rig->SetActive(false);
    const Vec3 before = Rig().Position();
    // An inactive rig runs no routine, so only the desired pose is stored. The last argument,
    // true, makes it the default pose too.
    control->UpdateData(Vec3(50, 50, 50), Quaternion::Identity(), true);
    EXPECT_EQ(control->desirePosition, Vec3(50, 50, 50));
    EXPECT_EQ(control->OrignalPosition, Vec3(50, 50, 50));
    EXPECT_EQ(engine.Routines().RunningCount(*control), 0u);
    rig->SetActive(true);
    // 80 frames outlast a whole transition: waking the rig must not start the one that was only
    // recorded.
    Frames(80);
    EXPECT_TRUE(VecNear(Rig().Position(), before));
}

TEST_F(CameraControllTest, RestToOrignalReturnsToTheLatestDefaultPose) {
    const Vec3 sceneStart = Rig().Position();
    EXPECT_EQ(control->OrignalPosition, sceneStart) << "captured on the first frame";
    control->UpdateData(Vec3(1, 2, 3), Quaternion::Euler(0, 45, 0), true);
    Frames(60);
    // With false as the last argument this pose is shown but not made the default, so the return
    // below goes to (1, 2, 3), neither here nor to the scene's start.
    control->UpdateData(Vec3(9, 9, 9), Quaternion::Identity(), false);
    Frames(60);
    control->RestToOrignal();
    Frames(60);
    EXPECT_TRUE(VecNear(Rig().Position(), Vec3(1, 2, 3)));
    EXPECT_TRUE(RotationNear(Rig().Rotation(), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(control->CallOperation("RestToOrignal"));  // callable by name from event lists
}

// --- follow transitions ----------------------------------------------------------------------------

TEST_F(CameraControllTest, AFollowTransitionTracksAMovingTargetAndStaysGluedWhileCanFollow) {
    GameObject* target = GameObject::Create("Zone target");
    // The yaw shows that the offset is added along the world's axes. Turned with the target, (0,
    // 1, -2) would become (-2, 1, 0) and the goals below would not match.
    target->GetTransform().SetPositionAndRotation(Vec3(0, 3, 10), Quaternion::Euler(0, 90, 0));
    target->AddComponent<Mover>()->velocity = Vec3(0, 0, 4);
    // The target must be set before the call: without one, UpdateWalkingCam starts no routine.
    control->camTarget = &target->GetTransform();
    control->canFollow = true;
    const Vec3 offset(0, 1, -2);
    const Quat turn = Quaternion::Euler(10, 0, 0);
    const Vec3 start = Rig().Position();
    const Quat startRot = Rig().Rotation();
    control->UpdateWalkingCam(offset, turn, false);

    Frames(24);  // t = 0.5: the blend reads the target where it is now
    ASSERT_NEAR(control->t, 0.5f, 1e-4f);
    // Reading the target after the tick gives the place the routine used, because the Mover ran
    // before it in the same frame.
    const Vec3 goal = target->GetTransform().Position() + offset;
    // 0.2 is the curve at t = 0.5. A follow eases its rotation by the curve as well, while a
    // fixed-pose transition turns by t itself.
    EXPECT_TRUE(VecNear(Rig().Position(), start + (goal - start) * 0.2f, 2e-3f));
    EXPECT_TRUE(VecNear(control->positionOffset, Rig().Position()));
    EXPECT_TRUE(RotationNear(
        Rig().Rotation(), Quaternion::Lerp(startRot, target->GetTransform().Rotation() * turn, 0.2f), 0.05f));

    // 65 steps in all, past the 50 of the blend, so from here on the rig should match the moving
    // target exactly on each frame.
    Frames(40);  // glued
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_TRUE(VecNear(Rig().Position(), target->GetTransform().Position() + offset));
        EXPECT_TRUE(RotationNear(Rig().Rotation(), target->GetTransform().Rotation() * turn));
    }

    control->canFollow = false;  // the routine ends at its next step
    Frames(1);
    const Vec3 left = Rig().Position();
    Frames(10);
    EXPECT_TRUE(VecNear(Rig().Position(), left));
    EXPECT_EQ(engine.Routines().RunningCount(*control), 0u);
}

TEST_F(CameraControllTest, WithoutCanFollowTheFollowTransitionEndsOnTheTarget) {
    GameObject* target = GameObject::Create("Zone target");
    target->GetTransform().SetPosition(Vec3(4, 4, 4));
    control->camTarget = &target->GetTransform();
    // canFollow is left unset, so the routine ends once the blend is done instead of staying on
    // the target. 52 frames cover the 50 steps and its return.
    control->UpdateWalkingCam(Vec3(0), Quaternion::Identity(), false);
    Frames(52);
    EXPECT_TRUE(VecNear(Rig().Position(), Vec3(4, 4, 4)));
    EXPECT_EQ(engine.Routines().RunningCount(*control), 0u);
}

TEST_F(CameraControllTest, AFollowWithoutATargetStopsTheRunningTransitionAndMovesNothing) {
    control->UpdateData(Vec3(20, 0, 0), Quaternion::Identity(), false);
    Frames(10);
    const Vec3 stoppedAt = Rig().Position();
    // camTarget was never set. The call still stops the running move and stores its offset as the
    // desired position, leaving the rig where the interrupted move had brought it.
    control->UpdateWalkingCam(Vec3(1, 1, 1), Quaternion::Identity(), false);
    EXPECT_EQ(control->desirePosition, Vec3(1, 1, 1));
    EXPECT_EQ(engine.Routines().RunningCount(*control), 0u);
    Frames(30);
    EXPECT_TRUE(VecNear(Rig().Position(), stoppedAt));
}

TEST_F(CameraControllTest, StartingATransitionStopsTheOtherKind) {
    GameObject* target = GameObject::Create("Zone target");
    control->camTarget = &target->GetTransform();
    control->canFollow = true;
    control->UpdateWalkingCam(Vec3(0), Quaternion::Identity(), false);
    Frames(5);
    control->UpdateData(Vec3(-5, 0, 0), Quaternion::Identity(), false);
    // Checked before the next tick: the follow is stopped inside the call. Were it left running,
    // two routines would write the same rig.
    EXPECT_EQ(engine.Routines().RunningCount(*control), 1u);
    Frames(60);
    EXPECT_TRUE(VecNear(Rig().Position(), Vec3(-5, 0, 0)));
}

// --- slackline follow -------------------------------------------------------------------------------

TEST_F(CameraControllTest, TheSlacklineSetupCapturesTheOffsetAndPitchesAtOnce) {
    walker->GetTransform().SetPosition(Vec3(0, 10, 1));
    control->SetupSlacklineCam(&walker->GetTransform(), midPoint, Progress());
    EXPECT_TRUE(control->follow.canWork);
    EXPECT_FALSE(control->follow.RotateCamera);
    EXPECT_EQ(control->follow._cam.Get(), cam);
    // Only z is a distance from the walker: -6 - 1 = -7. The 2 and 5 are the rig's own x and y; a
    // full difference would have -5 for y, as the walker stands at 10.
    EXPECT_TRUE(VecNear(control->follow.offset, Vec3(2, 5, -7)));
    const Vec3 euler = Rig().EulerAngles();
    // No frame has run since the setup, so the starting pitch is applied in the call itself and
    // the first picture does not jump. The yaw of 15 is kept.
    EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 15.0f, 1e-3f);
    EXPECT_TRUE(RotationNear(cam->LocalRotation(), Quaternion::Identity()));
}

TEST_F(CameraControllTest, TheRigFollowsTheWalkerAlongZAndPitchesWithProgress) {
    control->SetupSlacklineCam(&walker->GetTransform(), midPoint, Progress());
    struct Case {
        float progress;
        float pitch;
    };
    // Pitch = lerp(angleLimit.x, angleLimit.y, xAngleBehave(progress)), the blend clamped.
    const Case cases[] = {{0.0f, 10.0f}, {0.5f, 25.0f}, {1.0f, 40.0f}, {1.3f, 40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        rope->distanceCovered = c.progress;
        // The x and y values are there to be ignored. Halfway, the walker's z of 10 puts the rig
        // at -6 + 10 = 4 and leaves its x and y alone.
        walker->GetTransform().SetPosition(Vec3(-3, 12, 20 * c.progress));
        Frames(1);
        EXPECT_TRUE(VecNear(Rig().Position(), Vec3(2, 5, -6 + 20 * c.progress)));  // only z follows
        const Vec3 euler = Rig().EulerAngles();
        EXPECT_NEAR(euler.x, c.pitch, 1e-3f);
        EXPECT_NEAR(euler.y, 15.0f, 1e-3f);
    }
}

TEST_F(CameraControllTest, ARopeDestroyedDuringTheFollowReadsAsTheStartOfTheRope) {
    control->SetupSlacklineCam(&walker->GetTransform(), midPoint, Progress());
    rope->distanceCovered = 0.5f;
    Frames(1);
    // Makes sure the pitch has left its starting value; otherwise the 10 expected after the rope
    // is gone would prove nothing.
    ASSERT_NEAR(Rig().EulerAngles().x, 25.0f, 1e-3f);
    engine.DestroyImmediate(&rope->GetGameObject());
    Frames(1);
    EXPECT_NEAR(Rig().EulerAngles().x, 10.0f, 1e-3f);
    // A tolerance of zero demands exactly 0, not the last progress of 0.5.
    EXPECT_NEAR(control->follow.currentRope.Read(), 0.0f, 0.0f);
    // The cast gives the null pointer a type, which a bare nullptr lacks.
    EXPECT_FALSE(RopeProgress::Of(static_cast<DynamicRope*>(nullptr), &DynamicRope::distanceCovered).rope);
}

TEST_F(CameraControllTest, TheSlacklineFollowOverridesATransitionInTheSameFrame) {
    control->SetupSlacklineCam(&walker->GetTransform(), midPoint, Progress());
    control->UpdateData(Vec3(100, 100, 100), Quaternion::Identity(), false);
    // The transition runs during these frames, but the follow sets the rig after it, so none of
    // its movement shows.
    Frames(20);
    EXPECT_TRUE(VecNear(Rig().Position(), Vec3(2, 5, -6)));
    // A zone that takes the camera away ends the follow first.
    GameObject* target = GameObject::Create("Zone target");
    target->GetTransform().SetPosition(Vec3(7, 7, 7));
    control->camTarget = &target->GetTransform();
    // The last argument, true, ends the slackline follow. Left on, it would overwrite this
    // transition as it did the one above.
    control->UpdateWalkingCam(Vec3(0), Quaternion::Identity(), true);
    EXPECT_FALSE(control->follow.canWork);
    Frames(60);
    EXPECT_TRUE(VecNear(Rig().Position(), Vec3(7, 7, 7)));
}

TEST_F(CameraControllTest, EndingTheFollowBeforeAnyWalkerIsNamedKeepsTheOffset) {
    GameObject* target = GameObject::Create("Zone target");
    control->camTarget = &target->GetTransform();
    // No slackline setup came first, so there is no walker to measure from. Ending the follow must
    // cope with that and leave the offset at zero.
    control->UpdateWalkingCam(Vec3(0), Quaternion::Identity(), true);
    EXPECT_FALSE(control->follow.canWork);
    EXPECT_EQ(control->follow.offset, Vec3(0));
    EXPECT_EQ(control->follow._cam.Get(), cam);
}

TEST_F(CameraControllTest, TheJumpAimTurnsTowardTheWalkerThreeTimesAsFastAsTheMidPointAim) {
    walker->GetTransform().SetPosition(Vec3(0, 10, 0));
    control->SetupSlacklineCam(&walker->GetTransform(), midPoint, Progress());
    // Moves the mid-point aim sideways, away from the walker, so that the two aims are clearly
    // different turns.
    control->follow.midPointOffset = Vec3(1.5f, 0, 0);
    // Lets the rig and its pitch settle, so the start rotation is taken from a steady state and
    // the rig stays put while the aims are compared.
    Frames(1);
    const Quat start = cam->Rotation();

    // One frame of each aim from the same start: the factor is the fraction of the turn per frame.
    const Vec3 rigPos = Rig().Position();
    const Quat atMid = Quaternion::LookRotation(midPoint->Position() + control->follow.midPointOffset - rigPos);
    control->follow.RotateCamera = true;
    Frames(1);
    // The mid-point aim covers 0.02 of the remaining turn in a frame, the jump aim below 0.06.
    EXPECT_TRUE(RotationNear(cam->Rotation(), Quaternion::Slerp(start, atMid, kDt)));
    const float midTurn = Quaternion::Angle(start, cam->Rotation());

    // Both aims have to start from the same rotation, or the two fractions could not be compared.
    cam->SetRotation(start);
    control->follow.IsJumping = true;  // takes precedence over RotateCamera
    const Quat atWalker = Quaternion::LookRotation(walker->GetTransform().Position() - rigPos);
    Frames(1);
    EXPECT_TRUE(RotationNear(cam->Rotation(), Quaternion::Lerp(start, atWalker, 3.0f * kDt)));
    const float jumpFraction = Quaternion::Angle(start, cam->Rotation()) / Quaternion::Angle(start, atWalker);
    const float midFraction = midTurn / Quaternion::Angle(start, atMid);
    // NOTE: a normalised lerp turns a little less than its factor over a wide angle.
    EXPECT_NEAR(jumpFraction / midFraction, 3.0f, 0.15f);

    // After the jump it eases back toward the mid point.
    Frames(200);
    control->follow.IsJumping = false;
    const float before = Quaternion::Angle(cam->Rotation(), atMid);
    // Each frame leaves 98 % of the angle, so about 13 % remains after 100 frames, well under the
    // 30 % allowed.
    Frames(100);
    EXPECT_LT(Quaternion::Angle(cam->Rotation(), atMid), before * 0.3f);
}

TEST_F(CameraControllTest, WithNeitherAimTheCameraEasesBackToStraightAhead) {
    control->SetupSlacklineCam(&walker->GetTransform(), midPoint, Progress());
    cam->SetLocalRotation(Quaternion::Euler(0, 40, 0));
    Frames(1);
    EXPECT_TRUE(RotationNear(cam->LocalRotation(),
                             Quaternion::Slerp(Quaternion::Euler(0, 40, 0), Quaternion::Identity(), kDt)));
    // 40 degrees times 0.98 to the power 400 is about 0.01 degrees, far inside the limit.
    Frames(400);
    EXPECT_LT(Quaternion::Angle(cam->LocalRotation(), Quaternion::Identity()), 0.5f);
}

TEST_F(CameraControllTest, WithReducedMotionNeitherTheWindNorAJumpTurnsTheCamera) {
    // Settings are shared beyond this fixture. An in-memory store gives the test an empty set to
    // write to, without touching a stored file.
    hl::PlayerPrefs::OpenInMemory();
    Accessibility::Set(game_keys::ReducedMotion, true);
    control->SetupSlacklineCam(&walker->GetTransform(), midPoint, Progress());
    control->follow.midPointOffset = Vec3(1.5f, 0, 0);  // the wind's swing
    // Both aims are requested in turn, and both must give the plain easing back to straight ahead
    // that is used when neither is on.
    for (bool jumping : {false, true}) {
        cam->SetLocalRotation(Quaternion::Euler(0, 20, 0));
        control->follow.RotateCamera = true;
        control->follow.IsJumping = jumping;
        Frames(1);
        EXPECT_TRUE(RotationNear(cam->LocalRotation(), Quaternion::Slerp(Quaternion::Euler(0, 20, 0), Quaternion::Identity(), kDt)));
        Frames(400);
        EXPECT_LT(Quaternion::Angle(cam->LocalRotation(), Quaternion::Identity()), 0.5f) << "straight along the rig";
    }
    // Opens a new empty store, so that reduced motion does not stay on and switch off the aims in
    // tests that run later.
    hl::PlayerPrefs::OpenInMemory();
}

TEST_F(CameraControllTest, ASteadySlacklineFollowAllocatesNothing) {
    control->SetupSlacklineCam(&walker->GetTransform(), midPoint, Progress());
    control->follow.RotateCamera = true;
    // The walker has to move, so that the rig's position is worked out and written anew in the
    // counted frames.
    walkerMover->velocity = Vec3(0, 0, 1);
    // Allocations made while starting up are let pass: the counter is created only after these
    // frames.
    Frames(10);
    hl::test::AllocationCounter counter;
    Frames(60);
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(CameraControllTest, TheLastGameplayCameraWokenIsTheInstance) {
    EXPECT_EQ(CameraControll::Instance.Get(), control);
    auto* second = GameObject::Create("Second rig")->AddComponent<CameraControll>();
    // No tick is needed: the new camera has replaced the first by the time AddComponent returns.
    EXPECT_EQ(CameraControll::Instance.Get(), second);
    EXPECT_EQ(second->desireAngle, Quaternion::Identity());
}

}  // namespace
