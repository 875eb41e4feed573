/*
 * Builds, edits and samples a keyframed curve. Evaluation and key insertion find their place by
 * binary search, so the key list must stay in time order: the constructors sort it, while later
 * edits insert at the searched position or erase, which keeps the order without sorting again.
 */
#include "platform/math/Curve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace hl {

Curve::Curve(std::initializer_list<Keyframe> keys) : keys_(keys) { SortKeys(); }

Curve::Curve(std::span<const Keyframe> keys) : keys_(keys.begin(), keys.end()) { SortKeys(); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope falls back to 0 and the two keys form a jump.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}}; }

Curve Curve::Constant(float t0, float t1, float value) {
    return Curve{{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}};
}

float Curve::Evaluate(float time) const noexcept {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (!(time > first.time)) return first.value;  // also NaN
    if (time >= last.time) return last.value;

    // First key strictly after time; first.time < time < last.time puts it in [1, size - 1].
    const auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& k1 = *after;
    const Keyframe& k0 = *(after - 1);

    const float interval = k1.time - k0.time;
    if (!(interval > 0.0f)) return k1.value;
    // Must come before the weighted sum, where an infinite tangent times a zero weight would give
    // NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    // Tangents are per unit of time but the fraction runs 0..1, hence the factor interval.
    // Linear(0, 0, 2, 4) at 0.5: fraction 0.25, 0.5625 + 0.625 - 0.1875 = 1.
    const HermiteWeights h = Hermite((time - k0.time) / interval);
    return h.h00 * k0.value + h.h10 * k0.outTangent * interval + h.h01 * k1.value + h.h11 * k1.inTangent * interval;
}

int Curve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    // The search stops at the first key not earlier than the new one, so this single comparison
    // finds any duplicate time.
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int Curve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length()) return -1;
    // Erased before searching, so the returned index counts the remaining keys: with times 0, 1,
    // 2, moving key 0 to 1.5 returns 1.
    keys_.erase(keys_.begin() + index);
    // Placed after any key at the same time, so a move never fails.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

bool Curve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

const Keyframe& Curve::Key(int index) const noexcept {
    assert(index >= 0 && index < Length() && "Curve::Key: index out of range");
    return keys_[static_cast<std::size_t>(index)];
}

void Curve::SortKeys() {
    // Stable, because the given order of keys sharing a time decides which value lies on each side
    // of the jump.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

}  // namespace hl
