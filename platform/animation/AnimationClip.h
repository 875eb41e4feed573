#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Operation.h"
#include "platform/math/Math.h"

namespace hl {

// What a bone curve drives on its bone's transform (all local to the bone's parent).
enum class BoneProperty : std::uint8_t { Position, Rotation, Scale };

// How a curve moves between two neighbouring keys.
enum class Interpolation : std::uint8_t {
    Smooth,  // cubic Hermite with Catmull-Rom tangents; flat at the first and last key of a
             // one-shot clip, wrapping round on a looping clip whose first and last keys close it
    Linear,  // straight lines (rotations: normalised linear blend)
    Step,    // holds each key's value up to the next key
};

// One key of a bone curve: a time in seconds and a value (a position, a scale, Euler degrees or a
// rotation, depending on the curve).
template <class T>
struct Key {
    float time = 0.0f;
    T value{};
};

// An animation event: when playback passes `time` (seconds into the clip) the animator sends the
// operation `operation` by name, with `arg`, to every component of its object (GameObject::
// SendMessage), once per pass over that time.
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
    OpArg arg;
};

// The keys of one property of one bone. Values are stored as four floats: x, y, z (and w for a
// rotation quaternion). Rotation keys are made continuous at build time (each key on the same
// hemisphere as the one before), so interpolation always takes the short way between two keys.
struct BoneCurve {
    std::string path;  // bone path below the animator's object, e.g. "Hips/Spine/Chest"; "" = the object
    BoneProperty property = BoneProperty::Rotation;
    Interpolation interpolation = Interpolation::Smooth;
    std::vector<float> times;   // strictly increasing
    std::vector<Vec4> values;   // one per time
    std::vector<Vec4> inSlopes;   // per key, value per second, filled by the clip
    std::vector<Vec4> outSlopes;  // per key

    [[nodiscard]] int KeyCount() const noexcept { return static_cast<int>(times.size()); }
};

// A keyframed clip: curves per bone and property, a length, a loop flag and events. Built in code
// with chained calls; every call returns the clip:
//
//     auto walk = std::make_shared<AnimationClip>("RopeWalk", 1.0f, true);
//     walk->Rotation("Hips/LeftUpperLeg", {{0.0f, {-25, 0, 0}}, {0.5f, {25, 0, 0}}, {1.0f, {-25, 0, 0}}})
//         .Position("Hips", {{0.0f, {0, 1.0f, 0}}, {0.25f, {0, 1.05f, 0}}, {0.5f, {0, 1.0f, 0}}})
//         .Event(0.0f, "LeftFoot")
//         .Event(0.5f, "RightFoot");
//
// Times are seconds. Keys may come in any order (they are sorted); two keys at the same time keep the
// later one. Rotation keys given as Euler degrees follow the world convention (z, then x, then y); a
// turn of more than 180 degrees between two neighbouring keys must be split into several keys.
// A curve for a path and property that already has one replaces it.
//
// Outside its keys a curve holds its first and last value. The clip's length is the time of its last
// key or event unless it is set (SetLength); a looping clip wraps its time into [0, length).
// Share clips as std::shared_ptr<const AnimationClip>; they must not change once an animator uses them.
class AnimationClip {
public:
    // length <= 0: the length follows the keys and events.
    explicit AnimationClip(std::string name, float length = 0.0f, bool loop = false);

    // --- curves ------------------------------------------------------------------------------
    AnimationClip& Position(std::string_view path, std::span<const Key<Vec3>> keys,
                            Interpolation interpolation = Interpolation::Smooth);
    AnimationClip& Position(std::string_view path, std::initializer_list<Key<Vec3>> keys,
                            Interpolation interpolation = Interpolation::Smooth);
    // Euler degrees per key.
    AnimationClip& Rotation(std::string_view path, std::span<const Key<Vec3>> eulerKeys,
                            Interpolation interpolation = Interpolation::Smooth);
    AnimationClip& Rotation(std::string_view path, std::initializer_list<Key<Vec3>> eulerKeys,
                            Interpolation interpolation = Interpolation::Smooth);
    AnimationClip& RotationQuat(std::string_view path, std::span<const Key<Quat>> keys,
                                Interpolation interpolation = Interpolation::Smooth);
    AnimationClip& RotationQuat(std::string_view path, std::initializer_list<Key<Quat>> keys,
                                Interpolation interpolation = Interpolation::Smooth);
    AnimationClip& Scale(std::string_view path, std::span<const Key<Vec3>> keys,
                         Interpolation interpolation = Interpolation::Smooth);
    AnimationClip& Scale(std::string_view path, std::initializer_list<Key<Vec3>> keys,
                         Interpolation interpolation = Interpolation::Smooth);

    // --- events ------------------------------------------------------------------------------
    // Times outside [0, length] never fire.
    AnimationClip& Event(float time, std::string operation, OpArg arg = {});

    // --- settings ----------------------------------------------------------------------------
    AnimationClip& SetLength(float seconds);
    AnimationClip& SetLoop(bool loop);

    // --- reading -----------------------------------------------------------------------------
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    // Seconds; at least the time of the last key and event unless set explicitly. Never negative.
    [[nodiscard]] float Length() const noexcept;
    [[nodiscard]] bool Loop() const noexcept { return loop_; }
    [[nodiscard]] std::span<const BoneCurve> Curves() const noexcept { return curves_; }
    // Sorted by time.
    [[nodiscard]] std::span<const AnimationEvent> Events() const noexcept { return events_; }
    // The curve for path and property, or nullptr.
    [[nodiscard]] const BoneCurve* FindCurve(std::string_view path, BoneProperty property) const noexcept;

    // Value of curve `index` at `time` seconds (clamped to its keys; a looping clip's time is not
    // wrapped here). Rotations come back as a unit quaternion in x, y, z, w.
    [[nodiscard]] Vec4 Sample(int index, float time) const noexcept;
    // The same, starting the key search from `cursor` and leaving it at the key found: forward or
    // backward playback touches one or two keys a frame. The cursor must start at 0.
    [[nodiscard]] Vec4 Sample(int index, float time, int& cursor) const noexcept;

private:
    BoneCurve& AddCurve(std::string_view path, BoneProperty property, Interpolation interpolation);
    void FinishCurve(BoneCurve& curve);
    // Recomputes the content length and every curve's slopes (they depend on the length and loop).
    void Refresh();

    std::string name_;
    float length_ = 0.0f;  // as set; <= 0 follows the content
    float contentLength_ = 0.0f;
    bool loop_ = false;
    std::vector<BoneCurve> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace hl
