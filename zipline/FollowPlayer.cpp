#include "zipline/FollowPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

const hl::Transform* FollowPlayer::Rider() const noexcept {
    const ZipLine_miniGame* game = controller;
    const ZiplinePlayer* rider = game != nullptr ? game->currentPlayer.Get() : nullptr;
    return rider != nullptr ? &rider->GetTransform() : nullptr;
}

void FollowPlayer::Start() {
    controller = ZipLine_miniGame::Registered();
    if (const hl::Transform* rider = Rider()) offset = GetTransform().Position() - rider->Position();
}

void FollowPlayer::LateUpdate() {
    hl::Transform& rig = GetTransform();
    if (const hl::Transform* rider = Rider()) rig.SetPosition(rider->Position() + offset);
    if (AutoRotate) {
        const hl::Vec3 euler = rig.LocalEulerAngles();
        rig.SetLocalEulerAngles(hl::Vec3(euler.x, euler.y + kSpinDegreesPerSecond * hl::Time::DeltaTime(), euler.z));
    }
}
