#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

// Swaps an animated character for its physics ragdoll, which starts in exactly the character's
// current pose and then falls under physics. The ragdoll is a twin hierarchy of bodies and joints on
// the same bones, hidden until the swap.
class RagdollSetup : public hl::Component {
public:
    hl::Ref<hl::Transform> playerObj;   // the animated character's root; hidden by the swap
    hl::Ref<hl::Transform> ragdollObj;  // the ragdoll's root; shown by the swap
    // May be empty: an extra object that becomes a free body of its own at the swap, with a small
    // upward kick (a held prop flying off).
    hl::Ref<hl::Transform> Joint;

    // The two bone lists, parallel: entry i of the ragdoll's bodies is the body of the bone that entry
    // i of the character's bones names. The character's list may be longer; extra bones are ignored.
    void SetRig(std::vector<hl::Ref<hl::Transform>> playerBones, std::vector<hl::Ref<hl::Rigidbody>> ragdollBodies);
    [[nodiscard]] const std::vector<hl::Ref<hl::Transform>>& PlayerRig() const noexcept { return playerRig; }
    [[nodiscard]] const std::vector<hl::Ref<hl::Rigidbody>>& RagdollRig() const noexcept { return ragdollRig; }

    // Puts the ragdoll on the character bone by bone, hands it to physics at rest, hides the
    // character and shows the ragdoll; then kicks Joint off as a body of its own, if set.
    void ActivateRagdoll();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

    // The upward impulse given to Joint's new body, newton seconds along world up.
    static constexpr float kJointKick = 2.0f;

private:
    // Every ragdoll body at rest, in list order.
    void ResetRbVelocity();

    std::vector<hl::Ref<hl::Transform>> playerRig;
    std::vector<hl::Ref<hl::Rigidbody>> ragdollRig;
};
