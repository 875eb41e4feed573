#pragma once

#include <string_view>

#include "character/IKData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hl {
class Animator;
}

// Pins the walker's hands to two targets on the rod through the animator's inverse-kinematics goals
// while the walker is on the platform or the rope; after a win it fades animation layer 0 out.
// It sits with the character's animator, whose inverse-kinematics pass calls it.
class IKSetup : public hl::Component {
public:
    bool shouldWork = true;     // the hand goals are applied
    hl::Ref<hl::Animator> anim;  // whose goals and layer weight are set
    IKData leftHand;
    IKData rightHand;
    float lerpedTime = 0.0f;    // layer 0's weight left in the fade after a win: 1 down to about 0

    // Ramps both hands' position weights from 0 to 1 over a second and turns the goals on.
    void SetUpIK();

    // Layer 0 with the goals on: both hands go to their targets. With the goals off, any layer: the
    // layer-0 fade steps by the frame time (once for each layer whose pass is enabled).
    void OnAnimatorIK(int layer) override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    hl::Routine UpdateWeight();
};
