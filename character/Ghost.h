#pragma once

#include <vector>

#include "character/PoseRig.h"
#include "character/PoseTrack.h"
#include "platform/core/Engine.h"

// A ghost: a translucent model that moves as a recorded run moved, beside the player. Late in each
// frame it poses its rig from the track at the time since Play (game time, so a pause holds it),
// shifted by `beside`; at the track's end it stays in its last pose a moment and then hides. It has
// no colliders, plays no sound and sends no event: it only writes its own transforms.
class Ghost : public hl::Component {
public:
    static constexpr float kLingerAtEnd = 1.5f;  // seconds the last pose stays before the ghost hides

    PoseRig rig;                   // the ghost model's root and parts, laid out as the track's
    hl::Vec3 beside{0.0f};         // world offset from where the run went, so the two never overlap

    // Shows the model and starts it from the track's first pose; a track whose layout is not the
    // rig's is not played (false, with a log line).
    bool Play(const PoseTrack& track);
    // Hides the model.
    void Stop();
    [[nodiscard]] bool Playing() const noexcept { return playing_; }
    // Seconds into the track the model shows now.
    [[nodiscard]] float Elapsed() const noexcept;

    void LateUpdate() override;
    // Poses the model as the track was `t` seconds in (what each frame does while it plays).
    void PoseAt(float t) noexcept;

private:

    PoseTrack track_;
    std::vector<hl::Quat> rotations_;
    std::vector<hl::Vec3> positions_;
    double start_ = 0.0;
    bool playing_ = false;
};
