/*
 * Checks that a gradient blends its colour keys and its alpha keys as two separate tracks, holds
 * the end values beyond the outer keys, and sorts, clamps or cuts down the keys it is given. The
 * tests evaluate gradients at chosen times and compare the results with colours worked out by
 * hand. The last one counts heap allocations while a gradient is copied and evaluated.
 */
#include "platform/math/Gradient.h"

#include <gtest/gtest.h>

#include <span>
#include <type_traits>
#include <vector>

#include "platform/math/Color.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathAssertions.h"

namespace hl {
namespace {

using test::ColorNear;

TEST(GradientTest, BlendsColourAndAlphaKeysLinearlyAndHoldsOutside) {
    const Gradient gradient{{{Color::kRed, 0.2f}, {Color::kBlue, 0.6f}, {Color::kWhite, 1.0f}},
                            {{0.0f, 0.0f}, {1.0f, 0.5f}}};
    struct Case {
        float t;
        Color expected;
    };
    // The two tracks have their own key times. At t = 0.4 the colour is halfway from red at 0.2 to
    // blue at 0.6, while alpha is 0.4 / 0.5 = 0.8.
    const Case cases[] = {
        {-1.0f, {1, 0, 0, 0}},      {0.0f, {1, 0, 0, 0}},        {0.2f, {1, 0, 0, 0.4f}},
        {0.4f, {0.5f, 0, 0.5f, 0.8f}}, {0.6f, {0, 0, 1, 1}},     {0.8f, {0.5f, 0.5f, 1, 1}},
        {1.0f, {1, 1, 1, 1}},       {3.0f, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(ColorNear(c.expected, gradient.Evaluate(c.t))) << "t=" << c.t;
}

TEST(GradientTest, DefaultsAndKeyHandling) {
    EXPECT_TRUE(ColorNear(Color::kWhite, Gradient{}.Evaluate(0.3f)));
    // Colour keys' own alpha is ignored; without alpha keys the gradient is opaque.
    EXPECT_TRUE(ColorNear(Color{0, 1, 0, 1}, Gradient{{{Color{0, 1, 0, 0.2f}, 0.5f}}}.Evaluate(0.9f)));
    // Unsorted keys are sorted; times are clamped into [0, 1].
    const Gradient unsorted{{{Color::kBlack, 1.0f}, {Color::kWhite, -3.0f}}};
    EXPECT_TRUE(ColorNear(Color::kGray, unsorted.Evaluate(0.5f)));
    EXPECT_EQ(unsorted.ColorKeys()[0].time, 0.0f);
    EXPECT_TRUE(ColorNear(Color{0.25f, 0.75f, 0, 0.75f},
                          Gradient::TwoColor(Color::kRed.WithAlpha(0.0f), Color::kGreen).Evaluate(0.75f)));

    std::vector<GradientColorKey> many;
    for (int i = 0; i < 10; ++i) many.push_back({Color{i / 10.0f, 0, 0}, i / 9.0f});
    Gradient clipped;
    EXPECT_FALSE(clipped.SetKeys(many, {}));
    EXPECT_EQ(clipped.ColorKeys().size(), static_cast<std::size_t>(Gradient::kMaxKeys));
    // The last kept key is i = 7, red 0.7 at time 7/9, so t = 1 holds 0.7 and does not reach the
    // dropped 0.9.
    EXPECT_TRUE(ColorNear(Color{0.7f, 0, 0, 1}, clipped.Evaluate(1.0f)));  // the first eight keys are kept
    EXPECT_TRUE(clipped.SetKeys(std::span(many).first(8), {}));
}

TEST(GradientTest, CopiesAndEvaluatesWithoutTheHeap) {
    static_assert(std::is_trivially_copyable_v<Gradient>);
    const Gradient source{{{Color::kRed, 0.0f}, {Color::kBlue, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}};
    // Starts after source is built, so the count covers just the copy and the evaluation.
    const test::AllocationCounter counter;
    const Gradient copy = source;
    const Color c = copy.Evaluate(0.5f);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(ColorNear(Color{0.5f, 0, 0.5f, 0.5f}, c));
}

}  // namespace
}  // namespace hl
