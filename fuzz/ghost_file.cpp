// The ghost file reader: any bytes are read or refused without a crash; whatever it reads holds a
// pose track that plays inside the world, and writes back to bytes that read the same again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "character/GhostFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const GhostFile::Decoded decoded = GhostFile::Decode(bytes);
    if (decoded.file.has_value() == !decoded.error.empty()) std::abort();  // read, or refused with a reason
    if (!decoded.file) return 0;
    const PoseTrack& track = decoded.file->track;
    if (track.Empty() || track.Samples() > PoseTrack::kMaxSamples || track.Parts() > PoseTrack::kMaxParts) std::abort();
    std::vector<hl::Quat> rotations(static_cast<std::size_t>(track.Parts()));
    std::vector<hl::Vec3> positions(static_cast<std::size_t>(track.Positioned()));
    for (const float t : {-1.0f, 0.0f, 0.05f, track.Duration() * 0.5f, track.Duration(), track.Duration() + 3.0f}) {
        hl::Vec3 root(0.0f);
        hl::Quat rotation;
        track.Sample(t, root, rotation, rotations, positions);
        for (int i = 0; i < 3; ++i) {
            if (!(std::fabs(root[i]) <= PoseTrack::kMaxRootDistance)) std::abort();
        }
        for (const hl::Quat& q : rotations) {
            const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            if (!(length > 0.98f && length < 1.02f)) std::abort();
        }
    }
    const GhostFile::Decoded again = GhostFile::Decode(decoded.file->Encode());
    if (!again.file || again.file->track.Samples() != track.Samples() || again.file->date != decoded.file->date) std::abort();
    return 0;
}
