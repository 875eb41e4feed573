#pragma once

#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "slackline/DynamicRope.h"

// The slackline follow shared by the gameplay camera (CameraControll) and the stand-alone rope
// camera (CameraController): both keep the same fields under the same names, and these steps work
// on either. The rig carries position and pitch; its first child, the camera, carries the aim.
namespace camera::detail {

// Captures the rig's offset from the walker and its yaw and roll, finds the camera child and ends
// the follow (canWork false). Without a walker the offset keeps its last value.
template <class Rig>
void InitSlacklineFollow(Rig& rig) noexcept {
    hl::Transform& self = rig.GetTransform();
    const hl::Vec3 position = self.Position();
    if (const hl::Transform* walker = rig.targetObj.Get()) {
        rig.offset = hl::Vec3(position.x, position.y, position.z - walker->Position().z);
    }
    const hl::Vec3 euler = self.EulerAngles();
    rig.desiredAngle = hl::Vec3(rig.angleLimit.x, euler.y, euler.z);
    rig._cam = self.GetChild(0);
    rig.canWork = false;
}

// After Init: turns the follow on, pitches the rig to angleLimit.x at once and points the camera
// straight along the rig.
template <class Rig>
void StartSlacklineFollow(Rig& rig) noexcept {
    rig.RotateCamera = false;
    rig.canWork = true;
    hl::Transform& self = rig.GetTransform();
    const hl::Vec3 euler = self.EulerAngles();
    rig.desiredAngle = hl::Vec3(rig.angleLimit.x, euler.y, euler.z);
    self.SetEulerAngles(rig.desiredAngle);
    if (!rig._cam) rig._cam = self.GetChild(0);
    if (hl::Transform* cam = rig._cam.Get()) cam->SetLocalRotation(hl::Quaternion::Identity());
}

// One follow step, late in the frame: the rig's z follows the walker, its pitch follows the
// progress along the rope, and the camera eases its aim. The aim factors are fractions of the
// remaining turn per frame, so the aim eases in exponentially; the jump aim is three times as fast.
template <class Rig>
void StepSlacklineFollow(Rig& rig) noexcept {
    hl::Transform& self = rig.GetTransform();
    const hl::Transform* walker = rig.targetObj.Get();
    if (walker == nullptr) return;  // the walker is gone: the rig stays where it is
    const hl::Vec3 walkerPosition = walker->Position();
    rig.desiredPos = hl::Vec3(rig.offset.x, rig.offset.y, walkerPosition.z + rig.offset.z);
    self.SetPosition(rig.desiredPos);

    const DynamicRope* rope = rig.currentRope.Get();
    const float progress = rope != nullptr ? rope->distanceCovered : 0.0f;
    rig.desiredAngle.x = hl::Mathf::Lerp(rig.angleLimit.x, rig.angleLimit.y, rig.xAngleBehave.Evaluate(progress));
    self.SetEulerAngles(rig.desiredAngle);

    hl::Transform* cam = rig._cam.Get();
    if (cam == nullptr) return;
    const float dt = hl::Time::DeltaTime();
    const hl::Transform* midPoint = rig._midPoint.Get();
    if (rig.IsJumping) {
        const hl::Quat look = hl::Quaternion::LookRotation(walkerPosition - rig.desiredPos);
        cam->SetRotation(hl::Quaternion::Lerp(cam->Rotation(), look, 3.0f * dt));
    } else if (rig.RotateCamera && midPoint != nullptr) {
        const hl::Quat look = hl::Quaternion::LookRotation(midPoint->Position() + rig.midPointOffset - rig.desiredPos);
        cam->SetRotation(hl::Quaternion::Slerp(cam->Rotation(), look, dt));
    } else {
        cam->SetLocalRotation(hl::Quaternion::Slerp(cam->LocalRotation(), hl::Quaternion::Identity(), dt));
    }
}

}  // namespace camera::detail
