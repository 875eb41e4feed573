#pragma once

#include "shell/flow/Adapter.h"

class ZipLine_miniGame;

// The zipline task of a level: starting it begins a run of the zipline mini-game it is handed.
class ZipLine_Adapter : public Adapter {
public:
    hl::Ref<ZipLine_miniGame> controller;  // handed in by the scene's builder
    void OnSetup() override;

protected:
    [[nodiscard]] hl::GameObject* MiniGameObject() const override;
    [[nodiscard]] const FogThings* MiniGameFog() const override;
};
