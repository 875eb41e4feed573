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

    // After the swap the ragdoll is watched each fixed step and put to sleep, every body at once,
    // when it has come to rest (all its bodies slower than the rest speeds for kRestTime), or when it
    // has fallen kLostDrop below where it was swapped in and no body of it is in the main camera's
    // view any more (a fall into the valley, which nobody follows down). Joint's body, once it flew
    // off, is judged and put to sleep with them. Asleep, its joints and contacts cost nothing until
    // something touches it.
    void FixedUpdate() override;
    // Whether every body of the ragdoll sleeps (Joint's body, watched with them, is not counted).
    [[nodiscard]] bool Resting() const noexcept;

    static constexpr float kRestSpeed = 0.35f;  // m/s: a twitch below this is taken as lying still
    static constexpr float kRestSpin = 0.6f;    // rad/s
    static constexpr float kRestTime = 0.4f;    // seconds below both before it sleeps
    static constexpr float kLostDrop = 8.0f;    // metres under the swap, out of view, before it sleeps

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

    // The upward impulse given to Joint's new body, newton seconds along world up.
    static constexpr float kJointKick = 2.0f;

private:
    // Every ragdoll body at rest, in list order.
    void ResetRbVelocity();
    void SleepAll();
    [[nodiscard]] hl::Rigidbody* PropBody() const noexcept;  // Joint's body once it flew off
    [[nodiscard]] bool AnyInView() const noexcept;

    std::vector<hl::Ref<hl::Transform>> playerRig;
    std::vector<hl::Ref<hl::Rigidbody>> ragdollRig;
    bool watching_ = false;  // swapped in and not yet put to sleep
    float stillFor_ = 0.0f;  // seconds every body has been below the rest speeds
    float swapY_ = 0.0f;     // height of the first body at the swap
};
