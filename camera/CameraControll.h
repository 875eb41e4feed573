#pragma once

#include <string_view>

#include "camera/SlacklineFollow.h"
#include "platform/core/Component.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

// The gameplay scene's camera controller, on the camera rig; the rig's first child is the camera.
// It moves the rig three ways:
//   - a fixed-pose transition (MoveCamera): a glide to a world pose (camera zones, the default pose);
//   - a follow transition (FollowCamera): a glide to a pose relative to camTarget, then, while
//     canFollow, glued to it every frame;
//   - the slackline follow (late in each frame while canWork): the rig tracks the walker along the
//     rope and pitches with its progress; the camera aims at the rope's mid point, at the jumping
//     walker or straight ahead.
// The slackline follow runs after the routines, so while it is on it overrides a transition's pose.
// Other parts switch its aim and move its aim point through `follow` (RotateCamera, IsJumping,
// midPointOffset).
class CameraControll : public hl::Component {
public:
    // --- transitions ---
    float speed = 1.0f;                 // progress per second: a transition lasts 1 / speed s
    hl::Vec3 InitPosition{0.0f};        // rig world position when the transition started
    hl::Vec3 desirePosition{0.0f};      // fixed pose: target position; follow: world offset from camTarget
    hl::Quat InitAngle = hl::Quaternion::Identity();      // rig world rotation at a fixed-pose start
    hl::Quat desireAngle = hl::Quaternion::Identity();    // fixed pose: target rotation
    hl::Quat InitAnglePos = hl::Quaternion::Identity();   // rig world rotation at a follow start
    hl::Quat desireAnglePos = hl::Quaternion::Identity(); // follow: rotation in camTarget's frame
    hl::Curve anim;                     // easing: progress 0..1 -> position blend
    bool canFollow = false;             // after a follow transition, stay glued to camTarget
    hl::Ref<hl::Transform> camTarget;   // the follow target (camera zones set it)
    hl::Vec3 positionOffset{0.0f};      // world position of the last follow step
    hl::Quat AngleOffset = hl::Quaternion::Identity();    // world rotation of the last follow step
    static inline hl::Ref<CameraControll> Instance;       // the controller of the loaded scene
    float t = 1.1f;                     // progress of the running transition, shared by both kinds
    hl::Vec3 OrignalPosition{0.0f};     // the default pose
    hl::Quat orignalRotation = hl::Quaternion::Identity();

    // --- slackline follow ---
    SlacklineFollow follow;

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    // Developer overlay: lines from the rig to its follow target, the walker and the aim point.
    void OnDrawGizmos() override;

    // --- operations ---
    // Glides to a world pose; with _setasDefault the pose becomes the default pose too. On an
    // inactive rig only the targets are recorded.
    void UpdateData(const hl::Vec3& pos, const hl::Quat& rotation, bool _setasDefault);
    // Glides to camTarget's pose offset by (pos, Rot), then follows it while canFollow. With
    // canInit the slackline follow ends first. Without a camTarget nothing moves.
    void UpdateWalkingCam(const hl::Vec3& pos, const hl::Quat& Rot, bool canInit);
    // Glides back to the default pose.
    void RestToOrignal();
    // Starts the slackline follow of a walker on a rope for a new run.
    void SetupSlacklineCam(hl::Transform* _walkingPlayer, hl::Transform* _ropeMidPoint, RopeProgress _currentRope);

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    void SetOrignal();
    void SetInit();
    void Init();
    void MoveSlackLineCam();
    hl::Routine MoveCamera();
    hl::Routine FollowCamera();
};
