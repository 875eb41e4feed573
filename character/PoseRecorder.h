#pragma once

#include <vector>

#include "character/PoseRig.h"
#include "character/PoseTrack.h"
#include "platform/core/Engine.h"

// Records a character's motion into a pose track while a run goes on: late in each frame, at the
// track's rate in game time, it reads the rig's root and parts (a paused game records nothing new).
// It only reads transforms. The recording ends when asked, when the character is hidden (a ragdoll
// took its place) or when the track is full; nothing is allocated after Begin.
class PoseRecorder : public hl::Component {
public:
    PoseRig rig;
    float rate = PoseTrack::kDefaultRate;  // samples a second

    // Starts a new track now; its first sample is this moment's pose.
    void Begin();
    // Stops recording; the track stays as it is.
    void End() noexcept { recording_ = false; }
    [[nodiscard]] bool Recording() const noexcept { return recording_; }
    [[nodiscard]] const PoseTrack& Track() const noexcept { return track_; }

    void LateUpdate() override;

private:
    void Take() noexcept;

    PoseTrack track_;
    std::vector<hl::Quat> rotations_;  // scratch, sized at Begin
    std::vector<hl::Vec3> positions_;
    double start_ = 0.0;
    bool recording_ = false;
};
