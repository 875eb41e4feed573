#pragma once

#include <initializer_list>
#include <span>
#include <vector>

namespace hl {

// One key of a Curve. Tangents are slopes (value per unit of time) on each side of the key; an
// infinite tangent on either side of a segment makes that segment stepped (it holds the left value).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// The cubic Hermite basis at s, the fraction 0..1 across a segment: the weights of the left value
// (h00), the left slope times the interval (h10), the right value (h01) and the right slope times
// the interval (h11). Curves and animation clips step between their keys with it.
struct HermiteWeights {
    float h00, h10, h01, h11;
};
[[nodiscard]] constexpr HermiteWeights Hermite(float s) noexcept {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return {2.0f * s3 - 3.0f * s2 + 1.0f, s3 - 2.0f * s2 + s, -2.0f * s3 + 3.0f * s2, s3 - s2};
}

// A keyframed float curve: cubic Hermite between neighbouring keys (the left key's out tangent and
// the right key's in tangent, scaled by the interval), held flat at the first and last value outside
// the keys. No keys evaluates to 0; one key is a constant. Keys are kept sorted by time; keys that
// share a time make a jump there (evaluating exactly at that time reads the later key).
class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<Keyframe> keys);
    explicit Curve(std::span<const Keyframe> keys);

    // Straight line through (t0, v0) and (t1, v1), flat outside.
    [[nodiscard]] static Curve Linear(float t0, float v0, float t1, float v1);
    // S-shaped ease from (t0, v0) to (t1, v1): zero tangents at both ends.
    [[nodiscard]] static Curve EaseInOut(float t0, float v0, float t1, float v1);
    // value from t0 to t1 (and everywhere else, being held flat).
    [[nodiscard]] static Curve Constant(float t0, float t1, float value);

    // Allocation-free; safe on the frame path. NaN time reads the first value.
    [[nodiscard]] float Evaluate(float time) const noexcept;

    // Inserts in time order and returns the new key's index, or -1 (curve unchanged) when a key
    // already sits at exactly that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    // Replaces the key at index and re-sorts; returns the key's new index (-1 for a bad index).
    int MoveKey(int index, const Keyframe& key);
    // Returns false for a bad index.
    bool RemoveKey(int index);
    void Clear() noexcept { keys_.clear(); }

    // Number of keys.
    [[nodiscard]] int Length() const noexcept { return static_cast<int>(keys_.size()); }
    [[nodiscard]] bool Empty() const noexcept { return keys_.empty(); }
    // index must be in [0, Length()).
    [[nodiscard]] const Keyframe& Key(int index) const noexcept;
    [[nodiscard]] std::span<const Keyframe> Keys() const noexcept { return keys_; }
    // Time of the first and last key; 0 for an empty curve.
    [[nodiscard]] float StartTime() const noexcept { return keys_.empty() ? 0.0f : keys_.front().time; }
    [[nodiscard]] float EndTime() const noexcept { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    void SortKeys();

    std::vector<Keyframe> keys_;
};

}  // namespace hl
