#include "zipline/ZipLine_Adapter.h"

#include "platform/core/Debug.h"
#include "zipline/ZipLine_miniGame.h"

void ZipLine_Adapter::OnSetup() {
    if (ZipLine_miniGame* controller = ZipLine_miniGame::Registered()) {
        controller->OnSetup();
        return;
    }
    hl::Debug::LogError("ZipLine_Adapter \"" + GetGameObject().name + "\": no zipline controller in MiniGames to start");
}

hl::GameObject* ZipLine_Adapter::MiniGameObject() const {
    ZipLine_miniGame* controller = ZipLine_miniGame::Registered();
    return controller != nullptr ? &controller->GetGameObject() : nullptr;
}

const FogThings* ZipLine_Adapter::MiniGameFog() const {
    ZipLine_miniGame* controller = ZipLine_miniGame::Registered();
    return controller != nullptr ? &controller->Fog : nullptr;
}
