#pragma once

#include "shell/flow/Adapter.h"

// The zipline task of a level: starting it begins a run of the zipline mini-game, reached through
// the registry.
class ZipLine_Adapter : public Adapter {
public:
    void OnSetup() override;

protected:
    [[nodiscard]] hl::GameObject* MiniGameObject() const override;
    [[nodiscard]] const FogThings* MiniGameFog() const override;
};
