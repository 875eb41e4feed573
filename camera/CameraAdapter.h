#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hl {
class BoxCollider;
class Collider;
}  // namespace hl

// A camera zone: the zone object's world position and rotation are a camera pose, optionally with a
// box trigger volume on the same object. The zone fires when its object is enabled (after Delay) or,
// with setOnCollision, when an object tagged "Player" enters the volume, and then tells the gameplay
// camera (CameraControll::Instance) to snap to the pose, glide to it, or glide onto Lookat and follow
// it. The last zone to fire wins; without a camera controller a zone does nothing.
//
// NOTE: while the camera's slackline follow runs it overrides the rig late in every frame; only a
// follow zone fired on enable with CanInit ends it, a trigger zone never does.
class CameraAdapter : public hl::Component {
public:
    float Delay = 0.0f;                // seconds from enabling to applying (enable path only)
    bool ResetOnDisable = false;       // disabling the zone sends the camera back to its default pose
    bool ImplementWithoutLerp = false; // snap the rig to the zone's pose before (or instead of) a glide
    bool SetAsDefaultPos = false;      // fixed-pose zone: its pose becomes the camera's default pose
    bool setOnCollision = false;       // fire on the player's entry instead of on enabling
    bool WalingCamEnable = false;      // follow zone: glide onto Lookat and keep following it
    bool CanInit = false;              // follow zone fired on enable: end the slackline follow first
    bool SlackLineCamEnable = false;   // snap-only zone (enable path): place the rig, start nothing
    hl::Ref<hl::Transform> Lookat;     // the follow target; its pose is where a follow zone puts the rig
    // Trigger follow zone: when the player leaves the volume while the camera still follows this
    // zone's Lookat, the following ends and the camera glides back to its default pose. Leaving by
    // being switched off (the player's collider or the zone's own) is no exit.
    bool ResetOnExit = false;

    static constexpr std::string_view kPlayerTag = "Player";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(hl::Collider& other) override;
    void OnTriggerExit(hl::Collider& other) override;
    // Developer overlay: a trigger zone's volume as a translucent green box.
    void OnDrawGizmos() override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    // Applies the zone on enable (the delayed call).
    void dely();
    // Places the camera rig at the zone's pose at once.
    void Snap();

    hl::Ref<hl::BoxCollider> boxCollider;  // the zone's own volume, found once when woken
};
