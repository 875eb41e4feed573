#include "zipline/FollowPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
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

void FollowPlayer::LateUpdate() {
    hl::Transform& rig = GetTransform();
    if (const hl::Transform* rider = Rider()) {
        hl::Vec3 at = rider->Position() + offset;
        if (Accessibility::ReducedMotion()) {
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
    if (AutoRotate) {
        const hl::Vec3 euler = rig.LocalEulerAngles();
        rig.SetLocalEulerAngles(hl::Vec3(euler.x, euler.y + kSpinDegreesPerSecond * hl::Time::DeltaTime(), euler.z));
    }
}
