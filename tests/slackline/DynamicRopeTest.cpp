#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/spline/Spline.h"
#include "platform/core/Time.h"
#include "platform/spline/TubeMesh.h"
#include "rope/DynamicRope.h"
#include "tests/slackline/RopeScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TestEngine.h"

namespace {

using hl::Curve;
using hl::GameObject;
using hl::Transform;
using hl::Vec3;

using hl::test::VecNear;
using slacktest::kDt;

// Walks its rope at a steady speed, leaning a fixed angle, as the walker does each frame.
class Traveller : public hl::Component {
public:
    DynamicRope* rope = nullptr;
    float speed = 0.1f;
    float lean = 10.0f;
    void Update() override {
        rope->MoveTargetOnRope(&GetTransform(), speed);
        rope->ShakeRopeOnX(lean, 1.0f);
    }
};

class DynamicRopeTest : public slacktest::RopeScene {
protected:
    // The segment's inner control points in world space.
    [[nodiscard]] Vec3 LeavingHandle() const { return ropeObject->GetTransform().TransformPoint(rope->sn1->Direction()); }
    [[nodiscard]] Vec3 EnteringHandle() const {
        return ropeObject->GetTransform().TransformPoint(rope->sn2->EnteringHandle());
    }
};

TEST_F(DynamicRopeTest, SetupMakesTheRopeFollowItsTravellerWithTheMidPointAboveIt) {
    rope->SetEnabled(false);
    rope->distanceCovered = 0.6f;
    SetUpRope();
    EXPECT_TRUE(rope->IsEnabled());
    EXPECT_TRUE(rope->CanWork);
    EXPECT_FALSE(rope->resettingRope);
    EXPECT_EQ(rope->distanceCovered, 0.0f);
    EXPECT_EQ(rope->sn1, &spline->Node(0));
    EXPECT_EQ(rope->sn2, &spline->Node(1));
    EXPECT_EQ(rope->player.Get(), &traveller->GetTransform());
    EXPECT_TRUE(VecNear(mid->Position(), Vec3(0, 10.5f, 10)));
    EXPECT_FLOAT_EQ(rope->yShakePos, 1.0f);
    // The reshape of the set-up pulled both handles to the taut middle, where the mid point stood then.
    EXPECT_TRUE(VecNear(LeavingHandle(), Vec3(0, 10, 10)));
    EXPECT_TRUE(VecNear(EnteringHandle(), Vec3(0, 10, 10)));
}

TEST_F(DynamicRopeTest, ASplineWithFewerThanTwoNodesStopsTheSetupBeforeTheRopeIsActive) {
    GameObject* object = GameObject::Create("ShortRope");
    object->AddComponent<hl::Spline>()->AddNode(Vec3(0), Vec3(0, 0, 1));
    auto* shortRope = object->AddComponent<DynamicRope>();
    shortRope->SetEnabled(false);
    shortRope->SetupRope(&traveller->GetTransform(), mid);
    EXPECT_FALSE(shortRope->CanWork);
    EXPECT_FALSE(shortRope->IsEnabled());
    EXPECT_FALSE(shortRope->player);
}

TEST_F(DynamicRopeTest, TheHandlesReachTowardTheMidPointByInterest) {
    SetUpRope();
    mid->SetLocalPosition(Vec3(0.3f, -1.0f, 0));  // world (0.3, 8.5, 10)
    const Vec3 a(0, 10, 0), b(0, 10, 20), m = mid->Position();
    for (float interest : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(interest);
        rope->gainInterestBehave = Curve::Constant(0, 1, interest);
        rope->MoveTargetOnRope(nullptr, 0.0f);
        EXPECT_FLOAT_EQ(rope->interest, interest);
        EXPECT_TRUE(VecNear(LeavingHandle(), a + interest * (m - a)));
        EXPECT_TRUE(VecNear(EnteringHandle(), b + interest * (m - b)));
    }
    // At 0 the rope is straight whatever the mid point does; at 1 it dips toward it.
    rope->gainInterestBehave = Curve::Constant(0, 1, 0);
    rope->MoveTargetOnRope(nullptr, 0.0f);
    EXPECT_TRUE(VecNear(rope->GetPositionAtCurve(false, 0.5f), Vec3(0, 10, 10)));
    rope->gainInterestBehave = Curve::Constant(0, 1, 1);
    rope->MoveTargetOnRope(nullptr, 0.0f);
    const Vec3 dip = spline->GetSample(0.5f).location;
    EXPECT_TRUE(VecNear(dip, 0.125f * (a + b) + 0.75f * m));
}

TEST_F(DynamicRopeTest, ARotatedAndScaledRopeStillDipsTowardItsMidPoint) {
    ropeObject->GetTransform().SetLocalEulerAngles(Vec3(0, 30, 0));
    ropeObject->GetTransform().SetLocalScale(Vec3(2, 2, 2));
    SetUpRope();
    mid->SetLocalPosition(Vec3(0.5f, 2.0f, 0));
    rope->MoveTargetOnRope(nullptr, 0.0f);
    EXPECT_TRUE(VecNear(LeavingHandle(), mid->Position()));
    EXPECT_TRUE(VecNear(EnteringHandle(), mid->Position()));
}

TEST_F(DynamicRopeTest, ProgressPastTheEndSamplesTheEndOfTheRope) {
    SetUpRope();
    rope->distanceCovered = 1.2f;
    EXPECT_TRUE(VecNear(rope->GetPositionAtCurve(false, rope->distanceCovered), Vec3(0, 10, 20)));
    // The flag reads distanceCovered instead of the argument.
    EXPECT_TRUE(VecNear(rope->GetPositionAtCurve(true, 0.1f), Vec3(0, 10, 20)));
    EXPECT_TRUE(VecNear(rope->GetRopeResetPoint(true, 0.0f), Vec3(0, 10, 20)));
    EXPECT_TRUE(VecNear(rope->GetRopeResetPoint(true, -0.5f), Vec3(0, 10, 14)));
    EXPECT_TRUE(VecNear(rope->GetRopeResetPoint(false, -3.0f), Vec3(0, 10, 0)));
    EXPECT_NEAR(rope->Tempsample.distanceInCurve, spline->Length(), 1e-4f);
    // A traveller moved this frame lands on the end node.
    rope->MoveTargetOnRope(&traveller->GetTransform(), 1.0f);
    EXPECT_TRUE(VecNear(traveller->GetTransform().Position(), Vec3(0, 10, 20)));
}

TEST_F(DynamicRopeTest, TheBlendBackOntoTheRopeRunsWhileItsTimerIsWithinZeroToTen) {
    struct Case {
        float start;
        bool blends;
    };
    const Case cases[] = {{-0.01f, false}, {0.0f, true}, {0.5f, true}, {10.0f, true}, {10.01f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SetUpRope();
        rope->distanceCovered = 0.5f;
        const Vec3 off(1, 12, 10);
        traveller->GetTransform().SetPosition(off);
        rope->cashePos = Vec3(-1, 11, 9);  // what an earlier blend stored
        rope->slowlyReset = c.start;
        const Vec3 onRope = rope->GetPositionAtCurve(false, 0.5f);
        const Vec3 before = rope->sn1->Direction();
        rope->MoveTargetOnRope(&traveller->GetTransform(), 0.0f);

        const float timer = c.blends ? c.start + kDt * 3.0f : c.start;
        EXPECT_FLOAT_EQ(rope->slowlyReset, timer);
        Vec3 expected = onRope;
        if (c.blends && c.start <= 0.0f) expected = hl::Mathf::Lerp(off, onRope, timer);  // from where it was
        if (c.blends && c.start > 0.0f) expected = hl::Mathf::Lerp(Vec3(-1, 11, 9), onRope, timer);
        EXPECT_TRUE(VecNear(traveller->GetTransform().Position(), expected));
        if (c.blends && c.start <= 0.0f) {
            EXPECT_TRUE(VecNear(rope->cashePos, off));
        }
        EXPECT_NE(rope->sn1->Direction(), before) << "the rope reshapes during a blend too";
    }
}

TEST_F(DynamicRopeTest, TheSwayRunsForRopeSpeedSecondsAndRestartsFromZero) {
    SetUpRope();
    const float rest = rope->yShakePos;
    rope->MoveTargetOnRope(nullptr, 0.0f);
    EXPECT_FLOAT_EQ(mid->LocalPosition().y, rest) << "no sway before the first step";

    rope->ShakeRopeOnY(0.85f, 0.2f);
    for (int i = 1; i <= 10; ++i) rope->MoveTargetOnRope(nullptr, 0.0f);
    EXPECT_NEAR(rope->ropeTimer, 10 * kDt / 0.5f, 1e-5f);
    EXPECT_NEAR(mid->LocalPosition().y, rest + rope->ropeTimer * 0.2f, 1e-5f);

    rope->ShakeRopeOnY(123.0f, 456.0f);  // the arguments change nothing
    EXPECT_EQ(rope->ropeTimer, 0.0f);
    rope->MoveTargetOnRope(nullptr, 0.0f);
    EXPECT_NEAR(rope->ropeTimer, kDt / 0.5f, 1e-6f);
    EXPECT_NEAR(rope->shakeTimerY, kDt / 0.5f * 0.2f, 1e-6f);

    for (int i = 0; i < 40; ++i) rope->MoveTargetOnRope(nullptr, 0.0f);  // well past 0.5 s
    EXPECT_GE(rope->ropeTimer, 1.0f);
    const float settled = mid->LocalPosition().y;
    rope->MoveTargetOnRope(nullptr, 0.0f);
    EXPECT_EQ(mid->LocalPosition().y, settled) << "the sway is over";

    // No sway at all while the mesh is frozen, and none with a sway of no duration.
    rope->ShakeRopeOnY(0, 0);
    rope->shouldUpdateMesh = false;
    rope->MoveTargetOnRope(nullptr, 0.0f);
    EXPECT_EQ(rope->ropeTimer, 0.0f);
    rope->shouldUpdateMesh = true;
    rope->ropeSpeed = 0.0f;
    rope->MoveTargetOnRope(nullptr, 0.0f);
    EXPECT_EQ(rope->ropeTimer, 1.0f);
    EXPECT_EQ(mid->LocalPosition().y, settled);
}

TEST_F(DynamicRopeTest, TheSidewaysShiftFollowsTheLeanOverReduceXShake) {
    SetUpRope();
    rope->ShakeRopeOnX(25.0f, 1.0f);
    EXPECT_FLOAT_EQ(rope->shakeOnX, 0.1f);
    EXPECT_FLOAT_EQ(mid->LocalPosition().x, 0.1f);
    rope->shakeOnXBehave = Curve::Linear(0, 0, 100, 100);  // the curve runs on game time x shake speed
    rope->ShakeRopeOnX(-25.0f, 2.0f);
    EXPECT_NEAR(rope->shakeOnX, hl::Time::time() * 2.0f * -0.1f, 1e-6f);
    rope->ReduceXShake = 0;  // no divisor: no shift rather than infinity
    rope->ShakeRopeOnX(25.0f, 1.0f);
    EXPECT_EQ(mid->LocalPosition().x, 0.0f);
}

TEST_F(DynamicRopeTest, AFallSpringsTheRopeStraightWithinOneSecondAndStopsFollowing) {
    SetUpRope();
    rope->distanceCovered = 0.5f;
    mid->SetLocalPosition(Vec3(0.2f, -1.5f, 0));  // the dip well below the taut line
    rope->ShakeRopeOnY(0, 0);
    const Vec3 start = mid->Position();
    const Vec3 taut(0, 10, 10);

    rope->ShakeAfterFell(1.0f, false);  // the first step runs at once: no delay
    EXPECT_EQ(rope->ropeTimer, 2.0f);
    EXPECT_TRUE(rope->resettingRope);
    EXPECT_TRUE(VecNear(mid->Position(), start + (taut - start) * kDt));
    Frames(29);
    EXPECT_TRUE(VecNear(mid->Position(), start + (taut - start) * 0.5f, 1e-3f));
    EXPECT_TRUE(rope->CanWork);
    Frames(34);
    EXPECT_FALSE(rope->CanWork);
    EXPECT_TRUE(rope->resettingRope) << "stays set until the next set-up";
    EXPECT_TRUE(VecNear(mid->Position(), taut));
    EXPECT_TRUE(VecNear(rope->GetPositionAtCurve(false, 0.5f), taut));  // the rope is straight
    EXPECT_EQ(engine.Routines().RunningCount(*rope), 0u);

    // A stopped rope no longer reshapes when its traveller moves.
    const Vec3 handle = rope->sn1->Direction();
    rope->MoveTargetOnRope(&traveller->GetTransform(), 0.0f);
    EXPECT_EQ(rope->sn1->Direction(), handle);
}

TEST_F(DynamicRopeTest, AJumpSpringBackWaitsHalfASecondThenReturnsTheMidPointToItsRestOffset) {
    SetUpRope();
    rope->distanceCovered = 0.5f;
    mid->SetLocalPosition(Vec3(0.3f, 1.2f, 0.4f));
    const Vec3 before = mid->Position();
    rope->ShakeAfterFell(2.0f, true);
    Frames(27);  // 0.47 s
    EXPECT_TRUE(VecNear(mid->Position(), before));
    EXPECT_NE(rope->ropeTimer, 2.0f);
    EXPECT_FALSE(rope->resettingRope);

    Frames(5);  // 0.55 s: the spring-back is under way
    EXPECT_EQ(rope->ropeTimer, 2.0f);
    EXPECT_TRUE(rope->resettingRope);

    Frames(30);  // 1.05 s: straight under the traveller, the mid point on its way back
    EXPECT_FALSE(rope->resettingRope);
    EXPECT_TRUE(rope->CanWork);
    // 1/6 s more, in frames whose steps (0.075) overshoot 1 on the last one: the return ends on
    // the rest offset all the same.
    Frames(16, 1.0f / 80.0f);
    EXPECT_TRUE(VecNear(mid->LocalPosition(), Vec3(0, 1.2f, 0), 1e-6f));
    EXPECT_EQ(engine.Routines().RunningCount(*rope), 0u);
    EXPECT_TRUE(rope->CanWork) << "a jump leaves the rope following";
}

TEST_F(DynamicRopeTest, AFallDuringAJumpSpringBackRestartsItWithTheFallsParameters) {
    SetUpRope();
    rope->distanceCovered = 0.5f;
    mid->SetLocalPosition(Vec3(0.3f, 1.2f, 0.4f));
    rope->ShakeAfterFell(2.0f, true);
    Frames(35);  // the jump's spring-back is moving the mid point
    ASSERT_TRUE(rope->resettingRope);
    const Vec3 from = mid->Position();
    rope->ShakeAfterFell(1.0f, false);
    EXPECT_EQ(engine.Routines().RunningCount(*rope), 1u);
    const Vec3 taut(0, 10, 10);
    EXPECT_TRUE(VecNear(mid->Position(), from + (taut - from) * kDt));  // no delay: it moves in the call
    Frames(62);
    EXPECT_FALSE(rope->CanWork);
    EXPECT_TRUE(VecNear(mid->Position(), taut));  // the jump's return to the rest offset never came
}

TEST_F(DynamicRopeTest, ASetupCancelsARunningSpringBack) {
    SetUpRope();
    rope->ShakeAfterFell(1.0f, false);
    Frames(10);
    ASSERT_EQ(engine.Routines().RunningCount(*rope), 1u);
    SetUpRope();
    EXPECT_EQ(engine.Routines().RunningCount(*rope), 0u);
    EXPECT_TRUE(rope->CanWork);
    EXPECT_FALSE(rope->resettingRope);
    Frames(80);
    EXPECT_TRUE(rope->CanWork);
}

TEST_F(DynamicRopeTest, TheEndNodesDirectionsAreStoredOnTheFirstSetupOnly) {
    // Handles pointing inward as the scene made them; node 0 sits on the rope object's origin with
    // its handle there too, so its stored direction is the zero vector.
    spline->Node(0).SetPosition(Vec3(0));
    spline->Node(0).SetDirection(Vec3(0));
    spline->Node(1).SetDirection(Vec3(0, 11, 24));
    SetUpRope();
    EXPECT_EQ(rope->nodeDir1, Vec3(0));
    EXPECT_EQ(rope->nodeDir2, Vec3(0, 11, 24));
    traveller->GetTransform().SetPosition(Vec3(0, 5, 8));
    rope->MoveTargetOnRope(nullptr, 0.0f);  // reshapes: both directions change
    ASSERT_NE(spline->Node(0).Direction(), Vec3(0));

    const std::uint64_t version = spline->Version();
    SetUpRope();
    EXPECT_EQ(rope->nodeDir1, Vec3(0)) << "a zero direction is a stored direction too";
    EXPECT_EQ(rope->nodeDir2, Vec3(0, 11, 24));
    // Written back (two changes), then reshaped (two more).
    EXPECT_EQ(spline->Version(), version + 4);
}

TEST_F(DynamicRopeTest, TheLandingPointLiesAboveTheTautLineByTheWeightedDip) {
    SetUpRope();
    rope->distanceCovered = 0.48f;
    mid->SetLocalPosition(Vec3(0, -1.5f, 0));  // world (0, 8, 10)
    rope->MoveTargetOnRope(nullptr, 0.0f);
    rope->gainInterestBehave = Curve::Constant(0, 1, 0.5f);  // now only the landing weight
    const Vec3 landing = rope->GetLandingPos(0.02f);
    EXPECT_FLOAT_EQ(rope->distanceCovered, 0.5f);
    const Vec3 curve = rope->GetPositionAtCurve(false, 0.5f);
    const Vec3 taut = rope->GetRopeResetPoint(true, 0.0f);
    EXPECT_TRUE(VecNear(landing, Vec3(taut.x, taut.y + (curve.y - taut.y) * 0.5f, curve.z)));
    EXPECT_LT(landing.y, 10.0f);
    rope->gainInterestBehave = Curve::Constant(0, 1, 3.0f);  // the weight is clamped to 1
    const Vec3 full = rope->GetLandingPos(0.0f);
    EXPECT_NEAR(full.y, curve.y, 1e-4f);
}

TEST_F(DynamicRopeTest, TheRotationAtAFractionIsTheCurvesOwn) {
    SetUpRope();
    const hl::Quat r = rope->GetRotationAtCurve(2.0f);  // clamped to the end
    EXPECT_TRUE(VecNear(r * Vec3(0, 0, 1), spline->GetSample(1.0f).tangent));
}

TEST_F(DynamicRopeTest, TheDeveloperKeyPutsTheTravellerNearTheEndWhileTheRopeIsEnabled) {
    const bool development = hl::Application::IsDevelopmentBuild();
    hl::Application::SetDevelopmentBuild(false);
    SetUpRope();
    hl::Input::FeedKey(hl::Key::Digit0, true);
    Frames(1);
    EXPECT_FLOAT_EQ(rope->distanceCovered, 0.0f) << "a player's build has no shortcut";
    hl::Input::FeedKey(hl::Key::Digit0, false);
    Frames(1);
    hl::Application::SetDevelopmentBuild(true);
    hl::Input::FeedKey(hl::Key::Digit0, true);
    Frames(1);
    EXPECT_FLOAT_EQ(rope->distanceCovered, 0.95f);
    hl::Input::FeedKey(hl::Key::Digit0, false);
    rope->distanceCovered = 0.1f;
    rope->SetEnabled(false);
    Frames(1);
    hl::Input::FeedKey(hl::Key::Digit0, true);
    Frames(1);
    EXPECT_FLOAT_EQ(rope->distanceCovered, 0.1f);
    hl::Application::SetDevelopmentBuild(development);
}

TEST_F(DynamicRopeTest, AWalkedRopeWithItsTubeAllocatesNothingInASteadyFrame) {
    auto* tube = ropeObject->AddComponent<hl::TubeMesh>();
    auto* walker = traveller->AddComponent<Traveller>();
    walker->rope = rope;
    SetUpRope();
    Frames(10);
    const std::uint64_t version = tube->GetMesh()->Version();
    hl::test::AllocationCounter counter;
    Frames(120);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(tube->GetMesh()->Version(), version + 120) << "rebuilt every frame the rope moved";
    EXPECT_NEAR(rope->distanceCovered, 130 * kDt * 0.1f, 1e-4f);
}

TEST_F(DynamicRopeTest, ARopeWhoseSplineIsDestroyedLetsGoOfItsNodes) {
    SetUpRope();
    rope->ShakeAfterFell(1.0f, false);
    Frames(5);
    hl::Engine::Current().DestroyImmediate(static_cast<hl::Component*>(spline));
    // The node handles went with the spline: nothing may read or write them any more.
    Frames(5);
    rope->MoveTargetOnRope(&traveller->GetTransform(), 0.1f);
    EXPECT_EQ(rope->GetRopeResetPoint(false, 0.5f), ropeObject->GetTransform().Position());
    rope->ShakeAfterFell(2.0f, true);
    EXPECT_EQ(engine.Routines().RunningCount(*rope), 0u);
    rope->CanWork = false;
    SetUpRope();  // no spline: the set-up stops with its error
    EXPECT_FALSE(rope->CanWork);
}

}  // namespace
