#pragma once

#include "shell/flow/Adapter.h"

// The slackline task of a level: starting it begins a run of the slackline mini-game, reached
// through the registry.
class SlackLine_Adapter : public Adapter {
public:
    void OnSetup() override;

protected:
    [[nodiscard]] hl::GameObject* MiniGameObject() const override;
    [[nodiscard]] const FogThings* MiniGameFog() const override;
};
