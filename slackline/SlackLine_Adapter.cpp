/*
 * Forwards a level task's start, object and fog queries to the mini-game in controller; each call
 * handles an empty reference on its own.
 */
#include "slackline/SlackLine_Adapter.h"

#include "platform/core/Debug.h"
#include "slackline/BalanceWalk_MiniGame.h"

void SlackLine_Adapter::OnSetup() {
    if (BalanceWalk_MiniGame* game = controller) {
        game->OnSetup();
        return;
    }
    // Reached only with an empty controller: no run begins, and the message names this object.
    hl::Debug::LogError("SlackLine_Adapter \"" + GetGameObject().name +
                        "\": no slackline controller handed in to start");
}

hl::GameObject* SlackLine_Adapter::MiniGameObject() const {
    BalanceWalk_MiniGame* game = controller;
    return game != nullptr ? &game->GetGameObject() : nullptr;
}

const FogThings* SlackLine_Adapter::MiniGameFog() const {
    const BalanceWalk_MiniGame* game = controller;
    return game != nullptr ? &game->fog : nullptr;
}
