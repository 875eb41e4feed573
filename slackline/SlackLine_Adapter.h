#pragma once

#include "shell/flow/Adapter.h"

class BalanceWalk_MiniGame;

// The slackline task of a level: starting it begins a run of the slackline mini-game it is handed.
class SlackLine_Adapter : public Adapter {
public:
    hl::Ref<BalanceWalk_MiniGame> controller;  // handed in by the scene's builder
    void OnSetup() override;

protected:
    [[nodiscard]] hl::GameObject* MiniGameObject() const override;
    [[nodiscard]] const FogThings* MiniGameFog() const override;
};
