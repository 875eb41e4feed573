/*
 * Builds curves from keyframes and checks their value between, at and outside the keys, how
 * tangents shape each segment, and how edits keep the keys in time order. A keyframe lists time,
 * value, in tangent and out tangent. A segment uses the out tangent of its left key and the in
 * tangent of its right key. Outside the keys the nearest end value holds.
 */
#include "platform/math/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace hl {
namespace {

constexpr float kTol = 1e-5f;

TEST(CurveTest, EmptyIsZeroAndOneKeyIsConstant) {
    const Curve empty;
    // The steep tangents must have no effect, since a single key has no segment to shape.
    const Curve single{{0.5f, 3.0f, 10.0f, -10.0f}};
    for (const float t : {-100.0f, 0.0f, 0.5f, 1.0f, 100.0f}) {
        EXPECT_EQ(empty.Evaluate(t), 0.0f);
        EXPECT_EQ(single.Evaluate(t), 3.0f);
    }
}

TEST(CurveTest, EvaluatesBetweenAtAndOutsideTheKeys) {
    struct Case {
        const char* name;
        Curve curve;
        std::vector<std::pair<float, float>> samples;  // time, expected value
    };
    // The ease values follow 3s² - 2s³, where s is the position within the interval. At s = 0.25
    // that is 0.1875 - 0.03125 = 0.15625. In the offset case t = 2.5 also gives s = 0.25, so the
    // value is 10 - 4 * 0.15625 = 9.375.
    const Case cases[] = {
        {"linear 0..2 -> 0..4", Curve::Linear(0.0f, 0.0f, 2.0f, 4.0f),
         {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {1.9f, 3.8f}, {2.0f, 4.0f}, {3.0f, 4.0f}}},
        {"ease in-out is a smooth step", Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f),
         {{0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.0f, 1.0f}, {7.0f, 1.0f}}},
        {"ease over an offset interval", Curve::EaseInOut(2.0f, 10.0f, 4.0f, 6.0f),
         {{1.0f, 10.0f}, {2.5f, 10.0f - 4.0f * 0.15625f}, {3.0f, 8.0f}, {4.0f, 6.0f}, {9.0f, 6.0f}}},
        {"constant", Curve::Constant(0.0f, 1.0f, 0.7f), {{-1.0f, 0.7f}, {0.3f, 0.7f}, {2.0f, 0.7f}}},
        {"three keys hit each key exactly",
         Curve{{0.0f, 1.0f, 0.0f, 2.0f}, {0.5f, -1.0f, 4.0f, -3.0f}, {2.0f, 5.0f, 1.0f, 0.0f}},
         {{0.0f, 1.0f}, {0.5f, -1.0f}, {2.0f, 5.0f}, {-0.1f, 1.0f}, {2.1f, 5.0f}}},
    };
    for (const Case& c : cases) {
        for (const auto& [t, expected] : c.samples) {
            EXPECT_NEAR(c.curve.Evaluate(t), expected, kTol) << c.name << " at t=" << t;
        }
    }
}

TEST(CurveTest, UsesTheLeftOutTangentAndRightInTangentScaledByTheInterval) {
    // Flat values, so only tangents shape the segment. Hermite basis at s = 0.5: h10 = 1/8, h11 = -1/8.
    const Curve leftOut{{0.0f, 0.0f, 100.0f, 1.0f}, {2.0f, 0.0f, 0.0f, 100.0f}};
    // Gives 0.25. The tangents of 100 sit on the outer sides of the keys, so a mixed-up side would
    // give a far larger result.
    EXPECT_NEAR(leftOut.Evaluate(1.0f), 0.125f * 1.0f * 2.0f, kTol);
    const Curve rightIn{{0.0f, 0.0f, 100.0f, 0.0f}, {2.0f, 0.0f, 1.0f, 100.0f}};
    EXPECT_NEAR(rightIn.Evaluate(1.0f), -0.125f * 1.0f * 2.0f, kTol);
    // A tangent equal to the chord's slope keeps a two-key curve straight.
    const Curve straight{{1.0f, 2.0f, 0.0f, 3.0f}, {3.0f, 8.0f, 3.0f, 0.0f}};
    // The slope is (8 - 2) / (3 - 1) = 3, so t = 2 gives 5.
    for (const float t : {1.25f, 1.5f, 2.0f, 2.9f}) EXPECT_NEAR(straight.Evaluate(t), 2.0f + 3.0f * (t - 1.0f), 1e-4f);
    // Slope at a key follows its tangent: a short step after the key rises by about tangent * step.
    const Curve steep{{0.0f, 0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    EXPECT_NEAR(steep.Evaluate(1e-3f) / 1e-3f, 5.0f, 0.05f);
}

TEST(CurveTest, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // One infinite tangent on either side of a segment makes it a step. The first segment gets it
    // from its left key, the second from its right key.
    const Curve stepped{{0.0f, 1.0f, 0.0f, inf}, {1.0f, 2.0f, 0.0f, 0.0f}, {2.0f, 3.0f, inf, 0.0f}, {3.0f, 4.0f}};
    EXPECT_EQ(stepped.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(0.999f), 1.0f);
    // The step ends exactly at the next key, which already gives its own value.
    EXPECT_EQ(stepped.Evaluate(1.0f), 2.0f);
    EXPECT_EQ(stepped.Evaluate(1.5f), 2.0f);  // right key's in tangent is infinite
    // The infinite in tangent of the key at t = 2 belongs to the segment before it, so this one is
    // smooth again.
    EXPECT_NEAR(stepped.Evaluate(2.5f), 3.5f, 0.2f);
}

TEST(CurveTest, KeepsKeysSortedThroughEdits) {
    Curve curve{{2.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}};
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Key(0).time, 0.0f);
    EXPECT_EQ(curve.Key(2).value, 20.0f);
    EXPECT_EQ(curve.StartTime(), 0.0f);
    EXPECT_EQ(curve.EndTime(), 2.0f);

    // The result is the index of the new key after sorting: 0, 1, 1.5, 2 puts it at 2.
    EXPECT_EQ(curve.AddKey(1.5f, 15.0f), 2);
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);  // a key already sits at t = 1
    EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_EQ(curve.AddKey(-1.0f, -10.0f), 0);
    EXPECT_EQ(curve.Length(), 5);
    EXPECT_EQ(curve.Evaluate(-5.0f), -10.0f);

    // A moved key is sorted in again and its new index returned. Moving the first of five keys to
    // time 5 makes it the last, index 4, and shifts the others down by one.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{5.0f, 50.0f}), 4);
    EXPECT_EQ(curve.Evaluate(9.0f), 50.0f);
    EXPECT_EQ(curve.Evaluate(-5.0f), 0.0f);
    EXPECT_TRUE(curve.RemoveKey(4));
    // Four keys are left, so index 4 is now out of range and the call reports false.
    EXPECT_FALSE(curve.RemoveKey(4));
    EXPECT_EQ(curve.MoveKey(-1, Keyframe{}), -1);
    EXPECT_EQ(curve.Evaluate(9.0f), 20.0f);
    for (int i = 1; i < curve.Length(); ++i) EXPECT_LT(curve.Key(i - 1).time, curve.Key(i).time);
}

// A key list may repeat a time, though AddKey refuses to. At the shared time the later key wins,
// so t = 1 gives 5 and not 0.
TEST(CurveTest, KeysAtTheSameTimeMakeAJump) {
    const Curve jump{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}};
    EXPECT_EQ(jump.Evaluate(0.99f), 0.0f);
    EXPECT_EQ(jump.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(jump.Evaluate(1.5f), 5.0f);
}

TEST(CurveTest, EvaluationDoesNotAllocateAndSurvivesNaN) {
    const Curve curve{{0.0f, 0.0f}, {0.3f, 1.0f, 2.0f, 2.0f}, {0.6f, 0.5f}, {1.0f, 1.0f}};
    float sum = 0.0f;
    {
        // Counts only within this block, after the curve has allocated its keys.
        const test::AllocationCounter counter;
        for (int i = 0; i <= 100; ++i) sum += curve.Evaluate(static_cast<float>(i) / 100.0f);
        EXPECT_EQ(counter.Count(), 0u);
    }
    EXPECT_TRUE(std::isfinite(sum));
    // Every ordered comparison with NaN is false, so a search by time can't place it; the result
    // must still be a plain number.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

}  // namespace
}  // namespace hl
