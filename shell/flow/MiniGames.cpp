/*
 * Publishes the registry before the resets, so code they run already finds it; unassigned
 * controllers are skipped.
 */
#include "shell/flow/MiniGames.h"

#include "slackline/BalanceWalk_MiniGame.h"
#include "zipline/ZipLine_miniGame.h"

void MiniGames::Awake() {
    instance = this;
    if (BalanceWalk_MiniGame* slackline = Slackline_MiniGame) slackline->Reset();
    if (ZipLine_miniGame* zipline = ZipLine_MiniGame) zipline->Reset();
}
