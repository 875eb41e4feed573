#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

// A character's motion as a track of poses sampled at a modest rate: per sample the root's world
// position and rotation, each part's local rotation (bones, props), and the local position of the
// first few parts (the hips bob, a rod shifts); everything else of a rig keeps its rest offsets.
// Read back at any time between samples by interpolation (positions linear, rotations normalised
// linear), held at either end. Appending and reading never allocate once the track was reset.
//
// Encoded little-endian, rotations as four 16-bit fractions, part positions as 16-bit multiples of
// 1/4096 m (within 8 m of their parent), the root's position as three 32-bit floats:
//     "HLPT" u8 format(1) u8 parts u8 positioned u8 0  f32 rate  u32 samples
//     samples x { f32[3] root position, i16[4] root rotation, i16[4] x parts, i16[3] x positioned }
// About 190 bytes a sample for a humanoid with a prop: some 80 KB for a 40-second run at 10 Hz.
class PoseTrack {
public:
    static constexpr float kDefaultRate = 10.0f;      // samples a second
    static constexpr float kMinRate = 1.0f;
    static constexpr float kMaxRate = 60.0f;
    static constexpr int kMaxParts = 64;
    static constexpr std::size_t kMaxSamples = 6000;  // ten minutes at 10 Hz
    static constexpr float kMaxRootDistance = 100000.0f;  // metres from the origin
    static constexpr float kMaxPartOffset = 8.0f;     // metres a part's position may be from its parent
    static constexpr std::size_t kHeaderBytes = 16;

    // Empties the track and sets its layout; the storage for kMaxSamples is taken here, once.
    void Reset(int parts, int positioned, float rate = kDefaultRate);

    // --- the layout ---
    [[nodiscard]] int Parts() const noexcept { return parts_; }
    [[nodiscard]] int Positioned() const noexcept { return positioned_; }
    [[nodiscard]] float Rate() const noexcept { return rate_; }
    [[nodiscard]] std::size_t Samples() const noexcept { return samples_; }
    [[nodiscard]] bool Empty() const noexcept { return samples_ == 0; }
    [[nodiscard]] bool Full() const noexcept { return samples_ >= kMaxSamples; }
    // Seconds from the first sample to the last.
    [[nodiscard]] float Duration() const noexcept;

    // --- recording ---
    // Appends one sample; `rotations` has Parts() entries and `positions` Positioned(). False (and
    // nothing kept) when the track is full or the sizes do not match its layout.
    bool Append(const hl::Vec3& rootPosition, const hl::Quat& rootRotation, std::span<const hl::Quat> rotations,
                std::span<const hl::Vec3> positions) noexcept;

    // --- playing ---
    // The pose `t` seconds after the first sample into the spans (sized as for Append). Nothing is
    // written to a track without samples.
    void Sample(float t, hl::Vec3& rootPosition, hl::Quat& rootRotation, std::span<hl::Quat> rotations,
                std::span<hl::Vec3> positions) const noexcept;
    [[nodiscard]] hl::Vec3 RootPositionAt(float t) const noexcept;

    // --- the file form ---
    [[nodiscard]] std::string Encode() const;
    [[nodiscard]] std::size_t EncodedSize() const noexcept { return kHeaderBytes + samples_ * EncodedStride(); }
    // The track in `bytes`, or nullopt with `error` saying what is wrong (too short, a count out of
    // range, a length that does not match, a value no recording makes).
    [[nodiscard]] static std::optional<PoseTrack> Decode(std::string_view bytes, std::string& error);

private:
    [[nodiscard]] std::size_t Stride() const noexcept;  // floats a sample
    [[nodiscard]] std::size_t EncodedStride() const noexcept;
    void Read(std::size_t sample, std::size_t next, float f, hl::Vec3& rootPosition, hl::Quat& rootRotation,
              std::span<hl::Quat> rotations, std::span<hl::Vec3> positions) const noexcept;

    int parts_ = 0;
    int positioned_ = 0;
    float rate_ = kDefaultRate;
    std::size_t samples_ = 0;
    // Per sample: root position (3), root rotation (4, x y z w), part rotations (4 each), part positions (3 each).
    std::vector<float> data_;
};
