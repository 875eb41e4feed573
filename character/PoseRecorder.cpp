/*
 * Samples a rig into a pose track: Begin sizes the buffers and takes the first pose, then
 * LateUpdate calls Take whenever the next sample is due, until the track fills or the character
 * goes.
 */
#include "character/PoseRecorder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void PoseRecorder::Begin() {
    const int parts = static_cast<int>(rig.parts.size());
    track_.Reset(parts, rig.positioned, rate);
    // Sized from the track's clamped counts, not the rig's, because Append refuses spans of
    // another size.
    rotations_.assign(static_cast<std::size_t>(track_.Parts()), hl::Quaternion::Identity());
    positions_.assign(static_cast<std::size_t>(track_.Positioned()), hl::Vec3(0.0f));
    start_ = hl::Time::TimeAsDouble();
    // With a part missing, recording stays off and the track stays empty.
    recording_ = rig.Complete();
    if (recording_) Take();
}

void PoseRecorder::LateUpdate() {
    if (!recording_) return;
    const hl::Transform* root = rig.root;
    if (root == nullptr || !root->GetGameObject().ActiveInHierarchy() || track_.Full()) {
        recording_ = false;
        return;
    }
    // The sample due next, by the time since the start: frames of any length keep the rate.
    const double due = start_ + static_cast<double>(track_.Samples()) / static_cast<double>(track_.Rate());
    // At 10 samples a second, the fourth sample is due 0.3 s after the start; the small allowance
    // absorbs rounding in the times.
    if (hl::Time::TimeAsDouble() + 1e-6 >= due) Take();
}

void PoseRecorder::Take() noexcept {
    const hl::Transform* root = rig.root;
    if (root == nullptr) return;
    for (std::size_t i = 0; i < rotations_.size(); ++i) {
        const hl::Transform* part = rig.parts[i];
        // Drops the whole sample; the count does not advance, so the next frame tries again.
        if (part == nullptr) return;
        rotations_[i] = part->LocalRotation();
        if (i < positions_.size()) positions_[i] = part->LocalPosition();
    }
    track_.Append(root->Position(), root->Rotation(), rotations_, positions_);
}
