/*
 * Turns a lean value into a clamped amount through the curve and writes it to one axis of the
 * target's local pose. RotateTarget and MoveTarget share Desired and differ in the axis they
 * write, while ResetTransform works on the stored rest pose.
 */
#include "rope/DynamicBodyData.h"

#include <algorithm>

#include "platform/core/Debug.h"

float DynamicBodyData::Desired(float lerpedTime) const noexcept {
    const float limit = static_cast<float>(std::max(LimitAngle, 0));
    // With LimitAngle 30, a curve value of 0.5 gives -15, and a value of 2 gives -60, which is
    // clamped to -30.
    return hl::Mathf::Clamp(Behaviour.Evaluate(lerpedTime) * -limit, -limit, limit);
}

void DynamicBodyData::RotateTarget(float lerpedTime) noexcept {
    // Set before the target check, so desiredAngle is current even without a target.
    desiredAngle = Desired(lerpedTime);
    hl::Transform* target = targetObject.Get();
    if (target == nullptr) return;
    const hl::Vec3 euler = target->LocalEulerAngles();
    target->SetLocalEulerAngles(hl::Vec3(euler.x, euler.y, desiredAngle + ZOffset));
}

void DynamicBodyData::MoveTarget(float lerpedTime) noexcept {
    desiredAngle = Desired(lerpedTime);
    hl::Transform* target = targetObject.Get();
    if (target == nullptr) return;
    const hl::Vec3 local = target->LocalPosition();
    target->SetLocalPosition(hl::Vec3(desiredAngle + ZOffset, local.y, local.z));
}

void DynamicBodyData::ResetTransform() {
    hl::Transform* target = targetObject.Get();
    if (target == nullptr) return;
    if (stored_ && initialPos == target->LocalPosition()) {
        target->SetLocalPosition(initialPos);
        target->SetLocalEulerAngles(initialRot);
        hl::Debug::Log("Rod Resseted");
        return;
    }
    const hl::Vec3 euler = target->LocalEulerAngles();
    initialPos = target->LocalPosition();
    initialRot = hl::Vec3(euler.x, euler.y, ZOffset);
    stored_ = true;
}
