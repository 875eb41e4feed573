/*
 * Checks the random generator at three levels: the bounds and spread of each kind of draw, the
 * exact ends of the float ranges, and the precise sequence produced by a seed. Each draw advances
 * a state that can be saved and restored, so results depend on the number and order of earlier
 * calls. The free functions share one generator, which a test has to reset after using it. Fixed
 * seeds keep the statistical checks repeatable.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace hl {
namespace {

TEST(RandomTest, IntegerRangesExcludeTheMaximumAndReachTheMinimum) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 10}, {-1, 1}, {5, 7}, {30, 80}, {-1000, -990}, {0, 1}};
    Random::Generator random(2024);
    for (const Case& c : cases) {
        // One counter for each allowed value, max - min in all. The range checks come before the
        // increment, so a bad draw ends the test before it can index outside the vector.
        std::vector<int> counts(static_cast<std::size_t>(c.max - c.min), 0);
        for (int i = 0; i < 20000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++counts[static_cast<std::size_t>(v - c.min)];
        }
        // Every value, the minimum and max - 1 included, turns up at roughly its share.
        const double expected = 20000.0 / static_cast<double>(counts.size());
        for (std::size_t k = 0; k < counts.size(); ++k) {
            // The slack is a tenth of the share plus 5. For {0, 10} each value must turn up 2000
            // times, give or take 205.
            EXPECT_NEAR(counts[k], expected, expected * 0.1 + 5.0) << "value " << c.min + static_cast<int>(k);
        }
    }
}

TEST(RandomTest, EmptyOrReversedIntegerRangeGivesTheMinimum) {
    Random::Generator random(1);
    // Comparing states shows whether a draw was used up. Drawing here would shift every later
    // result of the stream.
    const Random::State before = random.GetState();
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(7, 3), 7);
    EXPECT_EQ(random.GetState(), before);  // and draws nothing
}

TEST(RandomTest, FullIntegerSpanDoesNotOverflow) {
    Random::Generator random(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width is 2^32 - 1, which does not fit in a signed int; it has to be worked out in
        // unsigned or wider arithmetic.
        const int v = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    struct Case {
        float min, max;
    };
    // Unlike the integer version, a reversed float range such as {3, -1} still draws between its
    // two ends, hence the min and max below.
    const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 2.5f}, {0.1f, 0.3f}, {100.0f, 100.0f}, {3.0f, -1.0f}, {0.0f, 100.0f}};
    Random::Generator random(99);
    for (const Case& c : cases) {
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        double sum = 0.0;
        for (int i = 0; i < 20000; ++i) {
            const float v = random.Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // The average must lie near the middle: within about 2 of 50 for {0, 100}. The added 1e-6
        // leaves room for rounding when the range has no width.
        EXPECT_NEAR(sum / 20000.0, (lo + hi) / 2.0, (hi - lo) * 0.02 + 1e-6);
    }
    // Value's ends: 0 and 1 are the draws whose top 24 bits are all clear or all set.
    Random::Generator value(7);
    // Each starts at the opposite end, so the first draw replaces it.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = value.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1.0f - 1e-4f);
}

// A state whose next raw draw is `raw`: the output depends on the second word only, through
// rotl(s1 * 5, 7) * 9, which inverts with the odd multipliers' inverses modulo 2^32.
Random::State StateDrawing(std::uint32_t raw) {
    // The steps are undone in reverse order. The constant is the inverse of 9, since 9 *
    // 0x38E38E39 = 2^33 + 1, which is 1 modulo 2^32.
    const std::uint32_t rotated = raw * 0x38E38E39u;  // / 9
    // Rotating right by 7 undoes the left rotation; 25 is 32 - 7.
    const std::uint32_t unrotated = (rotated >> 7) | (rotated << 25);
    // Likewise 5 * 0xCCCCCCCD = 2^34 + 1. The other words do not affect this draw, and being
    // non-zero they keep the state from being all zero when raw is 0.
    return {0x1234u, unrotated * 0xCCCCCCCDu, 0x5678u, 0x9ABCu};  // / 5
}

TEST(RandomTest, FloatRangeEndsAreExactlyReachable) {
    struct Case {
        float min, max;
    };
    // Exact ends are demanded even where min + (max - min) could round to a neighbouring float. In
    // the last case max - min is 6e38, which overflows to infinity in float. Reversed ranges still
    // map the highest draw to the second argument.
    const Case cases[] = {{0.0f, 1.0f}, {0.1f, 0.3f}, {-2.5f, 7.25f}, {3.0f, -1.0f}, {0.7f, 0.1f}, {0.3f, 0.1f},
                          {-3e38f, 3e38f}};
    for (const Case& c : cases) {
        Random::Generator random;
        random.SetState(StateDrawing(0xFFFFFFFFu));
        EXPECT_EQ(random.Range(c.min, c.max), c.max);
        random.SetState(StateDrawing(0x000000FFu));  // the low 8 bits do not count
        EXPECT_EQ(random.Range(c.min, c.max), c.min);
    }
    Random::Generator random;
    random.SetState(StateDrawing(0xFFFFFF00u));
    EXPECT_EQ(random.Value(), 1.0f);
    random.SetState(StateDrawing(0u));
    EXPECT_EQ(random.Value(), 0.0f);
}

TEST(RandomTest, SameSeedSameSequenceDifferentSeedDifferent) {
    Random::Generator a(42), b(42), c(43);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const int va = a.Range(0, 1000);
        EXPECT_EQ(va, b.Range(0, 1000));
        // Unrelated streams agree on about one draw in a thousand here, so over 90 differences in
        // 100 leaves ample room.
        differences += va != c.Range(0, 1000);
    }
    EXPECT_GT(differences, 90);

    // The shared generator is the same stream, restarted by InitState.
    Random::InitState(42);
    Random::Generator reference(42);
    for (int i = 0; i < 50; ++i) {
        // Mixing two kinds of draw also checks that the shared functions use up the stream at the
        // same rate as a separate generator.
        EXPECT_EQ(Random::Value(), reference.Value());
        EXPECT_EQ(Random::Range(-3, 3), reference.Range(-3, 3));
    }
    const Random::State saved = Random::GetState();
    const float next = Random::Range(0.0f, 10.0f);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0.0f, 10.0f), next);
    // Puts the shared generator back to its default seed, so tests that run later do not depend on
    // this one.
    Random::InitState(Random::kDefaultSeed);
}

TEST(RandomTest, DefaultStreamIsFixed) {
    Random::Generator fresh;
    Random::Generator seeded(Random::kDefaultSeed);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(fresh.NextUInt(), seeded.NextUInt());
}

// The stream is part of every recorded run: these numbers must not change across platforms,
// compilers or refactors. If they do, recorded traces no longer replay.
TEST(RandomTest, StreamIsPinned) {
    Random::Generator random(12345);
    // Braces evaluate their elements from left to right, which fixes the order of the draws.
    // Function arguments would give no such guarantee.
    const std::array<std::uint32_t, 4> raw = {random.NextUInt(), random.NextUInt(), random.NextUInt(), random.NextUInt()};
    // These go on from the same stream, so the pinned values also depend on how many raw draws
    // each call takes.
    const std::array<int, 4> ints = {random.Range(0, 100), random.Range(0, 100), random.Range(-1, 1), random.Range(20, 80)};
    const std::array<float, 2> floats = {random.Value(), random.Range(-5.0f, 5.0f)};
    EXPECT_EQ(raw, (std::array<std::uint32_t, 4>{2314518269u, 2498321016u, 2055377852u, 4042509560u}));
    EXPECT_EQ(ints, (std::array<int, 4>{29, 11, -1, 68}));
    // Hexadecimal floats state the exact bits, so not even a last-digit change goes unnoticed.
    EXPECT_EQ(floats, (std::array<float, 2>{0x1.55eb9p-1f, 0x1.64dfep-1f}));
}

TEST(RandomTest, GeometricDrawsStayInsideTheirShapes) {
    Random::Generator random(11);
    Vec3 sphereMean(0.0f);
    float largestInside = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const Vec3 inside = random.InsideUnitSphere();
        ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
        largestInside = std::max(largestInside, glm::length(inside));
        const Vec2 circle = random.InsideUnitCircle();
        ASSERT_LE(glm::length(circle), 1.0f + 1e-6f);
        const Vec3 on = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        sphereMean += on;
        const Quat q = random.RotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    // Points spread evenly by volume lie beyond 0.95 about 14% of the time, some 700 of the 5000,
    // so missing that shell would mean the draws bunch towards the centre.
    EXPECT_GT(largestInside, 0.95f);
    // The mean of 5000 independent directions is typically about 0.014 long, well under the limit.
    EXPECT_LT(glm::length(sphereMean / 5000.0f), 0.05f);  // no preferred direction
}

TEST(RandomTest, UniformRotationsHaveNoPreferredAxis) {
    Random::Generator random(8);
    Vec3 forwardMean(0.0f);
    double cosineSum = 0.0;
    for (int i = 0; i < 5000; ++i) {
        const Quat q = random.RotationUniform();
        const Vec3 f = q * Vec3(0, 0, 1);
        forwardMean += f;
        // The z component is the cosine of the angle between the turned forward and the original,
        // and it averages 0 for uniform rotations. Picking a random axis and a uniform angle
        // instead would average about 1/3, as small turns are then too common.
        cosineSum += f.z;
    }
    EXPECT_LT(glm::length(forwardMean / 5000.0f), 0.05f);
    EXPECT_NEAR(cosineSum / 5000.0, 0.0, 0.03);
}

}  // namespace
}  // namespace hl
