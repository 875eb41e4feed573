#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hl {
class Animator;
}

namespace content {

// Keeps a character's hands on two points (the walker's fists on its rod, the rider's on the handle
// bar) through its animator's hand goals, in the inverse-kinematics pass of layer 0. It sits on the
// animator's object; with a target missing that hand is left to the clip.
class HandTargets : public hl::Component {
public:
    hl::Ref<hl::Animator> anim;
    hl::Ref<hl::Transform> leftTarget;
    hl::Ref<hl::Transform> rightTarget;
    float positionWeight = 1.0f;  // 0..1
    float rotationWeight = 0.5f;  // 0..1: a little of the target's turn, the rest from the clip

    void OnAnimatorIK(int layer) override;
};

}  // namespace content
