/*
 * Steers the hands from the animator's inverse-kinematics pass, in one of two modes. While
 * shouldWork is set, layer 0 gets both hand goals, with position weights that UpdateWeight raises
 * over a second; once it is cleared, lerpedTime fades layer 0's weight.
 */
#include "character/IKSetup.h"

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"

void IKSetup::SetUpIK() {
    StartCoroutine(UpdateWeight());
    shouldWork = true;
}

hl::Routine IKSetup::UpdateWeight() {
    float t = 0.0f;
    while (t < 1.0f) {
        t += hl::Time::DeltaTime();
        leftHand.positionWeight = t;
        rightHand.positionWeight = t;
        co_await hl::NextFrame{};
    }
}

void IKSetup::OnAnimatorIK(int layer) {
    hl::Animator* animator = anim;
    if (animator == nullptr) return;
    if (shouldWork) {
        if (layer != 0) return;
        leftHand.SetIK(*animator, hl::AvatarIKGoal::LeftHand);
        rightHand.SetIK(*animator, hl::AvatarIKGoal::RightHand);
        return;
    }
    if (lerpedTime > 0.0f) {
        // From 1, a frame of 0.02 s leaves 0.98; at 0 or below the layer's weight is no longer
        // touched.
        lerpedTime -= hl::Time::DeltaTime();
        animator->SetLayerWeight(0, lerpedTime);
    }
}

const hl::Operation* IKSetup::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&IKSetup::SetUpIK>("SetUpIK")};
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
