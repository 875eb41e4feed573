/*
 * Checks DynamicBodyData, which turns a lean into an angle and applies it to a target as a roll
 * about z or as a shift along local x. The fixture gives the target a known pose and the record a
 * straight response curve, so expected values can be worked out by hand. The later tests follow
 * ResetTransform, which either stores the target's pose as its rest pose or restores the stored
 * one, depending on earlier calls and on whether the target has moved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "rope/DynamicBodyData.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace {

using hl::Curve;
using hl::Vec3;

// Degrees equal modulo 360 (Euler angles read back in [0, 360)).
void ExpectAngle(float got, float want) { EXPECT_NEAR(hl::Mathf::DeltaAngle(got, want), 0.0f, 1e-3f) << got << " vs " << want; }

class DynamicBodyDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = &hl::GameObject::Create("Rod")->GetTransform();
        target->SetLocalPosition(Vec3(0.1f, 1.5f, 0.2f));
        // Pitch and yaw are non-zero so that a test can see them survive a change of roll.
        target->SetLocalEulerAngles(Vec3(10, 20, 0));
        record.targetObject = target;
        record.Behaviour = Curve::Linear(-1, -2, 1, 2);  // factor = 2 x lean, on past +-1
        record.ZOffset = 5.0f;
        record.LimitAngle = 30;
    }
    hl::test::TestEngine engine;
    hl::Transform* target = nullptr;
    // New for each test, so the first ResetTransform of a test finds no stored pose.
    DynamicBodyData record;
};

TEST_F(DynamicBodyDataTest, TheRollIsTheInvertedFactorTimesTheLimitClampedThenOffset) {
    struct Case {
        float lean;
        float desired;
    };
    // factor 0 gives exactly ZOffset; factors of 1 and beyond give -LimitAngle, -1 and beyond +LimitAngle.
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, -15.0f}, {0.5f, -30.0f}, {0.9f, -30.0f}, {-0.5f, 30.0f}, {-3.0f, 30.0f}};
    // For a lean of 0.25 the curve gives 0.5, which inverted and times 30 is -15; ZOffset is added
    // only on the target, whose roll becomes -10. For 0.9 the factor is 1.8, and the clamp holds
    // the angle at -30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lean);
        record.RotateTarget(c.lean);
        EXPECT_FLOAT_EQ(record.desiredAngle, c.desired);
        const Vec3 euler = target->LocalEulerAngles();
        ExpectAngle(euler.x, 10.0f);
        ExpectAngle(euler.y, 20.0f);
        ExpectAngle(euler.z, c.desired + 5.0f);
    }
}

TEST_F(DynamicBodyDataTest, TheShiftMovesAlongLocalXOnly) {
    record.LimitAngle = 1;
    record.ZOffset = 0.25f;
    // The curve gives 0.5, so the angle is -0.5 and x becomes -0.5 + 0.25 = -0.25. The result
    // replaces the old x of 0.1 and is not added to it.
    record.MoveTarget(0.25f);
    EXPECT_FLOAT_EQ(record.desiredAngle, -0.5f);
    EXPECT_EQ(target->LocalPosition(), Vec3(-0.25f, 1.5f, 0.2f));
    // The factor of -14 is clamped to -1, so x is 1 + 0.25.
    record.MoveTarget(-7.0f);
    EXPECT_EQ(target->LocalPosition(), Vec3(1.25f, 1.5f, 0.2f));
}

TEST_F(DynamicBodyDataTest, AZeroOrNegativeLimitPinsTheTargetAtZOffset) {
    // A negative limit counts as zero and does not mirror the roll, so ZOffset alone remains for
    // every lean.
    for (int limit : {0, -10}) {
        record.LimitAngle = limit;
        for (float lean : {-1.0f, 0.3f, 1.0f}) {
            record.RotateTarget(lean);
            EXPECT_EQ(record.desiredAngle, 0.0f);
            ExpectAngle(target->LocalEulerAngles().z, 5.0f);
        }
    }
}

TEST_F(DynamicBodyDataTest, AMissingTargetOnlyComputesTheAngle) {
    // All three calls have to cope with a null target. A lean of 0.5 gives a factor of 1, so the
    // angle is still computed as -30.
    record.targetObject = nullptr;
    record.RotateTarget(0.5f);
    record.MoveTarget(0.5f);
    record.ResetTransform();
    EXPECT_FLOAT_EQ(record.desiredAngle, -30.0f);
}

TEST_F(DynamicBodyDataTest, ResetStoresTheRestPoseFirstAndRestoresItWhileTheTargetStaysPut) {
    hl::test::TraceCapture trace;
    // The message appears on a restore and not on a store, so it tells the two apart. The text is
    // matched as it is logged, spelling included.
    auto resetLogged = [&trace] {
        const std::vector<std::string> logs = trace.LogTexts();
        return std::any_of(logs.begin(), logs.end(), [](const std::string& text) {
            return text.find("Rod Resseted") != std::string::npos;
        });
    };

    record.ResetTransform();  // first use: stores
    EXPECT_EQ(record.initialPos, Vec3(0.1f, 1.5f, 0.2f));
    EXPECT_NEAR(record.initialRot.x, 10.0f, 1e-3f);
    EXPECT_NEAR(record.initialRot.y, 20.0f, 1e-3f);
    // The stored roll is ZOffset, not the target's own roll of 0, so a later restore returns to 5
    // degrees.
    EXPECT_EQ(record.initialRot.z, 5.0f);
    EXPECT_FALSE(resetLogged());

    record.RotateTarget(1.0f);
    record.ResetTransform();  // same place: the roll goes back to ZOffset
    ExpectAngle(target->LocalEulerAngles().z, 5.0f);
    ExpectAngle(target->LocalEulerAngles().x, 10.0f);
    EXPECT_TRUE(resetLogged());

    // Position decides here: before the previous call only the roll had changed, and that call
    // restored.
    target->SetLocalPosition(Vec3(0.3f, 1.0f, 0.0f));  // moved: the new pose is stored instead
    target->SetLocalEulerAngles(Vec3(0, 45, 12));
    record.ResetTransform();
    EXPECT_EQ(record.initialPos, Vec3(0.3f, 1.0f, 0.0f));
    EXPECT_NEAR(record.initialRot.y, 45.0f, 1e-3f);
    ExpectAngle(target->LocalEulerAngles().z, 12.0f);  // storing leaves the target as it is
}

TEST_F(DynamicBodyDataTest, ATargetAtItsParentsOriginIsStoredOnFirstUseNotRestored) {
    // A zero position cannot stand for nothing stored yet: if it did, the first call could take
    // this target as unmoved and overwrite its roll of 40.
    target->SetLocalPosition(Vec3(0.0f));
    target->SetLocalEulerAngles(Vec3(0, 90, 40));
    record.ResetTransform();
    ExpectAngle(target->LocalEulerAngles().z, 40.0f);  // untouched
    EXPECT_NEAR(record.initialRot.y, 90.0f, 1e-3f);
    record.RotateTarget(0.5f);
    // The second call restores: yaw returns to the stored 90, but roll goes to the ZOffset of 5
    // and not to the 40 the target had when it was stored.
    record.ResetTransform();
    const Vec3 euler = target->LocalEulerAngles();
    ExpectAngle(euler.y, 90.0f);
    ExpectAngle(euler.z, 5.0f);
}

}  // namespace
