#include "slackline/SlackLine_Adapter.h"

#include "platform/core/Debug.h"
#include "shell/flow/MiniGames.h"
#include "slackline/BalanceWalk_MiniGame.h"

namespace {
BalanceWalk_MiniGame* Controller() {
    MiniGames* registry = MiniGames::instance;
    return registry != nullptr ? registry->Slackline_MiniGame.Get() : nullptr;
}
}  // namespace

void SlackLine_Adapter::OnSetup() {
    if (BalanceWalk_MiniGame* controller = Controller()) {
        controller->OnSetup();
        return;
    }
    hl::Debug::LogError("SlackLine_Adapter \"" + GetGameObject().name +
                        "\": no slackline controller in MiniGames to start");
}

hl::GameObject* SlackLine_Adapter::MiniGameObject() const {
    BalanceWalk_MiniGame* controller = Controller();
    return controller != nullptr ? &controller->GetGameObject() : nullptr;
}

const FogThings* SlackLine_Adapter::MiniGameFog() const {
    BalanceWalk_MiniGame* controller = Controller();
    return controller != nullptr ? &controller->fog : nullptr;
}
