#pragma once

#include "platform/animation/Skeleton.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hl {
class Animator;
}

// One hand's goal for the animator's inverse kinematics: where the hand goes and how much.
struct IKData {
    hl::Ref<hl::Transform> dummyTarget;  // its world position and rotation become the goal
    float positionWeight = 0.0f;         // 0..1
    float rotationWeight = 0.0f;         // 0..1

    // Applies the record to one goal of the animator: position, rotation, then the two weights.
    // Call it from the inverse-kinematics pass. Without a target nothing is set.
    void SetIK(hl::Animator& animator, hl::AvatarIKGoal goal) const noexcept;
};
