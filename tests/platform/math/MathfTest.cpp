/*
 * Pins down the numeric contract of the scalar, angle, smoothing and vector helpers, largely
 * through inputs paired with results worked out by hand. The smoothing tests run many frames
 * instead, feeding each position back into the next call and checking every step. The velocity
 * belongs to the caller: SmoothDamp reads and updates it by reference, so one variable has to be
 * carried through a whole run. Edge inputs such as zero lengths, NaN, spent times and zero vectors
 * have defined results here, which callers may rely on.
 */
#include "platform/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "tests/support/MathAssertions.h"

namespace hl {
namespace {

constexpr float kTol = 1e-5f;

using test::VecNear;

// --- scalars ---

TEST(MathfTest, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so reading the sign bit alone would give the wrong
    // answer here.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.5f), 1.0f);
    // There is no dead zone around zero: even a tiny negative value gives -1.
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(MathfTest, RepeatAndPingPongWrapNegativesFromTheTop) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // With length 3, t = -1 repeats to 2, counted down from the top, while ping-pong mirrors it to
    // 1. At t = 3 Repeat is already back at 0 but PingPong is at its peak of 3. A zero or negative
    // length gives 0 for both.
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
    // From 350 to 10 the short way is +20, so the halfway point is 360: the blend starts at a and
    // is not wrapped back into one turn. From 0 to 190 it is -170, giving -85. An exact half turn
    // counts as +180.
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
    // A step longer than the remaining 20 degrees gives the target as it was passed in, 10, and
    // not the equivalent 370 that LerpAngle gives above.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f, 1e-4f);
}

TEST(MathfTest, InterpolationClampsWhereItShould) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // A reversed range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    // An empty range would divide by zero, so 0 is expected.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 0.5f), 15.0f);
    // The smooth curve is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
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
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    const Case cases[] = {
        {2.5f, 2, 3, 2}, {3.5f, 3, 4, 4}, {-2.5f, -3, -2, -2}, {-2.6f, -3, -2, -3}, {0.49f, 0, 1, 0}, {-0.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round);
    }
    // Converting NaN or an out-of-range float to int is undefined in C++, so the helper has to
    // catch both first. NaN becomes 0 and large values stop at the int limit.
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::FloorToInt(1e20f), std::numeric_limits<int>::max());
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // A gap of about 0.05 passes at 100000, although a gap of 0.001 fails at 1: the tolerance
    // grows with the values compared.
    EXPECT_TRUE(Mathf::Approximately(100000.0f, 100000.05f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-4f));
}

// --- critically damped smoothing ---

struct DampCase {
    // Also used as the GoogleTest name of the case, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    float start, target, smoothTime, maxSpeed, dt;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DampCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const DampCase& c, std::ostream* os) {
    *os << c.name << ": " << c.start << " to " << c.target << ", smooth time " << c.smoothTime
        << " s, at most " << c.maxSpeed << " a second, frames of " << c.dt << " s";
}

class MathfSmoothDampTest : public ::testing::TestWithParam<DampCase> {};

TEST_P(MathfSmoothDampTest, ConvergesWithoutOvershootAndWithinMaximumSpeed) {
    const DampCase c = GetParam();
    float x = c.start;
    float velocity = 0.0f;
    // Either 1 or -1, so the same inequalities serve rising and falling cases. Going from 5 to
    // -100 it is -1, and at x = 0 the overshoot check reads (0 + 100) * -1 = -100, still short of
    // the target.
    const float direction = Mathf::Sign(c.target - c.start);
    // Enough frames for the slowest cases. The spent smooth time moves at most 100 * 1e-4 = 0.01 a
    // step, so its distance of 1 takes at least 100 frames.
    for (int frame = 0; frame < 5000; ++frame) {
        const float previous = x;
        x = Mathf::SmoothDamp(x, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt);
        ASSERT_TRUE(std::isfinite(x));
        // Never past the target, never backwards.
        ASSERT_LE((x - c.target) * direction, 0.0f) << "frame " << frame;
        ASSERT_GE((x - previous) * direction, 0.0f) << "frame " << frame;
        // The small factor allows for float rounding. With an infinite maximum the check holds for
        // any finite step.
        ASSERT_LE(std::fabs(x - previous) / c.dt, c.maxSpeed * 1.0001f) << "frame " << frame;
    }
    // The tolerance grows with the distance travelled, 0.105 for the 105 units of the long way
    // down, but does not drop below 0.001.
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
        // The scalar run covers the same 5 units with the same settings, so scaling the unit
        // direction by it gives the expected position for each frame.
        along = Mathf::SmoothDamp(along, 5.0f, alongVelocity, 0.5f, 2.0f, dt);
        ASSERT_TRUE(VecNear(Vec3(0.6f, 0.0f, 0.8f) * along, position, 1e-3f)) << "frame " << frame;
        // The limit applies to the length of the step. Limiting x and z separately to 2 could let
        // the combined speed reach about 2.83.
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
    // The first case would travel 100 / 60 = 1.67 in one step with only 1 to go, and the last
    // would reach 0.9 + 5 * 0.1 = 1.4, past its target of 1.
    const Case cases[] = {{0.0f, 1.0f, 100.0f, 0.3f, 1.0f / 60.0f},
                          {0.0f, -1.0f, -100.0f, 0.3f, 1.0f / 60.0f},
                          {0.9f, 1.0f, 5.0f, 1.0f, 0.1f}};
    for (const Case& c : cases) {
        float velocity = c.velocity;
        // Exact equality is intended: the step must land on the target itself, and the velocity
        // must be cleared so that the next frame does not carry on past it.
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
    // A frame of zero length changes neither the position nor the velocity. Working out a speed as
    // distance over dt would divide by zero here.
    EXPECT_EQ(Mathf::SmoothDamp(2.0f, 10.0f, velocity, 0.3f, 100.0f, 0.0f), 2.0f);
    EXPECT_EQ(velocity, 1.5f);
    // A smooth time that has run out (the bird's shrinking flight time) still gives finite values.
    velocity = 0.0f;
    const float x = Mathf::SmoothDamp(0.0f, 1.0f, velocity, -0.01f, -100.0f, 1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_TRUE(std::isfinite(velocity));
    Vec3 v(0.0f);
    // Already at the target and at rest, the offset has no direction, so normalising it without a
    // check would give NaN.
    EXPECT_TRUE(VecNear(Vec3(0.0f), Mathf::SmoothDamp(Vec3(0.0f), Vec3(0.0f), v, 0.2f, 1.0f, 1.0f / 60.0f)));
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWay) {
    float angle = 350.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 300; ++i) {
        const float previous = angle;
        // Fed back unwrapped, the angle climbs from 350 towards 370, which is why the final check
        // goes through DeltaAngle instead of comparing with 10.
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
    // The axis decides the sign only. For (1, 5, 1) the size is the true 3D angle, about 78.9
    // degrees, and not the 45 seen from above. Straight back has no side and counts as +180.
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
    // The cosine of 1e-4 rounds to exactly 1 in float, so an arc cosine of the dot product would
    // give 0 instead of about 0.0057 degrees.
    EXPECT_NEAR(Mathf::Angle(forward, Vec3(std::sin(1e-4f), 0, std::cos(1e-4f))), 1e-4f * Mathf::kRad2Deg, 1e-6f);
}

TEST(MathfTest, VectorHelpers) {
    // The normal has length 3 on purpose: the result must not depend on its length.
    EXPECT_TRUE(VecNear(Vec3(1, 0, 2), Mathf::ProjectOnPlane(Vec3(1, 5, 2), Vec3(0, 3, 0))));
    // A zero normal defines no plane, so the vector comes back unchanged.
    EXPECT_TRUE(VecNear(Vec3(1, 5, 2), Mathf::ProjectOnPlane(Vec3(1, 5, 2), Vec3(0.0f))));
    EXPECT_TRUE(VecNear(Vec3(0, 5, 0), Mathf::Project(Vec3(1, 5, 2), Vec3(0, 3, 0))));
    EXPECT_TRUE(VecNear(Vec3(0, 0, 2), Mathf::ClampMagnitude(Vec3(0, 0, 7), 2.0f)));
    EXPECT_TRUE(VecNear(Vec3(0, 1, 0), Mathf::ClampMagnitude(Vec3(0, 1, 0), 2.0f)));
    // Zero has no direction; the result stays zero instead of turning into NaN.
    EXPECT_TRUE(VecNear(Vec3(0.0f), Mathf::Normalize(Vec3(0.0f))));
    EXPECT_TRUE(VecNear(Vec3(0, 0, 1), Mathf::Normalize(Vec3(0, 0, 4))));
    EXPECT_EQ(Mathf::Distance(Vec3(1, 2, 3), Vec3(1, 2, 8)), 5.0f);
    EXPECT_TRUE(VecNear(Vec3(0, 0, 1), Mathf::MoveTowards(Vec3(0.0f), Vec3(0, 0, 10), 1.0f)));
    EXPECT_TRUE(VecNear(Vec3(0, 0, 10), Mathf::MoveTowards(Vec3(0.0f), Vec3(0, 0, 10), 11.0f)));
    EXPECT_TRUE(VecNear(Vec3(2, 0, 0), Mathf::Lerp(Vec3(0.0f), Vec3(2, 0, 0), 4.0f)));
    EXPECT_TRUE(VecNear(Vec3(8, 0, 0), Mathf::LerpUnclamped(Vec3(0.0f), Vec3(2, 0, 0), 4.0f)));
}

}  // namespace
}  // namespace hl
