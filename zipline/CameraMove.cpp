/*
 * Moves the holder each late frame by a share of its remaining gap, toward the marker or the
 * position stored in Start, as the controller's boost flag decides.
 */
#include "zipline/CameraMove.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "zipline/ZipLine_miniGame.h"

void CameraMove::Start() {
    if (const hl::GameObject* holder = CamAdapter) InitPos = holder->GetTransform().LocalPosition();
}

void CameraMove::LateUpdate() {
    hl::GameObject* holder = CamAdapter;
    const ZipLine_miniGame* game = controler;
    if (holder == nullptr || game == nullptr) return;
    hl::Transform& t = holder->GetTransform();
    const float dt = hl::Time::DeltaTime();
    const hl::GameObject* far = farPos;
    // A boost without a marker matches neither branch, so the holder stays put.
    if (game->Isboost && far != nullptr) {
        t.SetLocalPosition(hl::Mathf::Lerp(t.LocalPosition(), far->GetTransform().LocalPosition(), kOutRate * dt));
    } else if (!game->Isboost) {
        t.SetLocalPosition(hl::Mathf::Lerp(t.LocalPosition(), InitPos, kHomeRate * dt));
    }
}
