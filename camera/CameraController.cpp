#include "camera/CameraController.h"

#include "camera/SlacklineFollow.h"

void CameraController::Awake() {
    if (!Instance) Instance = this;
}

void CameraController::LateUpdate() {
    if (canWork) MoveSlackLineCam();
}

void CameraController::SetupCam(hl::Transform* _walkingPlayer, hl::Transform* _ropeMidPoint, DynamicRope* _currentRope) {
    _midPoint = _ropeMidPoint;
    currentRope = _currentRope;
    targetObj = _walkingPlayer;
    Init();
    camera::detail::StartSlacklineFollow(*this);
}

void CameraController::Init() { camera::detail::InitSlacklineFollow(*this); }

void CameraController::MoveSlackLineCam() { camera::detail::StepSlacklineFollow(*this); }
