/*
 * Checks that animation curves give the right value between, on and beyond their keys, and that a
 * clip keeps its keys, curves and events in order. The tests build small clips by hand and compare
 * samples with values that can be worked out on paper. Samples are read by curve index, here 0, so
 * a test that sets the same bone twice relies on the second curve taking the place of the first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/math/Random.h"
#include "tests/support/MathAssertions.h"

namespace hl {
namespace {

float X(const AnimationClip& clip, float time) { return clip.Sample(0, time).x; }

TEST(AnimationClipTest, CurvesInterpolateAsAskedAndHoldOutsideTheirKeys) {
    struct Case {
        Interpolation interpolation;
        float at;
        float x;
    };
    // Keys 0 at t = 0, 10 at t = 1, 10 at t = 2.
    const Case cases[] = {
        {Interpolation::Linear, 0.25f, 2.5f},
        {Interpolation::Step, 0.99f, 0.0f},
        {Interpolation::Step, 1.0f, 10.0f},
        // Smooth: flat at the first key (ease in), Catmull-Rom slope (10 - 0) / 2 = 5 at the middle key.
        {Interpolation::Smooth, 0.5f, 0.5f * 10.0f - 0.125f * 5.0f},
        {Interpolation::Smooth, 1.0f, 10.0f},
        {Interpolation::Linear, -3.0f, 0.0f},
        {Interpolation::Smooth, 9.0f, 10.0f},
    };
    for (const Case& k : cases) {
        AnimationClip clip("C");
        // The third key shapes the slope at the middle one: with it, Smooth at 0.5 gives 5 - 0.625
        // = 4.375 instead of the linear 5.
        clip.Position("Hips", {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}, {2.0f, {10, 0, 0}}}, k.interpolation);
        EXPECT_NEAR(X(clip, k.at), k.x, 1e-5f) << "interpolation " << static_cast<int>(k.interpolation) << " at " << k.at;
    }
}

TEST(AnimationClipTest, KeysAreSortedAndTheLastOfTwoAtOneTimeWins) {
    AnimationClip clip("C");
    clip.Position("Hips", {{1.0f, {10, 0, 0}}, {0.0f, {0, 0, 0}}, {1.0f, {20, 0, 0}}}, Interpolation::Linear);
    EXPECT_EQ(clip.Curves()[0].KeyCount(), 2);
    // Halfway from 0 to 20; had the first key at t = 1 won, this would be 5.
    EXPECT_FLOAT_EQ(X(clip, 0.5f), 10.0f);
    // A second curve for the same bone and property replaces the first.
    clip.Position("Hips", {{0.0f, {7, 0, 0}}});
    EXPECT_EQ(clip.Curves().size(), 1u);
    EXPECT_FLOAT_EQ(X(clip, 0.5f), 7.0f);
}

TEST(AnimationClipTest, RotationsFromEulerKeysTakeTheShortWayBetweenKeys) {
    AnimationClip clip("C");
    // 170 to -170 degrees of yaw is a 20 degree turn through 180, not 340 back through 0.
    clip.Rotation("Hips", {{0.0f, {0, 170, 0}}, {1.0f, {0, -170, 0}}}, Interpolation::Linear);
    const Vec4 mid = clip.Sample(0, 0.5f);
    // Sample gives x, y, z, w, while the Quat constructor takes w first.
    const Quat q(mid.w, mid.x, mid.y, mid.z);
    EXPECT_TRUE(test::RotationNear(q, Quaternion::Euler(0, 180, 0), 0.01f));
    // The plain average of the two keys would have length cos 5 degrees, about 0.996, so this
    // fails unless the result is normalised.
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-5f);

    // Quaternion keys on opposite hemispheres are the same short turn.
    const Quat a = Quaternion::Euler(0, 10, 0);
    const Quat b = Quaternion::Euler(0, 30, 0);
    // Negating all four components leaves the rotation as it was. This curve must also replace the
    // Euler one, or curve 0 would still read 180 degrees.
    clip.RotationQuat("Hips", {{0.0f, a}, {1.0f, Quat(-b.w, -b.x, -b.y, -b.z)}}, Interpolation::Linear);
    const Vec4 between = clip.Sample(0, 0.5f);
    EXPECT_TRUE(test::RotationNear(Quat(between.w, between.x, between.y, between.z), Quaternion::Euler(0, 20, 0), 0.01f));
}

TEST(AnimationClipTest, LengthFollowsKeysAndEventsUnlessSet) {
    AnimationClip clip("C");
    EXPECT_FLOAT_EQ(clip.Length(), 0.0f);
    clip.Position("Hips", {{0.0f, {0, 0, 0}}, {0.8f, {1, 0, 0}}});
    EXPECT_FLOAT_EQ(clip.Length(), 0.8f);
    // 1.2 s lies past the last key at 0.8 s, so from here the event decides the length.
    clip.Event(1.2f, "RightFoot").Event(0.1f, "LeftFoot");
    EXPECT_FLOAT_EQ(clip.Length(), 1.2f);
    EXPECT_EQ(clip.Events()[0].operation, "LeftFoot") << "events are kept in time order";
    clip.SetLength(2.0f);
    EXPECT_FLOAT_EQ(clip.Length(), 2.0f);
}

TEST(AnimationClipTest, ASmoothLoopThatClosesOnItselfHasNoKinkAtTheSeam) {
    AnimationClip clip("Sway", 1.0f, true);
    clip.Position("Hips", {{0.0f, {0, 0, 0}}, {0.25f, {1, 0, 0}}, {0.5f, {0, 0, 0}}, {0.75f, {-1, 0, 0}}, {1.0f, {0, 0, 0}}});
    const float h = 1e-3f;
    const float slopeBefore = (X(clip, 1.0f) - X(clip, 1.0f - h)) / h;
    const float slopeAfter = (X(clip, h) - X(clip, 0.0f)) / h;
    // Two flat ends would match as well, hence the second check. The neighbours across the seam
    // are -1 and 1, half a second apart, which gives a slope of 4.
    EXPECT_NEAR(slopeBefore, slopeAfter, 0.05f);
    EXPECT_GT(slopeAfter, 3.0f) << "the seam takes the slope across it, not a flat stop";
}

TEST(AnimationClipTest, SamplingWithACursorMatchesAFreshSearchWhateverTheOrderOfTimes) {
    AnimationClip clip("C");
    std::vector<Key<Vec3>> keys;
    for (int i = 0; i <= 40; ++i) keys.push_back({0.05f * static_cast<float>(i), Vec3(std::sin(0.7f * static_cast<float>(i)), 0, 0)});
    clip.Position("Hips", keys);
    Random::Generator random(7);
    // One cursor goes through all the times, so a search may start ahead of, behind or far from
    // the key it needs.
    int cursor = 0;
    std::vector<float> times;
    for (int i = 0; i < 200; ++i) times.push_back(0.01f * static_cast<float>(i));        // forward
    for (int i = 200; i > 0; --i) times.push_back(0.01f * static_cast<float>(i));        // backward
    for (int i = 0; i < 200; ++i) times.push_back(random.Range(-0.5f, 2.5f));          // jumps
    for (float t : times) {
        const Vec4 fresh = clip.Sample(0, t);
        // Compared exactly: the cursor may change how the keys are found, but not the value.
        EXPECT_EQ(clip.Sample(0, t, cursor), fresh) << "at " << t;
    }
}

}  // namespace
}  // namespace hl
