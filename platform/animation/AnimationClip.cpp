/*
 * Stores keyframes as sorted per-bone curves of four-float values and evaluates them at a given
 * time. Each keyed setter sorts its keys, gets an emptied curve from AddCurve, fills it and hands
 * it to FinishCurve, which ends in Refresh. Refresh derives the content length first and then the
 * slopes of all curves, since whether a loop closes depends on the clip's length. Sample reads
 * those slopes as they stand, so any change to keys, events, length or loop flag has to pass
 * through Refresh before it.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include "platform/math/Curve.h"

namespace hl {

namespace {

Vec4 FromQuat(const Quat& q) noexcept { return Vec4(q.x, q.y, q.z, q.w); }

// Lengths at or below 1e-12, as when opposite quaternions cancel out in a blend, give the identity
// rotation instead of a division by almost zero.
Vec4 NormalizeRotation(const Vec4& v) noexcept {
    const float length = glm::length(v);
    return length > 1e-12f ? v / length : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

// Sorts keys by time; of keys sharing a time the one given last stays.
template <class T>
std::vector<Key<T>> SortedKeys(std::span<const Key<T>> keys) {
    std::vector<Key<T>> sorted(keys.begin(), keys.end());
    // The sort must be stable: keys of equal time keep the order they were given in, which is what
    // lets the loop below keep the last one.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Key<T>& a, const Key<T>& b) { return a.time < b.time; });
    std::vector<Key<T>> unique;
    unique.reserve(sorted.size());
    for (const Key<T>& k : sorted) {
        if (!std::isfinite(k.time)) continue;
        if (!unique.empty() && unique.back().time == k.time) {
            // Given (0.5, A), (0, B), (0.5, C), the sorted order is B, A, C, and C overwrites A
            // here. Times therefore come out strictly increasing, so later divisions by a time
            // difference never meet zero.
            unique.back() = k;
        } else {
            unique.push_back(k);
        }
    }
    return unique;
}

// Whether a looping curve ends where it starts, at the clip's two ends, so that its slopes may wrap.
bool ClosesLoop(const BoneCurve& c, float length) noexcept {
    const std::size_t n = c.times.size();
    // At least one key must lie between the two ends, because the seam slope is taken from the
    // second key and the second to last.
    if (n < 3 || length <= 0.0f) return false;
    constexpr float kTimeTolerance = 1e-4f;
    constexpr float kValueTolerance = 1e-4f;
    if (std::abs(c.times.front()) > kTimeTolerance || std::abs(c.times.back() - length) > kTimeTolerance) return false;
    const Vec4 d = c.values.back() - c.values.front();
    return glm::dot(d, d) <= kValueTolerance * kValueTolerance;
}

// An inner key's slope is the difference of its two neighbours over the time between them: times
// 0, 0.25, 1 with values 0, 1, 2 give the middle key (2 - 0) / (1 - 0) = 2 per second. End keys
// keep the zero slope assigned first, unless the loop closes.
void ComputeSlopes(BoneCurve& c, bool loop, float length) {
    const std::size_t n = c.times.size();
    c.inSlopes.assign(n, Vec4(0.0f));
    c.outSlopes.assign(n, Vec4(0.0f));
    if (c.interpolation != Interpolation::Smooth || n < 2) return;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Vec4 slope = (c.values[i + 1] - c.values[i - 1]) / (c.times[i + 1] - c.times[i - 1]);
        c.inSlopes[i] = slope;
        c.outSlopes[i] = slope;
    }
    if (loop && ClosesLoop(c, length)) {
        // The last key and the first are one moment of the cycle: both take the slope across the seam.
        const float span = (c.times[1] - c.times[0]) + (c.times[n - 1] - c.times[n - 2]);
        // The seam is crossed from the second to last key to the second one. With times 0, 0.25,
        // 0.5, 1 the span is 0.25 + 0.5 = 0.75 seconds.
        const Vec4 slope = (c.values[1] - c.values[n - 2]) / span;
        c.inSlopes[0] = c.outSlopes[0] = slope;
        c.inSlopes[n - 1] = c.outSlopes[n - 1] = slope;
    }
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::isfinite(length) ? length : 0.0f), loop_(loop) {}

// --- curves ----------------------------------------------------------------------------------------

BoneCurve& AnimationClip::AddCurve(std::string_view path, BoneProperty property, Interpolation interpolation) {
    for (BoneCurve& c : curves_) {
        if (c.path == path && c.property == property) {
            // Resetting in place drops the old keys and slopes but keeps the curve's index, which
            // Sample takes.
            c = BoneCurve{};
            c.path = std::string(path);
            c.property = property;
            c.interpolation = interpolation;
            return c;
        }
    }
    // The returned reference lasts only until another curve is added, since the vector may then
    // reallocate.
    BoneCurve& c = curves_.emplace_back();
    c.path = std::string(path);
    c.property = property;
    c.interpolation = interpolation;
    return c;
}

void AnimationClip::FinishCurve(BoneCurve& curve) {
    if (curve.property == BoneProperty::Rotation) {
        // Keep neighbouring quaternions on one hemisphere so blends between them take the short way.
        for (std::size_t i = 1; i < curve.values.size(); ++i) {
            // q and -q are the same rotation, so flipping the sign changes no pose. Going forward,
            // each key is compared with its already corrected predecessor. This has to precede
            // Refresh, whose slopes subtract neighbouring values.
            if (glm::dot(curve.values[i - 1], curve.values[i]) < 0.0f) curve.values[i] = -curve.values[i];
        }
    }
    Refresh();
}

AnimationClip& AnimationClip::Position(std::string_view path, std::span<const Key<Vec3>> keys,
                                       Interpolation interpolation) {
    BoneCurve& c = AddCurve(path, BoneProperty::Position, interpolation);
    for (const Key<Vec3>& k : SortedKeys(keys)) {
        c.times.push_back(k.time);
        c.values.emplace_back(k.value, 0.0f);
    }
    FinishCurve(c);
    return *this;
}

AnimationClip& AnimationClip::Position(std::string_view path, std::initializer_list<Key<Vec3>> keys,
                                       Interpolation interpolation) {
    return Position(path, std::span<const Key<Vec3>>(keys.begin(), keys.size()), interpolation);
}

AnimationClip& AnimationClip::Rotation(std::string_view path, std::span<const Key<Vec3>> eulerKeys,
                                       Interpolation interpolation) {
    BoneCurve& c = AddCurve(path, BoneProperty::Rotation, interpolation);
    for (const Key<Vec3>& k : SortedKeys(eulerKeys)) {
        c.times.push_back(k.time);
        // Angles become quaternions before they are stored, so blending happens between
        // quaternions and not between Euler angles.
        c.values.push_back(FromQuat(Quaternion::Euler(k.value)));
    }
    FinishCurve(c);
    return *this;
}

AnimationClip& AnimationClip::Rotation(std::string_view path, std::initializer_list<Key<Vec3>> eulerKeys,
                                       Interpolation interpolation) {
    return Rotation(path, std::span<const Key<Vec3>>(eulerKeys.begin(), eulerKeys.size()), interpolation);
}

AnimationClip& AnimationClip::RotationQuat(std::string_view path, std::span<const Key<Quat>> keys,
                                           Interpolation interpolation) {
    BoneCurve& c = AddCurve(path, BoneProperty::Rotation, interpolation);
    for (const Key<Quat>& k : SortedKeys(keys)) {
        c.times.push_back(k.time);
        c.values.push_back(FromQuat(Quaternion::Normalize(k.value)));
    }
    FinishCurve(c);
    return *this;
}

AnimationClip& AnimationClip::RotationQuat(std::string_view path, std::initializer_list<Key<Quat>> keys,
                                           Interpolation interpolation) {
    return RotationQuat(path, std::span<const Key<Quat>>(keys.begin(), keys.size()), interpolation);
}

AnimationClip& AnimationClip::Scale(std::string_view path, std::span<const Key<Vec3>> keys,
                                    Interpolation interpolation) {
    BoneCurve& c = AddCurve(path, BoneProperty::Scale, interpolation);
    for (const Key<Vec3>& k : SortedKeys(keys)) {
        c.times.push_back(k.time);
        c.values.emplace_back(k.value, 0.0f);
    }
    FinishCurve(c);
    return *this;
}

AnimationClip& AnimationClip::Scale(std::string_view path, std::initializer_list<Key<Vec3>> keys,
                                    Interpolation interpolation) {
    return Scale(path, std::span<const Key<Vec3>>(keys.begin(), keys.size()), interpolation);
}

// --- events and settings ---------------------------------------------------------------------------

AnimationClip& AnimationClip::Event(float time, std::string operation, OpArg arg) {
    if (!std::isfinite(time)) return *this;
    // upper_bound places a new event after those already at the same time, so events sharing a
    // time stay in the order they were added.
    const auto at = std::upper_bound(events_.begin(), events_.end(), time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, AnimationEvent{time, std::move(operation), std::move(arg)});
    Refresh();
    return *this;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
    length_ = std::isfinite(seconds) ? seconds : 0.0f;
    Refresh();
    return *this;
}

AnimationClip& AnimationClip::SetLoop(bool loop) {
    loop_ = loop;
    Refresh();
    return *this;
}

// Everything is recomputed because one change can affect other curves. In a looping clip of no set
// length, a closed curve ending at 1.0 loses its seam slopes when an event at 1.5 moves the length
// to 1.5.
void AnimationClip::Refresh() {
    float end = 0.0f;
    for (const BoneCurve& c : curves_) {
        if (!c.times.empty()) end = std::max(end, c.times.back());
    }
    for (const AnimationEvent& e : events_) end = std::max(end, e.time);
    // Must be stored before Length() is called, which falls back on it when no positive length is
    // set.
    contentLength_ = end;
    const float length = Length();
    for (BoneCurve& c : curves_) ComputeSlopes(c, loop_, length);
}

// --- reading ---------------------------------------------------------------------------------------

float AnimationClip::Length() const noexcept { return length_ > 0.0f ? length_ : contentLength_; }

// The pointer refers into the clip's own storage, so adding a curve can invalidate it.
const BoneCurve* AnimationClip::FindCurve(std::string_view path, BoneProperty property) const noexcept {
    for (const BoneCurve& c : curves_) {
        if (c.path == path && c.property == property) return &c;
    }
    return nullptr;
}

Vec4 AnimationClip::Sample(int index, float time) const noexcept {
    int cursor = 0;
    return Sample(index, time, cursor);
}

// The index is not range checked. The cursor is only a hint: a stale one is clamped and costs
// extra steps, but the segment found is the same.
Vec4 AnimationClip::Sample(int index, float time, int& cursor) const noexcept {
    const BoneCurve& c = curves_[static_cast<std::size_t>(index)];
    const int n = c.KeyCount();
    // A curve without keys yields the neutral value of its property: identity rotation, scale one
    // or position zero.
    if (n == 0) return c.property == BoneProperty::Rotation ? Vec4(0, 0, 0, 1) : Vec4(c.property == BoneProperty::Scale ? 1.0f : 0.0f);
    if (!(time > c.times[0])) return c.values[0];  // NaN reads the first key too
    // Past this line there are at least two keys and the time lies strictly between the first and
    // last, so n - 2 is a valid segment. A single key has already been returned by one of the two
    // checks.
    if (time >= c.times[static_cast<std::size_t>(n - 1)]) return c.values[static_cast<std::size_t>(n - 1)];

    // Segment k holds times[k] <= time < times[k + 1]; step from the cursor toward it.
    int k = std::clamp(cursor, 0, n - 2);
    while (k < n - 2 && c.times[static_cast<std::size_t>(k + 1)] <= time) ++k;
    while (k > 0 && c.times[static_cast<std::size_t>(k)] > time) --k;
    // With times 0, 0.5, 1, 1.5, a time of 1.2 and a cursor of 0, the forward loop steps to 1 and
    // then 2, and 2 is kept for the next call.
    cursor = k;

    const auto i0 = static_cast<std::size_t>(k);
    const auto i1 = i0 + 1;
    const Vec4& v0 = c.values[i0];
    const Vec4& v1 = c.values[i1];
    Vec4 value;
    switch (c.interpolation) {
        case Interpolation::Step: return v0;
        case Interpolation::Linear: {
            const float s = (time - c.times[i0]) / (c.times[i1] - c.times[i0]);
            value = v0 + (v1 - v0) * s;
            break;
        }
        case Interpolation::Smooth: {
            const float dt = c.times[i1] - c.times[i0];
            const HermiteWeights h = Hermite((time - c.times[i0]) / dt);
            // Slopes are per second while the weights work on a 0 to 1 segment, hence the factor
            // dt: a slope of 2 over 0.25 seconds contributes 0.5.
            value = v0 * h.h00 + c.outSlopes[i0] * (h.h10 * dt) + v1 * h.h01 + c.inSlopes[i1] * (h.h11 * dt);
            break;
        }
    }
    // Blending components shortens a quaternion: halfway between identity and a 90 degree turn the
    // length is about 0.92, so it is scaled back to one.
    return c.property == BoneProperty::Rotation ? NormalizeRotation(value) : value;
}

}  // namespace hl
