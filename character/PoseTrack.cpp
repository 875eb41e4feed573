/*
 * Stores sampled poses as one flat array of floats and converts them to and from a compact byte
 * form. Reset fixes the layout and reserves the storage, Append adds one fixed-size record, and
 * Sample picks two neighbouring records for Read to blend. Encode writes a header and then the
 * records, with rotations and part offsets cut to 16 bits; Decode checks those bytes and rebuilds
 * the track through Reset and Append. A change to the record order must be made in Append, Read,
 * Encode and Decode alike.
 */
#include "character/PoseTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'H', 'L', 'P', 'T'};
constexpr std::uint8_t kFormat = 1;
// Maps -1..1 onto -32767..32767: 0.5 becomes 16384 and reads back as about 0.500015.
constexpr float kRotationScale = 32767.0f;
constexpr float kPositionScale = 4096.0f;  // 16-bit steps of a quarter millimetre

// Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}
void PutF32(std::string& out, float f) {
    std::uint32_t v = 0;
    // Copies the bits, so a float comes back exactly; the root position loses nothing in a file.
    std::memcpy(&v, &f, sizeof v);
    PutU32(out, v);
}
void PutI16(std::string& out, float value, float scale, float limit) {
    // Clamped before scaling; `limit * scale` must fit in 16 signed bits for the cast below to
    // keep the value.
    const float clamped = std::clamp(value, -limit, limit);
    const auto v = static_cast<std::int16_t>(std::lround(clamped * scale));
    const auto u = static_cast<std::uint16_t>(v);
    out.push_back(static_cast<char>(u & 0xFFu));
    out.push_back(static_cast<char>(u >> 8));
}

std::uint32_t GetU32(const unsigned char* p) noexcept {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
float GetF32(const unsigned char* p) noexcept {
    const std::uint32_t v = GetU32(p);
    float f = 0.0f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}
float GetI16(const unsigned char* p, float scale) noexcept {
    const auto u = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    // The signed cast restores negatives: bytes FF FF give 65535, then -1.
    return static_cast<float>(static_cast<std::int16_t>(u)) / scale;
}

// A rotation nearest to `q` with w >= 0, so that neighbouring samples interpolate the short way.
hl::Quat Canonical(const hl::Quat& q) noexcept {
    return q.w < 0.0f ? hl::Quat(-q.w, -q.x, -q.y, -q.z) : q;
}

}  // namespace

void PoseTrack::Reset(int parts, int positioned, float rate) {
    parts_ = std::clamp(parts, 0, kMaxParts);
    positioned_ = std::clamp(positioned, 0, parts_);
    rate_ = std::clamp(rate, kMinRate, kMaxRate);
    samples_ = 0;
    data_.clear();
    // Room for the longest track is taken at once, so Append, which is noexcept, never has to
    // reallocate.
    data_.reserve(kMaxSamples * Stride());
}

std::size_t PoseTrack::Stride() const noexcept {
    // Counted in floats: root position 3, root rotation 4, then 4 for each part and 3 for each
    // positioned part. Two parts with one positioned make 7 + 8 + 3 = 18.
    return 7u + 4u * static_cast<std::size_t>(parts_) + 3u * static_cast<std::size_t>(positioned_);
}

std::size_t PoseTrack::EncodedStride() const noexcept {
    // The same record in bytes: the root position stays as 32-bit floats, the rest takes 2 bytes a
    // number. Two parts with one positioned make 12 + 8 + 16 + 6 = 42.
    return 12u + 8u + 8u * static_cast<std::size_t>(parts_) + 6u * static_cast<std::size_t>(positioned_);
}

float PoseTrack::Duration() const noexcept {
    // Counts the gaps between samples: 5 samples at 10 a second last 0.4 s, and a single one lasts
    // 0.
    return samples_ < 2 ? 0.0f : static_cast<float>(samples_ - 1) / rate_;
}

bool PoseTrack::Append(const hl::Vec3& rootPosition, const hl::Quat& rootRotation, std::span<const hl::Quat> rotations,
                       std::span<const hl::Vec3> positions) noexcept {
    // Refused before anything is pushed, so a record is never left half written.
    if (Full() || rotations.size() != static_cast<std::size_t>(parts_) ||
        positions.size() != static_cast<std::size_t>(positioned_)) {
        return false;
    }
    // NOTE: the storage was reserved whole at Reset; these stay within it.
    auto push = [this](float v) { data_.push_back(v); };
    push(rootPosition.x), push(rootPosition.y), push(rootPosition.z);
    const hl::Quat r = Canonical(rootRotation);
    push(r.x), push(r.y), push(r.z), push(r.w);
    for (const hl::Quat& q : rotations) {
        const hl::Quat c = Canonical(q);
        push(c.x), push(c.y), push(c.z), push(c.w);
    }
    for (const hl::Vec3& p : positions) push(p.x), push(p.y), push(p.z);
    ++samples_;
    return true;
}

// Both indexes must be below the sample count; Sample sees to that. `f` is the share of `next` in
// the blend.
void PoseTrack::Read(std::size_t sample, std::size_t next, float f, hl::Vec3& rootPosition, hl::Quat& rootRotation,
                     std::span<hl::Quat> rotations, std::span<hl::Vec3> positions) const noexcept {
    const float* a = data_.data() + sample * Stride();
    const float* b = data_.data() + next * Stride();
    auto vec = [f](const float* x, const float* y) {
        return hl::Vec3(x[0] + (y[0] - x[0]) * f, x[1] + (y[1] - x[1]) * f, x[2] + (y[2] - x[2]) * f);
    };
    auto rot = [f](const float* x, const float* y) {
        // Records hold x, y, z, w, while the constructor takes w first.
        hl::Quat qa(x[3], x[0], x[1], x[2]);
        hl::Quat qb(y[3], y[0], y[1], y[2]);
        // The short way round: samples were stored with w >= 0, which can still be the long way.
        if (qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w < 0.0f) qb = hl::Quat(-qb.w, -qb.x, -qb.y, -qb.z);
        return hl::Quaternion::Lerp(qa, qb, f);
    };
    rootPosition = vec(a, b);
    rootRotation = rot(a + 3, b + 3);
    // Shorter spans are allowed and get the leading parts only; RootPositionAt passes empty ones
    // to skip the parts.
    const std::size_t parts = std::min(rotations.size(), static_cast<std::size_t>(parts_));
    for (std::size_t i = 0; i < parts; ++i) rotations[i] = rot(a + 7 + 4 * i, b + 7 + 4 * i);
    const std::size_t offset = 7u + 4u * static_cast<std::size_t>(parts_);
    const std::size_t moved = std::min(positions.size(), static_cast<std::size_t>(positioned_));
    for (std::size_t i = 0; i < moved; ++i) positions[i] = vec(a + offset + 3 * i, b + offset + 3 * i);
}

void PoseTrack::Sample(float t, hl::Vec3& rootPosition, hl::Quat& rootRotation, std::span<hl::Quat> rotations,
                       std::span<hl::Vec3> positions) const noexcept {
    // Leaves the outputs as the caller set them, so RootPositionAt gives the origin for an empty
    // track.
    if (samples_ == 0) return;
    // Time becomes a fractional index: at 10 samples a second, t = 0.25 gives 2.5, so samples 2
    // and 3 are blended half and half. Times outside the track hold its first or last pose.
    const float at = std::clamp(t, 0.0f, Duration()) * rate_;
    const auto sample = std::min(static_cast<std::size_t>(at), samples_ - 1);
    // On the last sample both indexes are the same, which keeps Read inside the data.
    const std::size_t next = std::min(sample + 1, samples_ - 1);
    const float f = std::clamp(at - static_cast<float>(sample), 0.0f, 1.0f);
    Read(sample, next, f, rootPosition, rootRotation, rotations, positions);
}

hl::Vec3 PoseTrack::RootPositionAt(float t) const noexcept {
    hl::Vec3 position(0.0f);
    hl::Quat rotation = hl::Quaternion::Identity();
    Sample(t, position, rotation, {}, {});
    return position;
}

std::string PoseTrack::Encode() const {
    std::string out;
    out.reserve(EncodedSize());
    out.append(kMagic, sizeof kMagic);
    out.push_back(static_cast<char>(kFormat));
    out.push_back(static_cast<char>(parts_));
    out.push_back(static_cast<char>(positioned_));
    // Fills the header's eighth byte, so the rate starts at byte 8 and the sample count at byte
    // 12, where Decode reads them.
    out.push_back('\0');
    PutF32(out, rate_);
    PutU32(out, static_cast<std::uint32_t>(samples_));
    for (std::size_t s = 0; s < samples_; ++s) {
        const float* v = data_.data() + s * Stride();
        for (int i = 0; i < 3; ++i) PutF32(out, v[i]);
        // Starts at 3 to take in the root's rotation together with those of the parts.
        for (std::size_t i = 3; i < 7u + 4u * static_cast<std::size_t>(parts_); ++i) PutI16(out, v[i], kRotationScale, 1.0f);
        for (std::size_t i = 7u + 4u * static_cast<std::size_t>(parts_); i < Stride(); ++i) {
            // One step short of kMaxPartOffset, so the largest count written is kMaxPartOffset *
            // 4096 - 1.
            PutI16(out, v[i], kPositionScale, kMaxPartOffset - 1.0f / kPositionScale);
        }
    }
    return out;
}

std::optional<PoseTrack> PoseTrack::Decode(std::string_view bytes, std::string& error) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The length is tested first, since the header reads below rely on it.
    if (bytes.size() < kHeaderBytes || std::memcmp(p, kMagic, sizeof kMagic) != 0) {
        error = "it is no pose track";
        return std::nullopt;
    }
    if (p[4] != kFormat) {
        error = "its pose track is in format " + std::to_string(p[4]) + ", this game reads format " + std::to_string(kFormat);
        return std::nullopt;
    }
    const int parts = p[5];
    const int positioned = p[6];
    const float rate = GetF32(p + 8);
    const std::uint32_t samples = GetU32(p + 12);
    // The rate test is negated so that NaN fails too. Values that pass are ones Reset does not
    // clamp, so the stride below agrees with the header.
    if (parts > kMaxParts || positioned > parts || !(rate >= kMinRate && rate <= kMaxRate) || samples > kMaxSamples) {
        error = "its pose track's layout is out of range (" + std::to_string(parts) + " parts, " +
                std::to_string(samples) + " samples)";
        return std::nullopt;
    }
    PoseTrack track;
    track.Reset(parts, positioned, rate);
    const std::size_t stride = track.EncodedStride();
    // The size must match exactly, so the loop below can read without further bounds checks, and
    // the track has to be the last thing in its file.
    if (bytes.size() != kHeaderBytes + stride * samples) {
        error = "its pose track is " + std::to_string(bytes.size()) + " bytes where its " + std::to_string(samples) +
                " samples need " + std::to_string(kHeaderBytes + stride * samples) + " (cut short or padded)";
        return std::nullopt;
    }
    const unsigned char* s = p + kHeaderBytes;
    std::vector<hl::Quat> rotations(static_cast<std::size_t>(parts));
    std::vector<hl::Vec3> positions(static_cast<std::size_t>(positioned));
    auto quat = [](const unsigned char* q, hl::Quat& out) {
        const hl::Quat raw(GetI16(q + 6, kRotationScale), GetI16(q, kRotationScale), GetI16(q + 2, kRotationScale),
                           GetI16(q + 4, kRotationScale));
        const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y + raw.z * raw.z + raw.w * raw.w);
        // A recorded rotation is a unit quaternion to within the rounding of its four fractions.
        if (!(length > 0.99f && length < 1.01f)) return false;
        // Scaled back to unit length, which removes the drift from 16-bit rounding.
        out = hl::Quat(raw.w / length, raw.x / length, raw.y / length, raw.z / length);
        return true;
    };
    for (std::uint32_t n = 0; n < samples; ++n, s += stride) {
        const hl::Vec3 root(GetF32(s), GetF32(s + 4), GetF32(s + 8));
        for (int i = 0; i < 3; ++i) {
            // Written as a negated <= so that a NaN coordinate is refused as well.
            if (!(std::fabs(root[i]) <= kMaxRootDistance)) {
                error = "sample " + std::to_string(n) + " puts the root out of the world";
                return std::nullopt;
            }
        }
        hl::Quat rootRotation;
        bool good = quat(s + 12, rootRotation);
        // Stops at the first bad rotation; the parts' rotations begin at byte 20, after 12 bytes
        // of position and 8 of root rotation.
        for (int i = 0; good && i < parts; ++i) good = quat(s + 20 + 8 * i, rotations[static_cast<std::size_t>(i)]);
        if (!good) {
            error = "sample " + std::to_string(n) + " holds a rotation that is no rotation";
            return std::nullopt;
        }
        const unsigned char* at = s + 20 + 8 * parts;
        for (int i = 0; i < positioned; ++i, at += 6) {
            positions[static_cast<std::size_t>(i)] =
                hl::Vec3(GetI16(at, kPositionScale), GetI16(at + 2, kPositionScale), GetI16(at + 4, kPositionScale));
        }
        // The scratch vectors were sized from the same header counts as the track, so their sizes
        // match what Append demands.
        track.Append(root, rootRotation, rotations, positions);
    }
    return track;
}
