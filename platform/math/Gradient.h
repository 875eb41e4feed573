#pragma once

#include <array>
#include <initializer_list>
#include <span>

#include "platform/math/Color.h"

namespace hl {

struct GradientColorKey {
    Color color;  // its alpha is ignored: alpha comes from the alpha keys
    float time = 0.0f;  // 0..1
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1
};

// A colour gradient over 0..1: colour keys blend the rgb channels linearly, alpha keys the alpha
// channel, each held flat before its first and after its last key. Without colour keys the colour is
// white; without alpha keys the alpha is 1. Keys live in fixed arrays, so copying and evaluating never
// allocate.
class Gradient {
public:
    static constexpr int kMaxKeys = 8;

    Gradient() = default;
    // Keys beyond kMaxKeys of either kind are dropped (see SetKeys).
    Gradient(std::initializer_list<GradientColorKey> colorKeys, std::initializer_list<GradientAlphaKey> alphaKeys = {});

    // From one colour to another, alpha keys taken from the two colours.
    [[nodiscard]] static Gradient TwoColor(const Color& from, const Color& to);

    // Replaces all keys. Times are clamped into [0, 1] and the keys sorted by time. At most kMaxKeys of
    // each kind are kept (the first ones given); returns false when some were dropped.
    bool SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys) noexcept;

    [[nodiscard]] Color Evaluate(float time) const noexcept;

    [[nodiscard]] std::span<const GradientColorKey> ColorKeys() const noexcept {
        return {colorKeys_.data(), static_cast<std::size_t>(colorCount_)};
    }
    [[nodiscard]] std::span<const GradientAlphaKey> AlphaKeys() const noexcept {
        return {alphaKeys_.data(), static_cast<std::size_t>(alphaCount_)};
    }

private:
    std::array<GradientColorKey, kMaxKeys> colorKeys_{};
    std::array<GradientAlphaKey, kMaxKeys> alphaKeys_{};
    int colorCount_ = 0;
    int alphaCount_ = 0;
};

}  // namespace hl
