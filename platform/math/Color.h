/*
 * Holds a colour as four floats and does its arithmetic channel by channel, alpha included. Packed
 * values pass through FromRgba32 to FromBytes, which scales bytes to 0..1, while Lerp limits its
 * factor and leaves the blend to LerpUnclamped. The operators do not clamp their results, so sums,
 * differences and products can leave 0..1 and stay there.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/Math.h"

namespace hl {

// A linear RGBA colour, each channel nominally 0..1 (values outside are kept, not clamped). An
// aggregate: Color{r, g, b} is opaque because alpha defaults to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Declared without values because Color is still incomplete inside its own body; the constexpr
    // definitions follow the class.
    static const Color kWhite;
    static const Color kBlack;
    static const Color kRed;
    static const Color kGreen;
    static const Color kBlue;
    static const Color kYellow;
    static const Color kCyan;
    static const Color kMagenta;
    static const Color kGray;  // 0.5 grey
    static const Color kClear;  // transparent black

    // From 0..255 channels.
    [[nodiscard]] static constexpr Color FromBytes(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                                                   std::uint8_t a8 = 255) noexcept {
        return Color{r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    // From 0xRRGGBBAA.
    [[nodiscard]] static constexpr Color FromRgba32(std::uint32_t rgba) noexcept {
        // Each cast keeps only the low 8 bits, so the shifts need no masks: 0x336699FF splits into
        // 0x33, 0x66, 0x99 and 0xFF, giving 0.2, 0.4, 0.6 and 1.
        return FromBytes(static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                         static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba));
    }
    // Parses "RRGGBB" or "RRGGBBAA", with or without a leading '#'; nullopt for anything else.
    [[nodiscard]] static std::optional<Color> FromHex(std::string_view text) noexcept;
    [[nodiscard]] static constexpr Color FromVec4(const Vec4& v) noexcept { return Color{v.x, v.y, v.z, v.w}; }

    // Channel-wise blend; t clamped to [0, 1].
    [[nodiscard]] static constexpr Color Lerp(const Color& from, const Color& to, float t) noexcept {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    // A t outside 0..1 extrapolates: a channel going from 0.2 to 0.6 reaches 1.0 at t = 2.
    [[nodiscard]] static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) noexcept {
        return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                     from.a + (to.a - from.a) * t};
    }

    [[nodiscard]] constexpr Vec4 ToVec4() const noexcept { return Vec4(r, g, b, a); }
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const noexcept { return Color{r, g, b, alpha}; }
    // Rec. 601 luma of the colour, ignoring alpha.
    [[nodiscard]] constexpr float Grayscale() const noexcept { return 0.299f * r + 0.587f * g + 0.114f * b; }

    friend constexpr Color operator*(const Color& x, const Color& y) noexcept {
        return Color{x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Alpha is scaled along with the rgb channels; apply WithAlpha to the result to dim a colour
    // and keep its opacity.
    friend constexpr Color operator*(const Color& c, float s) noexcept { return Color{c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(float s, const Color& c) noexcept { return c * s; }
    friend constexpr Color operator+(const Color& x, const Color& y) noexcept {
        return Color{x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) noexcept {
        return Color{x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Compares the four floats exactly, so colours that differ only by rounding are unequal, and a
    // NaN channel makes a colour unequal even to itself.
    friend constexpr bool operator==(const Color&, const Color&) noexcept = default;
};

// Being inline, these definitions can sit in a header that several source files include.
inline constexpr Color Color::kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::kBlue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::kYellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::kCyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::kGray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::kClear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace hl
