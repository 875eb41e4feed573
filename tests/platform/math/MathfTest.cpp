#include "platform/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "platform/math/Random.h"
#include "tests/support/MathAssertions.h"

namespace hl {
namespace {

constexpr float kTol = 1e-5f;

using test::RotationNear;
using test::VecNear;

// --- scalars ---

TEST(MathfTest, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.5f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(MathfTest, RepeatAndPingPongWrapNegativesFromTheTop) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f},   {1.0f, 3.0f, 1.0f, 1.0f},     {3.0f, 3.0f, 0.0f, 3.0f},
        {4.0f, 3.0f, 1.0f, 2.0f},   {-1.0f, 3.0f, 2.0f, 1.0f},    {-3.0f, 3.0f, 0.0f, 3.0f},
        {-4.5f, 3.0f, 1.5f, 1.5f},  {-370.0f, 360.0f, 350.0f, 350.0f}, {7.0f, 0.0f, 0.0f, 0.0f},
        {7.0f, -2.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("t=" + std::to_string(c.t) + " length=" + std::to_string(c.length));
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, kTol);
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, kTol);
    }
}

TEST(MathfTest, AnglesGoTheShortWayRound) {
    struct Case {
        float a, b, delta, lerpHalf;
    };
    const Case cases[] = {
        {10.0f, 30.0f, 20.0f, 20.0f},     {350.0f, 10.0f, 20.0f, 360.0f}, {10.0f, 350.0f, -20.0f, 0.0f},
        {0.0f, 180.0f, 180.0f, 90.0f},    {0.0f, 190.0f, -170.0f, -85.0f}, {-720.0f, 45.0f, 45.0f, -697.5f},
        {90.0f, 90.0f + 360.0f, 0.0f, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f);
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, 0.5f), c.lerpHalf, 1e-4f);
    }
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f, 1e-4f);  // t clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f, 1e-4f);
}

TEST(MathfTest, InterpolationClampsWhereItShould) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 0.5f), 15.0f);
    EXPECT_NEAR(Mathf::SmoothStep(10.0f, 20.0f, 0.25f), 10.0f + 10.0f * 0.15625f, kTol);
    EXPECT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 3.0f), 20.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
}

TEST(MathfTest, RoundingToInt) {
    struct Case {
        float value;
        int floor, ceil, round;
    };
    const Case cases[] = {
        {2.5f, 2, 3, 2}, {3.5f, 3, 4, 4}, {-2.5f, -3, -2, -2}, {-2.6f, -3, -2, -3}, {0.49f, 0, 1, 0}, {-0.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round);
    }
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::FloorToInt(1e20f), std::numeric_limits<int>::max());
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(100000.0f, 100000.05f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-4f));
}

// --- critically damped smoothing ---

struct DampCase {
    const char* name;
    float start, target, smoothTime, maxSpeed, dt;
};

void PrintTo(const DampCase& c, std::ostream* os) {
    *os << c.name << ": " << c.start << " to " << c.target << ", smooth time " << c.smoothTime
        << " s, at most " << c.maxSpeed << " a second, frames of " << c.dt << " s";
}

class MathfSmoothDampTest : public ::testing::TestWithParam<DampCase> {};

TEST_P(MathfSmoothDampTest, ConvergesWithoutOvershootAndWithinMaximumSpeed) {
    const DampCase c = GetParam();
    float x = c.start;
    float velocity = 0.0f;
    const float direction = Mathf::Sign(c.target - c.start);
    for (int frame = 0; frame < 5000; ++frame) {
        const float previous = x;
        x = Mathf::SmoothDamp(x, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt);
        ASSERT_TRUE(std::isfinite(x));
        // Never past the target, never backwards.
        ASSERT_LE((x - c.target) * direction, 0.0f) << "frame " << frame;
        ASSERT_GE((x - previous) * direction, 0.0f) << "frame " << frame;
        ASSERT_LE(std::fabs(x - previous) / c.dt, c.maxSpeed * 1.0001f) << "frame " << frame;
    }
    EXPECT_NEAR(x, c.target, 1e-3f * std::max(1.0f, std::fabs(c.target - c.start)));
}

const DampCase kDampCases[] = {
    {"UnlimitedSpeed", 0.0f, 10.0f, 0.3f, Mathf::kInfinity, 1.0f / 60.0f},
    {"LimitedSpeed", 0.0f, 10.0f, 0.3f, 5.0f, 1.0f / 60.0f},
    {"LongWayDownAtThirtyFrames", 5.0f, -100.0f, 1.0f, 20.0f, 1.0f / 30.0f},
    {"FrameLongerThanTheSmoothTime", 0.0f, 1.0f, 0.05f, 2.0f, 0.1f},
    // A spent smooth time: each step is limited to maxSpeed * 1e-4.
    {"SpentSmoothTime", -3.0f, -2.0f, 0.0f, 100.0f, 1.0f / 60.0f},
};

INSTANTIATE_TEST_SUITE_P(Cases, MathfSmoothDampTest, ::testing::ValuesIn(kDampCases),
                         [](const ::testing::TestParamInfo<DampCase>& damp) {
                             return std::string(damp.param.name);
                         });

TEST(MathfTest, SmoothDampVectorMatchesTheScalarAlongALineAndRespectsMaximumSpeed) {
    const Vec3 target(3.0f, 0.0f, 4.0f);  // 5 units away along (0.6, 0, 0.8)
    Vec3 position(0.0f);
    Vec3 velocity(0.0f);
    float along = 0.0f;
    float alongVelocity = 0.0f;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 600; ++frame) {
        const Vec3 previous = position;
        position = Mathf::SmoothDamp(position, target, velocity, 0.5f, 2.0f, dt);
        along = Mathf::SmoothDamp(along, 5.0f, alongVelocity, 0.5f, 2.0f, dt);
        ASSERT_TRUE(VecNear(Vec3(0.6f, 0.0f, 0.8f) * along, position, 1e-3f)) << "frame " << frame;
        ASSERT_LE(glm::length(position - previous) / dt, 2.0f * 1.0001f);
        ASSERT_LE(glm::dot(position - target, Vec3(0.6f, 0.0f, 0.8f)), 0.0f);
    }
    EXPECT_TRUE(VecNear(target, position, 1e-3f));
}

TEST(MathfTest, SmoothDampStopsAtTheTargetInsteadOfCarryingPastIt) {
    // Incoming speed that would fly past the target within the step.
    struct Case {
        float current, target, velocity, smoothTime, dt;
    };
    const Case cases[] = {{0.0f, 1.0f, 100.0f, 0.3f, 1.0f / 60.0f},
                          {0.0f, -1.0f, -100.0f, 0.3f, 1.0f / 60.0f},
                          {0.9f, 1.0f, 5.0f, 1.0f, 0.1f}};
    for (const Case& c : cases) {
        float velocity = c.velocity;
        EXPECT_EQ(Mathf::SmoothDamp(c.current, c.target, velocity, c.smoothTime, Mathf::kInfinity, c.dt), c.target);
        EXPECT_EQ(velocity, 0.0f);
        Vec3 vectorVelocity(0.0f, 0.0f, c.velocity);
        const Vec3 reached = Mathf::SmoothDamp(Vec3(0.0f, 0.0f, c.current), Vec3(0.0f, 0.0f, c.target), vectorVelocity,
                                               c.smoothTime, Mathf::kInfinity, c.dt);
        EXPECT_TRUE(VecNear(Vec3(0.0f, 0.0f, c.target), reached, 0.0f));
    }
}

TEST(MathfTest, SmoothDampHandlesDegenerateTimes) {
    float velocity = 1.5f;
    EXPECT_EQ(Mathf::SmoothDamp(2.0f, 10.0f, velocity, 0.3f, 100.0f, 0.0f), 2.0f);
    EXPECT_EQ(velocity, 1.5f);
    // A smooth time that has run out (the bird's shrinking flight time) still gives finite values.
    velocity = 0.0f;
    const float x = Mathf::SmoothDamp(0.0f, 1.0f, velocity, -0.01f, -100.0f, 1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_TRUE(std::isfinite(velocity));
    Vec3 v(0.0f);
    EXPECT_TRUE(VecNear(Vec3(0.0f), Mathf::SmoothDamp(Vec3(0.0f), Vec3(0.0f), v, 0.2f, 1.0f, 1.0f / 60.0f)));
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWay) {
    float angle = 350.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 300; ++i) {
        const float previous = angle;
        angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, Mathf::kInfinity, 1.0f / 60.0f);
        ASSERT_GE(angle, previous);  // increasing through 360, never back down through 180
    }
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 1e-2f);
}

// --- vectors ---

TEST(MathfTest, SignedAngleIsPositiveTurningFromForwardToRightAboutUp) {
    const Vec3 up(0, 1, 0), forward(0, 0, 1), right(1, 0, 0);
    struct Case {
        Vec3 from, to, axis;
        float expected;
    };
    const Case cases[] = {
        {forward, right, up, 90.0f},
        {right, forward, up, -90.0f},
        {forward, -right, up, -90.0f},
        {forward, right, -up, -90.0f},
        {forward, Vec3(1, 0, 1), up, 45.0f},
        {forward, Vec3(1, 5, 1), up, Mathf::Angle(forward, Vec3(1, 5, 1))},  // the unsigned angle in 3D, signed
        {forward, forward, up, 0.0f},
        {forward, -forward, up, 180.0f},
        {Vec3(0, 0, 3), Vec3(-2, 0, -2), up, -135.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f)
            << "to (" << c.to.x << ", " << c.to.y << ", " << c.to.z << ")";
    }
    EXPECT_EQ(Mathf::Angle(Vec3(0.0f), forward), 0.0f);
    EXPECT_NEAR(Mathf::Angle(forward, Vec3(std::sin(1e-4f), 0, std::cos(1e-4f))), 1e-4f * Mathf::kRad2Deg, 1e-6f);
}

TEST(MathfTest, VectorHelpers) {
    EXPECT_TRUE(VecNear(Vec3(1, 0, 2), Mathf::ProjectOnPlane(Vec3(1, 5, 2), Vec3(0, 3, 0))));
    EXPECT_TRUE(VecNear(Vec3(1, 5, 2), Mathf::ProjectOnPlane(Vec3(1, 5, 2), Vec3(0.0f))));
    EXPECT_TRUE(VecNear(Vec3(0, 5, 0), Mathf::Project(Vec3(1, 5, 2), Vec3(0, 3, 0))));
    EXPECT_TRUE(VecNear(Vec3(0, 0, 2), Mathf::ClampMagnitude(Vec3(0, 0, 7), 2.0f)));
    EXPECT_TRUE(VecNear(Vec3(0, 1, 0), Mathf::ClampMagnitude(Vec3(0, 1, 0), 2.0f)));
    EXPECT_TRUE(VecNear(Vec3(0.0f), Mathf::Normalize(Vec3(0.0f))));
    EXPECT_TRUE(VecNear(Vec3(0, 0, 1), Mathf::Normalize(Vec3(0, 0, 4))));
    EXPECT_EQ(Mathf::Distance(Vec3(1, 2, 3), Vec3(1, 2, 8)), 5.0f);
    EXPECT_TRUE(VecNear(Vec3(0, 0, 1), Mathf::MoveTowards(Vec3(0.0f), Vec3(0, 0, 10), 1.0f)));
    EXPECT_TRUE(VecNear(Vec3(0, 0, 10), Mathf::MoveTowards(Vec3(0.0f), Vec3(0, 0, 10), 11.0f)));
    EXPECT_TRUE(VecNear(Vec3(2, 0, 0), Mathf::Lerp(Vec3(0.0f), Vec3(2, 0, 0), 4.0f)));
    EXPECT_TRUE(VecNear(Vec3(8, 0, 0), Mathf::LerpUnclamped(Vec3(0.0f), Vec3(2, 0, 0), 4.0f)));
}

// --- rotations ---

TEST(QuaternionTest, PositiveRotationsFollowTheLeftHandedWorld) {
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    struct Case {
        const char* what;
        Quat rotation;
        Vec3 input, expected;
    };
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
        EXPECT_TRUE(RotationNear(ry * rx * rz, q));
        EXPECT_TRUE(VecNear(ry * (rx * (rz * probe)), q * probe));
    }
}

TEST(QuaternionTest, EulerRoundTripReadsEachAngleBackInZeroTo360) {
    struct Case {
        Vec3 set, read;
    };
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
            EXPECT_NEAR(Mathf::DeltaAngle(c.read[i], read[i]), 0.0f, 2e-3f) << "component " << i << " read " << read[i];
        }
    }
}

TEST(QuaternionTest, EulerRoundTripHoldsAcrossRandomAngles) {
    Random::Generator random(77);
    for (int i = 0; i < 2000; ++i) {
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
    const Quat fixed[] = {Quaternion::Euler(120, 10, 20), Quaternion::Euler(90, 30, 0), Quaternion::Euler(-90, 30, 40),
                          Quaternion::Euler(90, 0, 25), -Quaternion::Euler(10, 20, 30)};
    for (const Quat& q : fixed) {
        EXPECT_TRUE(RotationNear(q, Quaternion::Euler(Quaternion::EulerAngles(q)), 0.07f));
    }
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
    EXPECT_TRUE(RotationNear(Quaternion::Identity(), Quaternion::LookRotation(Vec3(0, 0, 1))));
    EXPECT_TRUE(VecNear(Vec3(1, 0, 0), Quaternion::LookRotation(Vec3(1, 0, 0)) * Vec3(0, 0, 1)));
}

TEST(QuaternionTest, LookRotationAlongUpStillFacesForward) {
    for (const Vec3 forward : {Vec3(0, 1, 0), Vec3(0, -3, 0)}) {
        const Quat q = Quaternion::LookRotation(forward, Vec3(0, 1, 0));
        EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        EXPECT_TRUE(VecNear(glm::normalize(forward), q * Vec3(0, 0, 1)));
    }
    EXPECT_TRUE(RotationNear(Quaternion::Identity(), Quaternion::LookRotation(Vec3(0.0f))));
}

TEST(QuaternionTest, FromToRotationTakesTheShortestTurn) {
    struct Case {
        Vec3 from, to;
    };
    const Case cases[] = {{{0, 0, 1}, {1, 0, 0}}, {{0, 0, 2}, {0, 0, 5}}, {{1, 2, 3}, {-3, 1, 0.5f}},
                          {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, -1, 0}}};
    for (const Case& c : cases) {
        const Quat q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(VecNear(glm::normalize(c.to), q * glm::normalize(c.from)));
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
    EXPECT_GT(std::fabs(Quaternion::Angle(a, Quaternion::Lerp(a, b, 0.25f)) - 30.0f), 1.0f);
    EXPECT_TRUE(
        RotationNear(Quaternion::AngleAxis(180, Vec3(0, 1, 0)), Quaternion::SlerpUnclamped(a, b, 1.5f)));
    const Quat blended = Quaternion::Lerp(a, b, 0.3f);
    EXPECT_NEAR(glm::length(blended), 1.0f, 1e-6f);
}

TEST(QuaternionTest, AngleRotateTowardsAndInverse) {
    const Quat a = Quaternion::Euler(10, 20, 30);
    const Quat b = a * Quaternion::AngleAxis(70, Vec3(1, 1, 0));
    EXPECT_NEAR(Quaternion::Angle(a, b), 70.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, -a), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 25.0f)), 25.0f, 1e-2f);
    EXPECT_TRUE(RotationNear(b, Quaternion::RotateTowards(a, b, 500.0f)));
    EXPECT_TRUE(RotationNear(Quaternion::Identity(), Quaternion::Inverse(a) * a));
    EXPECT_TRUE(RotationNear(Quaternion::Identity(), Quaternion::Normalize(Quat(0, 0, 0, 0))));

    float degrees = 0.0f;
    Vec3 axis(0.0f);
    Quaternion::ToAngleAxis(Quaternion::AngleAxis(-40, Vec3(0, 0, 2)), degrees, axis);
    EXPECT_NEAR(degrees, 40.0f, 1e-3f);
    EXPECT_TRUE(VecNear(Vec3(0, 0, -1), axis));
}

TEST(Matrix4Test, TrsScalesThenRotatesThenTranslates) {
    const Vec3 position(1, 2, 3);
    const Quat rotation = Quaternion::Euler(0, 90, 0);
    const Vec3 scale(2, 1, 1);
    const Mat4 m = Matrix4::TRS(position, rotation, scale);
    EXPECT_TRUE(VecNear(position + rotation * Vec3(2, 0, 0), Matrix4::MultiplyPoint(m, Vec3(1, 0, 0))));
    EXPECT_TRUE(VecNear(Vec3(1, 2, 1), Matrix4::MultiplyPoint(m, Vec3(1, 0, 0))));
    EXPECT_TRUE(VecNear(Vec3(0, 0, -2), Matrix4::MultiplyVector(m, Vec3(1, 0, 0))));
    EXPECT_TRUE(VecNear(Vec3(1, 0, 0), Matrix4::MultiplyPoint(Matrix4::Inverse(m), Matrix4::MultiplyPoint(m, Vec3(1, 0, 0)))));
    const Mat4 singular = Matrix4::Inverse(Matrix4::TRS(position, rotation, Vec3(0, 1, 1)));
    EXPECT_TRUE(VecNear(Vec3(0.0f), Matrix4::MultiplyPoint(singular, Vec3(5, 5, 5))));
}

}  // namespace
}  // namespace hl
