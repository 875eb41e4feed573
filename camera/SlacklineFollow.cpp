#include "camera/SlacklineFollow.h"

#include <utility>

#include "platform/core/Time.h"
#include "shell/flow/Accessibility.h"

void SlacklineFollow::Setup(hl::Transform& rig, hl::Transform* walker, hl::Transform* ropeMidPoint,
                            RopeProgress rope) noexcept {
    _midPoint = ropeMidPoint;
    currentRope = std::move(rope);
    targetObj = walker;
    Init(rig);
    RotateCamera = false;
    canWork = true;
    const hl::Vec3 euler = rig.EulerAngles();
    desiredAngle = hl::Vec3(angleLimit.x, euler.y, euler.z);
    rig.SetEulerAngles(desiredAngle);
    if (!_cam) _cam = rig.GetChild(0);
    if (hl::Transform* cam = _cam.Get()) cam->SetLocalRotation(hl::Quaternion::Identity());
}

void SlacklineFollow::Init(hl::Transform& rig) noexcept {
    const hl::Vec3 position = rig.Position();
    if (const hl::Transform* walker = targetObj.Get()) {
        offset = hl::Vec3(position.x, position.y, position.z - walker->Position().z);
    }
    const hl::Vec3 euler = rig.EulerAngles();
    desiredAngle = hl::Vec3(angleLimit.x, euler.y, euler.z);
    _cam = rig.GetChild(0);
    canWork = false;
}

void SlacklineFollow::Step(hl::Transform& rig) noexcept {
    const hl::Transform* walker = targetObj.Get();
    if (walker == nullptr) return;  // the walker is gone: the rig stays where it is
    const hl::Vec3 walkerPosition = walker->Position();
    desiredPos = hl::Vec3(offset.x, offset.y, walkerPosition.z + offset.z);
    rig.SetPosition(desiredPos);

    desiredAngle.x = hl::Mathf::Lerp(angleLimit.x, angleLimit.y, xAngleBehave.Evaluate(currentRope.Read()));
    rig.SetEulerAngles(desiredAngle);

    // The aim factors are fractions of the remaining turn per frame, so the aim eases in
    // exponentially; the jump aim is three times as fast.
    hl::Transform* cam = _cam.Get();
    if (cam == nullptr) return;
    const float dt = hl::Time::DeltaTime();
    const hl::Transform* midPoint = _midPoint.Get();
    // Reduced motion: the camera looks along the rig, whose pitch follows the progress smoothly,
    // and never swings to the wind, the rope's wobble or a jump.
    if (Accessibility::ReducedMotion()) {
        cam->SetLocalRotation(hl::Quaternion::Slerp(cam->LocalRotation(), hl::Quaternion::Identity(), dt));
    } else if (IsJumping) {
        const hl::Quat look = hl::Quaternion::LookRotation(walkerPosition - desiredPos);
        cam->SetRotation(hl::Quaternion::Lerp(cam->Rotation(), look, 3.0f * dt));
    } else if (RotateCamera && midPoint != nullptr) {
        const hl::Quat look =
            hl::Quaternion::LookRotation(midPoint->Position() + midPointOffset - desiredPos);
        cam->SetRotation(hl::Quaternion::Slerp(cam->Rotation(), look, dt));
    } else {
        cam->SetLocalRotation(hl::Quaternion::Slerp(cam->LocalRotation(), hl::Quaternion::Identity(), dt));
    }
}
