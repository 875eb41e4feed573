/*
 * Passes the task's start to the mini-game controller it holds, and answers queries for that
 * controller's object and fog, with null when there is none.
 */
#include "zipline/ZipLine_Adapter.h"

#include "platform/core/Debug.h"
#include "zipline/ZipLine_miniGame.h"

void ZipLine_Adapter::OnSetup() {
    if (ZipLine_miniGame* game = controller) {
        game->OnSetup();
        return;
    }
    hl::Debug::LogError("ZipLine_Adapter \"" + GetGameObject().name + "\": no zipline controller handed in to start");
}

hl::GameObject* ZipLine_Adapter::MiniGameObject() const {
    ZipLine_miniGame* game = controller;
    return game != nullptr ? &game->GetGameObject() : nullptr;
}

// Points into the controller, so the result must not outlive it.
const FogThings* ZipLine_Adapter::MiniGameFog() const {
    const ZipLine_miniGame* game = controller;
    return game != nullptr ? &game->Fog : nullptr;
}
