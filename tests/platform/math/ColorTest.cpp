/*
 * Checks colour parsing from hex text and packed bytes, then blending, multiplication and
 * conversion to vectors. Results that involve rounding are compared with a tolerance, the others
 * exactly.
 */
#include "platform/math/Color.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/MathAssertions.h"

namespace hl {
namespace {

constexpr float kTol = 1e-5f;

using test::ColorNear;

TEST(ColorTest, ParsesHexAndBytes) {
    struct Case {
        const char* text;
        // An empty value means FromHex must refuse the text.
        std::optional<Color> expected;
    };
    // Each pair of digits is divided by 255, so 80 becomes 128/255. Six digits give alpha 1, and
    // eight take alpha from the last pair, where 40 is 64/255. One leading # is optional; a
    // trailing space is refused.
    const Case cases[] = {
        {"#FF8000", Color{1.0f, 128 / 255.0f, 0.0f, 1.0f}},
        {"ff800040", Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}},
        {"#000000FF", Color::kBlack},
        {"", std::nullopt},
        {"#FF80", std::nullopt},
        {"#GG8000", std::nullopt},
        {"##FF8000", std::nullopt},
        {"#FF8000 ", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Color> parsed = Color::FromHex(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_TRUE(ColorNear(*c.expected, *parsed)) << c.text;
        }
    }
    EXPECT_EQ(Color::FromBytes(255, 0, 255), Color::kMagenta);
    // The highest byte is red and the lowest alpha: 00, FF, FF, 00 is cyan with alpha 0.
    EXPECT_EQ(Color::FromRgba32(0x00FFFF00u), Color::kCyan.WithAlpha(0.0f));
}

TEST(ColorTest, BlendsAndMultipliesChannelWise) {
    EXPECT_TRUE(ColorNear(Color{0.5f, 0.5f, 0.5f, 0.5f}, Color::Lerp(Color::kClear, Color::kWhite, 0.5f)));
    EXPECT_EQ(Color::Lerp(Color::kClear, Color::kWhite, 4.0f), Color::kWhite);
    EXPECT_EQ(Color::Lerp(Color::kClear, Color::kWhite, -4.0f), Color::kClear);
    EXPECT_TRUE(ColorNear(Color{2, 2, 2, 2}, Color::LerpUnclamped(Color::kClear, Color::kWhite, 2.0f)));
    EXPECT_EQ(Color::kYellow * Color::kCyan, Color::kGreen);
    EXPECT_EQ(Color::kWhite * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // Alpha is 1 when only three channels are given.
    EXPECT_EQ((Color{1, 2, 3}.ToVec4()), Vec4(1, 2, 3, 1));
    EXPECT_EQ(Color::FromVec4(Vec4(0.1f, 0.2f, 0.3f, 0.4f)), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_NEAR(Color::kWhite.Grayscale(), 1.0f, kTol);
}

}  // namespace
}  // namespace hl
