/*
 * Stores colour and alpha keys in two separate sorted arrays and samples each on its own to build
 * a Color. SetKeys fills both arrays through CopySortedKeys, and the constructor and TwoColor go
 * through it too, so Sample can count on ordered times within 0..1. Evaluate calls Sample once per
 * kind, and only when that kind has keys.
 */
#include "platform/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

// Copies up to kMaxKeys keys, clamps their times and sorts them (stable, so equal times keep the
// order given). Returns the number kept.
template <typename Key, std::size_t N>
int CopySortedKeys(std::span<const Key> source, std::array<Key, N>& target) noexcept {
    const std::size_t count = std::min(source.size(), N);
    for (std::size_t i = 0; i < count; ++i) {
        target[i] = source[i];
        // NaN reads 0, like any time below the range.
        target[i].time = target[i].time > 0.0f ? std::min(target[i].time, 1.0f) : 0.0f;
    }
    // Sorts only the filled part; the slots after it hold default or earlier keys that would
    // otherwise mix with the new ones.
    std::stable_sort(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    return static_cast<int>(count);
}

// Index i of the segment [keys[i], keys[i + 1]] that holds time, with keys[0].time < time <
// keys[count - 1].time; the last key at or before time.
template <typename Key>
int SegmentOf(const Key* keys, int count, float time) noexcept {
    // Stopping at the second-to-last key keeps keys[i + 1] in range. With times 0, 0.5, 1 and time
    // 0.5, i ends at 1, so the later segment is used.
    int i = 0;
    while (i + 2 < count && keys[i + 1].time <= time) ++i;
    return i;
}

// Needs count of at least 1, since the first and last keys are read unconditionally. read picks
// the blended part out of a key, and Value must support +, - and scaling by a float.
template <typename Key, typename Value, typename Read>
Value Sample(const Key* keys, int count, float time, Read read) noexcept {
    if (!(time > keys[0].time)) return read(keys[0]);  // also NaN
    if (time >= keys[count - 1].time) return read(keys[count - 1]);
    const int i = SegmentOf(keys, count, time);
    const Key& k0 = keys[i];
    const Key& k1 = keys[i + 1];
    const float interval = k1.time - k0.time;
    if (!(interval > 0.0f)) return read(k1);
    // Between keys at 0.25 and 0.75, time 0.5 gives s = 0.5, so an alpha going from 1 to 0 reads
    // 0.5.
    const float s = (time - k0.time) / interval;
    return read(k0) + (read(k1) - read(k0)) * s;
}

}  // namespace

Gradient::Gradient(std::initializer_list<GradientColorKey> colorKeys, std::initializer_list<GradientAlphaKey> alphaKeys) {
    (void)SetKeys(std::span<const GradientColorKey>(colorKeys.begin(), colorKeys.size()),
                  std::span<const GradientAlphaKey>(alphaKeys.begin(), alphaKeys.size()));
}

Gradient Gradient::TwoColor(const Color& from, const Color& to) {
    // The alphas are passed again as alpha keys because Evaluate does not read the alpha inside a
    // colour key.
    return Gradient{{{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}}};
}

bool Gradient::SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys) noexcept {
    // Surplus keys are cut before sorting, so a ninth key is lost even if its time is the
    // earliest.
    colorCount_ = CopySortedKeys(colorKeys, colorKeys_);
    alphaCount_ = CopySortedKeys(alphaKeys, alphaKeys_);
    return colorKeys.size() <= kMaxKeys && alphaKeys.size() <= kMaxKeys;
}

Color Gradient::Evaluate(float time) const noexcept {
    // Carries just the operators Sample needs, so the three channels blend in one pass and share
    // one segment search.
    struct Rgb {
        float r, g, b;
        Rgb operator+(const Rgb& o) const noexcept { return {r + o.r, g + o.g, b + o.b}; }
        Rgb operator-(const Rgb& o) const noexcept { return {r - o.r, g - o.g, b - o.b}; }
        Rgb operator*(float s) const noexcept { return {r * s, g * s, b * s}; }
    };
    Rgb rgb{1.0f, 1.0f, 1.0f};
    if (colorCount_ > 0) {
        rgb = Sample<GradientColorKey, Rgb>(colorKeys_.data(), colorCount_, time, [](const GradientColorKey& k) {
            return Rgb{k.color.r, k.color.g, k.color.b};
        });
    }
    float alpha = 1.0f;
    if (alphaCount_ > 0) {
        alpha = Sample<GradientAlphaKey, float>(alphaKeys_.data(), alphaCount_, time,
                                                        [](const GradientAlphaKey& k) { return k.alpha; });
    }
    return Color{rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace hl
