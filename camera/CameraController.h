#pragma once

#include "camera/SlacklineFollow.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

// A stand-alone rope-follow camera on a rig whose first child is the camera: the slackline follow
// of CameraControll without its transitions, zones and default pose. Idle until SetupCam, then
// following for good (a later SetupCam starts it over).
class CameraController : public hl::Component {
public:
    static inline hl::Ref<CameraController> Instance;  // the first one woken; later ones leave it
    SlacklineFollow follow;

    void Awake() override;
    void LateUpdate() override;

    // Starts following a walker along a rope.
    void SetupCam(hl::Transform* _walkingPlayer, hl::Transform* _ropeMidPoint, RopeProgress _currentRope);

private:
    void Init();
    void MoveSlackLineCam();
};
