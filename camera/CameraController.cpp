/*
 * Connects a rig to a SlacklineFollow: SetupCam passes it the rig, walker, rope mid point and
 * progress source, and LateUpdate steps it while canWork is set.
 */
#include "camera/CameraController.h"

#include <utility>

void CameraController::Awake() {
    if (!Instance) Instance = this;
}

void CameraController::LateUpdate() {
    if (follow.canWork) MoveSlackLineCam();
}

void CameraController::SetupCam(hl::Transform* _walkingPlayer, hl::Transform* _ropeMidPoint,
                                RopeProgress _currentRope) {
    follow.Setup(GetTransform(), _walkingPlayer, _ropeMidPoint, std::move(_currentRope));
}

void CameraController::Init() { follow.Init(GetTransform()); }

void CameraController::MoveSlackLineCam() { follow.Step(GetTransform()); }
