#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class BalanceWalk_MiniGame;
class ZipLine_miniGame;

// The registry of the gameplay scene's mini-game controllers: every part of the game reaches them
// through MiniGames::instance. When it wakes it resets both controllers, so the mini-games start
// hidden and idle whatever the scene left them as.
class MiniGames : public hl::Component {
public:
    // The live registry (the last woken wins).
    static inline hl::Ref<MiniGames> instance;

    hl::Ref<BalanceWalk_MiniGame> Slackline_MiniGame;
    hl::Ref<ZipLine_miniGame> ZipLine_MiniGame;

    void Awake() override;
};
