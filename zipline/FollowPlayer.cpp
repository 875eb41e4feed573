/*
 * Places the camera rig after the rider has moved, in LateUpdate. Normally it keeps the offset
 * measured in Start; once the ragdoll is active it eases after the first ragdoll body instead.
 * Reduced motion smooths only the sideways part of the normal follow.
 */
#include "zipline/FollowPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "character/RagdollSetup.h"
#include "shell/flow/Accessibility.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

const hl::Transform* FollowPlayer::Rider() const noexcept {
    const ZipLine_miniGame* game = controller;
    const ZiplinePlayer* rider = game != nullptr ? game->currentPlayer.Get() : nullptr;
    return rider != nullptr ? &rider->GetTransform() : nullptr;
}

void FollowPlayer::Start() {
    if (const hl::Transform* rider = Rider()) offset = GetTransform().Position() - rider->Position();
}

const hl::Transform* FollowPlayer::Fallen() const noexcept {
    const ZipLine_miniGame* game = controller;
    const ZiplinePlayer* rider = game != nullptr ? game->currentPlayer.Get() : nullptr;
    const RagdollSetup* ragdoll = rider != nullptr ? rider->regdoll.Get() : nullptr;
    // An inactive ragdoll counts as no fall, so the rig keeps following the rider itself.
    if (ragdoll == nullptr || !ragdoll->ragdollObj || !ragdoll->ragdollObj->GetGameObject().ActiveInHierarchy()) return nullptr;
    const auto& bodies = ragdoll->RagdollRig();
    const hl::Rigidbody* body = bodies.empty() ? nullptr : bodies.front().Get();
    return body != nullptr ? &body->GetTransform() : nullptr;
}

void FollowPlayer::LateUpdate() {
    hl::Transform& rig = GetTransform();
    // NOTE: after a crash the rig stays on the rider: it eases after the falling ragdoll, keeping the
    // view it had at the hit, so the fall is seen before the fail panel comes in over it.
    if (const hl::Transform* body = Fallen()) {
        // The offset is taken only on the first falling frame. Measured anew each frame, body plus
        // offset would equal the rig's own position and the rig would never move.
        if (!falling_) {
            falling_ = true;
            fallOffset_ = rig.Position() - body->Position();
            fallVelocity_ = hl::Vec3(0.0f);
        }
        rig.SetPosition(hl::Mathf::SmoothDamp(rig.Position(), body->Position() + fallOffset_, fallVelocity_, kFallSeconds,
                                              1e9f, hl::Time::DeltaTime()));
        return;
    }
    falling_ = false;
    if (const hl::Transform* rider = Rider()) {
        hl::Vec3 at = rider->Position() + offset;
        if (Accessibility::ReducedMotion()) {
            // Starting from the current x avoids a jump when the setting is switched on during a
            // ride; y and z still follow exactly.
            if (!calm_) calmX_ = at.x;
            calm_ = true;
            calmX_ = hl::Mathf::SmoothDamp(calmX_, at.x, calmVelocity_, kCalmSeconds, 1e9f, hl::Time::DeltaTime());
            at.x = calmX_;
        } else {
            calm_ = false;
            calmVelocity_ = 0.0f;
        }
        rig.SetPosition(at);
    }
    // Not reached during a fall, because that branch returns early and so keeps the view from
    // turning.
    if (AutoRotate) {
        const hl::Vec3 euler = rig.LocalEulerAngles();
        rig.SetLocalEulerAngles(hl::Vec3(euler.x, euler.y + kSpinDegreesPerSecond * hl::Time::DeltaTime(), euler.z));
    }
}
