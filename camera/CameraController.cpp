#include "camera/CameraController.h"

void CameraController::Awake() {
    if (!Instance) Instance = this;
}

void CameraController::LateUpdate() {
    if (follow.canWork) MoveSlackLineCam();
}

void CameraController::SetupCam(hl::Transform* _walkingPlayer, hl::Transform* _ropeMidPoint, DynamicRope* _currentRope) {
    follow.Setup(GetTransform(), _walkingPlayer, _ropeMidPoint, _currentRope);
}

void CameraController::Init() { follow.Init(GetTransform()); }

void CameraController::MoveSlackLineCam() { follow.Step(GetTransform()); }
