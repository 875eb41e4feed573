/*
 * On the animator's layer 0 pass, copies each target's world position and rotation, with the
 * shared weights, into the matching hand goal.
 */
#include "content/assets/HandTargets.h"

#include "platform/animation/Animator.h"

namespace content {

void HandTargets::OnAnimatorIK(int layer) {
    hl::Animator* animator = anim.Get();
    if (layer != 0 || animator == nullptr) return;
    auto apply = [&](hl::AvatarIKGoal goal, const hl::Transform* target) {
        // Returns before touching the weights, so a missing target on one side does not affect the
        // other hand.
        if (target == nullptr) return;
        animator->SetIKPosition(goal, target->Position());
        animator->SetIKRotation(goal, target->Rotation());
        animator->SetIKPositionWeight(goal, positionWeight);
        animator->SetIKRotationWeight(goal, rotationWeight);
    };
    apply(hl::AvatarIKGoal::LeftHand, leftTarget.Get());
    apply(hl::AvatarIKGoal::RightHand, rightTarget.Get());
}

}  // namespace content
