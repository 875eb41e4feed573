#pragma once

#include "platform/core/Component.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class DynamicRope;

// A stand-alone rope-follow camera on a rig whose first child is the camera: the slackline follow
// of CameraControll without its transitions, zones and default pose. Idle until SetupCam, then
// following for good (a later SetupCam starts it over).
class CameraController : public hl::Component {
public:
    static inline hl::Ref<CameraController> Instance;  // the first one woken; later ones leave it
    bool RotateCamera = false;          // aim at the rope's mid point
    bool IsJumping = false;             // aim at the walker
    hl::Ref<hl::Transform> targetObj;   // the walker
    hl::Vec2 angleLimit{0.0f};          // rig pitch in degrees at blend 0 (x) and 1 (y), 0..90
    hl::Vec3 midPointOffset{0.0f};      // world offset added to the mid point when aiming
    hl::Curve xAngleBehave;             // progress along the rope 0..1 -> pitch blend
    hl::Ref<hl::Transform> _cam;        // the rig's first child
    hl::Ref<hl::Transform> _midPoint;   // the rope's moving mid point
    hl::Ref<DynamicRope> currentRope;
    hl::Vec3 offset{0.0f};              // (rig x, rig y, rig z - walker z) at set-up, world axes
    hl::Vec3 desiredPos{0.0f};          // rig position of the last step
    hl::Vec3 desiredAngle{0.0f};        // rig world Euler angles: (pitch, yaw at set-up, roll at set-up)
    bool canWork = false;               // following

    void Awake() override;
    void LateUpdate() override;

    // Starts following a walker along a rope.
    void SetupCam(hl::Transform* _walkingPlayer, hl::Transform* _ropeMidPoint, DynamicRope* _currentRope);

private:
    void Init();
    void MoveSlackLineCam();
};
