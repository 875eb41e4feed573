/*
 * Fixes the rotation conventions: which way positive turns go, the order of Euler angles, and how
 * look, from-to and blended rotations behave. Expected results come from turning known vectors, or
 * from comparing two routes to the same rotation. A quaternion and its negative are one rotation,
 * so the tests compare rotations through RotationNear or angles and not component by component.
 * Random rotations come from fixed seeds, which makes a failure repeatable. Inputs without a
 * direction, such as zero vectors, are expected to give the identity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "tests/support/MathAssertions.h"

namespace hl {
namespace {

using test::RotationNear;
using test::VecNear;

TEST(QuaternionTest, PositiveRotationsFollowTheLeftHandedWorld) {
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    struct Case {
        const char* what;
        Quat rotation;
        Vec3 input, expected;
    };
    // With x right, y up and z forward, each basic turn is checked on an axis it moves, which
    // catches a flipped sign. The Euler rows must agree with the matching AngleAxis rows.
    const Case cases[] = {
        {"yaw +90 turns forward to right", Quaternion::AngleAxis(90, y), z, x},
        {"yaw +90 turns right to back", Quaternion::AngleAxis(90, y), x, -z},
        {"pitch +90 turns forward down", Quaternion::AngleAxis(90, x), z, -y},
        {"pitch +90 turns up forward", Quaternion::AngleAxis(90, x), y, z},
        {"roll +90 turns right to up", Quaternion::AngleAxis(90, z), x, y},
        {"Euler y", Quaternion::Euler(0, 90, 0), z, x},
        {"Euler x", Quaternion::Euler(90, 0, 0), z, -y},
        {"Euler z", Quaternion::Euler(0, 0, 90), x, y},
        {"axis need not be unit", Quaternion::AngleAxis(90, 7.0f * y), z, x},
        {"zero axis is no turn", Quaternion::AngleAxis(90, Vec3(0.0f)), z, z},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VecNear(c.expected, c.rotation * c.input)) << c.what;
        // The operator and the named function must give the same result.
        EXPECT_TRUE(VecNear(c.expected, Quaternion::Rotate(c.rotation, c.input))) << c.what;
    }
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    const Vec3 triples[] = {{30, 40, 50}, {-20, 170, -80}, {80, -45, 10}, {5, 0, 300}};
    const Vec3 probe = Mathf::Normalize(Vec3(0.3f, -0.5f, 0.8f));
    for (const Vec3& e : triples) {
        const Quat rx = Quaternion::AngleAxis(e.x, Vec3(1, 0, 0));
        const Quat ry = Quaternion::AngleAxis(e.y, Vec3(0, 1, 0));
        const Quat rz = Quaternion::AngleAxis(e.z, Vec3(0, 0, 1));
        const Quat q = Quaternion::Euler(e);
        // In a product the rightmost rotation acts first, so ry * rx * rz turns about z, then x,
        // then y. The next check applies the same steps to a vector one at a time.
        EXPECT_TRUE(RotationNear(ry * rx * rz, q));
        EXPECT_TRUE(VecNear(ry * (rx * (rz * probe)), q * probe));
    }
}

TEST(QuaternionTest, EulerRoundTripReadsEachAngleBackInZeroTo360) {
    struct Case {
        Vec3 set, read;
    };
    // Angles are read back within one turn: a pitch of -30 reads as 330, and a yaw of 720 + 15
    // reads as 15. Pitches stay inside (-90, 90), where the original triple can be recovered.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 45, 10}, {330, 45, 10}},
        {{89.5f, 120, -60}, {89.5f, 120, 300}},
        {{-89.5f, -170, 179}, {270.5f, 190, 179}},
        {{45, 359.5f, 0.25f}, {45, 359.5f, 0.25f}},
        {{0, 720 + 15, -360 - 15}, {0, 15, 345}},
        {{-1, -1, -1}, {359, 359, 359}},
        {{60, 180, 180}, {60, 180, 180}},
        {{0, 0, -90}, {0, 0, 270}},  // the bird's landing roll
    };
    for (const Case& c : cases) {
        const Vec3 read = Quaternion::EulerAngles(Quaternion::Euler(c.set));
        SCOPED_TRACE("set (" + std::to_string(c.set.x) + ", " + std::to_string(c.set.y) + ", " +
                     std::to_string(c.set.z) + ")");
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
            // Compared around the circle, because an expected 0 may read back as 359.999 through
            // rounding. The range checks above make sure that the value itself is wrapped.
            EXPECT_NEAR(Mathf::DeltaAngle(c.read[i], read[i]), 0.0f, 2e-3f) << "component " << i << " read " << read[i];
        }
    }
}

TEST(QuaternionTest, EulerRoundTripHoldsAcrossRandomAngles) {
    Random::Generator random(77);
    for (int i = 0; i < 2000; ++i) {
        // Pitch stops at 89 degrees either way, since beyond 90 the same rotation reads back as a
        // different triple. Yaw and roll span two full turns each way to exercise the wrapping.
        const Vec3 set(random.Range(-89.0f, 89.0f), random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f));
        const Vec3 read = Quaternion::EulerAngles(Quaternion::Euler(set));
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(read[k], 0.0f);
            ASSERT_LT(read[k], 360.0f);
            ASSERT_NEAR(Mathf::DeltaAngle(set[k], read[k]), 0.0f, 2e-3f)
                << "set (" << set.x << ", " << set.y << ", " << set.z << ") component " << k;
        }
    }
}

TEST(QuaternionTest, EulerAnglesDescribeAnyRotation) {
    // Pitches outside (-90, 90) and the gimbal poles read back as another triple of the same rotation.
    Random::Generator random(5);
    // A pitch of 120 with yaw 10 and roll 20 is the same rotation as (60, 190, 200), so the
    // rotations are compared and not the angles. The negated quaternion checks that its sign has
    // no effect on the reading.
    const Quat fixed[] = {Quaternion::Euler(120, 10, 20), Quaternion::Euler(90, 30, 0), Quaternion::Euler(-90, 30, 40),
                          Quaternion::Euler(90, 0, 25), -Quaternion::Euler(10, 20, 30)};
    for (const Quat& q : fixed) {
        EXPECT_TRUE(RotationNear(q, Quaternion::Euler(Quaternion::EulerAngles(q)), 0.07f));
    }
    // At a pitch of 90, yaw and roll turn about the same line, so many triples fit. This one must
    // read back with no roll, leaving the turn to yaw.
    EXPECT_NEAR(Quaternion::EulerAngles(Quaternion::Euler(90, 30, 0)).z, 0.0f, 1e-3f);
    for (int i = 0; i < 1000; ++i) {
        const Quat q = random.RotationUniform();
        ASSERT_TRUE(RotationNear(q, Quaternion::Euler(Quaternion::EulerAngles(q)), 0.07f));
    }
}

TEST(QuaternionTest, LookRotationPutsForwardAndUpWhereAsked) {
    struct Case {
        Vec3 forward, up;
    };
    // Forward need not be of unit length, nor up perpendicular to it. The up of (1, 1, 0) also
    // asks for a roll about the forward axis.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, -2, 3}, {0, 1, 0}},
        {{0, 0, 5}, {1, 1, 0}}, {{-4, 1, 0}, {0, 0, 1}}, {{0.2f, 0.9f, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Quat q = Quaternion::LookRotation(c.forward, c.up);
        const Vec3 f = glm::normalize(c.forward);
        EXPECT_TRUE(VecNear(f, q * Vec3(0, 0, 1)));
        const Vec3 up = q * Vec3(0, 1, 0);
        // Up is the requested up made perpendicular to forward.
        EXPECT_TRUE(VecNear(glm::normalize(Mathf::ProjectOnPlane(c.up, f)), up));
        // Right = up x forward in this world: still a proper rotation, not a mirror.
        EXPECT_TRUE(VecNear(glm::cross(up, f), q * Vec3(1, 0, 0)));
    }
    // With up left out, looking along z is no turn at all, so the default up must agree with the y
    // axis.
    EXPECT_TRUE(RotationNear(Quaternion::Identity(), Quaternion::LookRotation(Vec3(0, 0, 1))));
    EXPECT_TRUE(VecNear(Vec3(1, 0, 0), Quaternion::LookRotation(Vec3(1, 0, 0)) * Vec3(0, 0, 1)));
}

TEST(QuaternionTest, LookRotationAlongUpStillFacesForward) {
    // Up made perpendicular to a parallel forward is zero, so it cannot fix the roll. Only finite
    // components and the facing direction are checked.
    for (const Vec3 forward : {Vec3(0, 1, 0), Vec3(0, -3, 0)}) {
        const Quat q = Quaternion::LookRotation(forward, Vec3(0, 1, 0));
        EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        EXPECT_TRUE(VecNear(glm::normalize(forward), q * Vec3(0, 0, 1)));
    }
    // A zero forward gives no direction to face, and the identity is expected.
    EXPECT_TRUE(RotationNear(Quaternion::Identity(), Quaternion::LookRotation(Vec3(0.0f))));
}

TEST(QuaternionTest, FromToRotationTakesTheShortestTurn) {
    struct Case {
        Vec3 from, to;
    };
    // The last three pairs are opposite, so their cross product is zero and gives no axis; any
    // perpendicular axis will do for the half turn.
    const Case cases[] = {{{0, 0, 1}, {1, 0, 0}}, {{0, 0, 2}, {0, 0, 5}}, {{1, 2, 3}, {-3, 1, 0.5f}},
                          {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, -1, 0}}};
    for (const Case& c : cases) {
        const Quat q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(VecNear(glm::normalize(c.to), q * glm::normalize(c.from)));
        // Reaching the target is not enough: an extra spin about it would pass the check above but
        // make the total angle larger than the angle between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Mathf::Angle(c.from, c.to), 1e-2f);
    }
    EXPECT_TRUE(RotationNear(Quaternion::Identity(), Quaternion::FromToRotation(Vec3(0.0f), Vec3(1, 0, 0))));
}

TEST(QuaternionTest, LerpAndSlerpClampTheirFactorAndTakeTheShortWay) {
    const Quat a = Quaternion::Identity();
    const Quat b = Quaternion::AngleAxis(120, Vec3(0, 1, 0));
    for (const float t : {-1.0f, 0.0f}) {
        EXPECT_TRUE(RotationNear(a, Quaternion::Lerp(a, b, t)));
        EXPECT_TRUE(RotationNear(a, Quaternion::Slerp(a, b, t)));
    }
    for (const float t : {1.0f, 2.5f}) {
        EXPECT_TRUE(RotationNear(b, Quaternion::Lerp(a, b, t)));
        EXPECT_TRUE(RotationNear(b, Quaternion::Slerp(a, b, t)));
    }
    // -b is the same rotation; both blends still pass through 60 degrees, not the long way.
    EXPECT_TRUE(RotationNear(Quaternion::AngleAxis(60, Vec3(0, 1, 0)), Quaternion::Lerp(a, -b, 0.5f)));
    EXPECT_TRUE(RotationNear(Quaternion::AngleAxis(60, Vec3(0, 1, 0)), Quaternion::Slerp(a, -b, 0.5f)));
    // Slerp keeps a constant angular speed; the normalised blend does not.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 30.0f, 1e-2f);
    // A quarter of the way through 120 degrees the normalised blend has turned only about 27.8
    // degrees, where Slerp has turned 30.
    EXPECT_GT(std::fabs(Quaternion::Angle(a, Quaternion::Lerp(a, b, 0.25f)) - 30.0f), 1.0f);
    // Without the clamp, 1.5 * 120 carries on to 180 degrees.
    EXPECT_TRUE(
        RotationNear(Quaternion::AngleAxis(180, Vec3(0, 1, 0)), Quaternion::SlerpUnclamped(a, b, 1.5f)));
    const Quat blended = Quaternion::Lerp(a, b, 0.3f);
    // The plain weighted sum at 0.3 has a length of about 0.89, so the blend has to be normalised
    // to remain a rotation.
    EXPECT_NEAR(glm::length(blended), 1.0f, 1e-6f);
}

TEST(QuaternionTest, AngleRotateTowardsAndInverse) {
    const Quat a = Quaternion::Euler(10, 20, 30);
    // Multiplying on the right turns about the axes of a itself. The angle between the two is 70
    // whatever a is, which gives the checks below a known distance.
    const Quat b = a * Quaternion::AngleAxis(70, Vec3(1, 1, 0));
    EXPECT_NEAR(Quaternion::Angle(a, b), 70.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, -a), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 25.0f)), 25.0f, 1e-2f);
    // A limit beyond the 70 degrees left must stop at b and not turn past it.
    EXPECT_TRUE(RotationNear(b, Quaternion::RotateTowards(a, b, 500.0f)));
    EXPECT_TRUE(RotationNear(Quaternion::Identity(), Quaternion::Inverse(a) * a));
    // A zero quaternion cannot be scaled to unit length, so the identity takes its place.
    EXPECT_TRUE(RotationNear(Quaternion::Identity(), Quaternion::Normalize(Quat(0, 0, 0, 0))));

    float degrees = 0.0f;
    Vec3 axis(0.0f);
    // Turning -40 about +z equals 40 about -z. The angle is read back positive, with the sign
    // moved to the axis, which also comes back at unit length.
    Quaternion::ToAngleAxis(Quaternion::AngleAxis(-40, Vec3(0, 0, 2)), degrees, axis);
    EXPECT_NEAR(degrees, 40.0f, 1e-3f);
    EXPECT_TRUE(VecNear(Vec3(0, 0, -1), axis));
}

}  // namespace
}  // namespace hl
