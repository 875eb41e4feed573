/*
 * Hands one target's world pose and the two stored weights to the animator for a single goal,
 * without clamping the weights here.
 */
#include "character/IKData.h"

#include "platform/animation/Animator.h"

void IKData::SetIK(hl::Animator& animator, hl::AvatarIKGoal goal) const noexcept {
    const hl::Transform* target = dummyTarget;
    if (target == nullptr) return;
    animator.SetIKPosition(goal, target->Position());
    animator.SetIKRotation(goal, target->Rotation());
    animator.SetIKPositionWeight(goal, positionWeight);
    animator.SetIKRotationWeight(goal, rotationWeight);
}
