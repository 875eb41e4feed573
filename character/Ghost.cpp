/*
 * Replays a recorded pose track on a second model. Play accepts or refuses the track and sizes the
 * two sample buffers, then LateUpdate turns game time into track time and PoseAt writes the
 * sampled pose to the transforms. PoseAt indexes rig.parts by the buffers' length, so it relies on
 * Play having matched track and rig first.
 */
#include "character/Ghost.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

bool Ghost::Play(const PoseTrack& track) {
    if (!rig.Complete() || track.Empty() || track.Parts() != static_cast<int>(rig.parts.size()) ||
        track.Positioned() != rig.positioned) {
        // A note about a file, not the game: left out of the trace's digest, as the store's notes are.
        hl::Trace::SuspendDigest(true);
        hl::Debug::Log("Ghost: a track of " + std::to_string(track.Parts()) + " parts does not fit this model of " +
                       std::to_string(rig.parts.size()) + "; no ghost");
        hl::Trace::SuspendDigest(false);
        // A refused track also ends a replay that was already running.
        Stop();
        return false;
    }
    track_ = track;
    rotations_.assign(static_cast<std::size_t>(track_.Parts()), hl::Quaternion::Identity());
    positions_.assign(static_cast<std::size_t>(track_.Positioned()), hl::Vec3(0.0f));
    start_ = hl::Time::TimeAsDouble();
    playing_ = true;
    if (hl::Transform* root = rig.root) root->GetGameObject().SetActive(true);
    PoseAt(0.0f);
    return true;
}

void Ghost::Stop() {
    playing_ = false;
    if (hl::Transform* root = rig.root) root->GetGameObject().SetActive(false);
}

float Ghost::Elapsed() const noexcept {
    return playing_ ? static_cast<float>(hl::Time::TimeAsDouble() - start_) : 0.0f;
}

void Ghost::LateUpdate() {
    if (!playing_) return;
    const float t = Elapsed();
    // With a 20 s track the ghost hides once t passes 21.5; until then PoseAt is called with times
    // beyond the track's end.
    if (t > track_.Duration() + kLingerAtEnd) {
        Stop();
        return;
    }
    PoseAt(t);
}

void Ghost::PoseAt(float t) noexcept {
    hl::Transform* root = rig.root;
    if (root == nullptr) return;
    hl::Vec3 position(0.0f);
    hl::Quat rotation = hl::Quaternion::Identity();
    track_.Sample(t, position, rotation, rotations_, positions_);
    root->SetPositionAndRotation(position + beside, rotation);
    for (std::size_t i = 0; i < rotations_.size(); ++i) {
        hl::Transform* part = rig.parts[i];
        if (part == nullptr) continue;
        // Only the first Positioned() parts carry a local position; the rest just rotate.
        if (i < positions_.size()) part->SetLocalPosition(positions_[i]);
        part->SetLocalRotation(rotations_[i]);
    }
}
