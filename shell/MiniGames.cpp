/*
 * Publishes itself as instance on waking, then resets the slackline mini-game.
 */
#include "shell/MiniGames.h"

#include "slackline/BalanceWalk_MiniGame.h"

void MiniGames::Awake() {
    instance = this;
    if (BalanceWalk_MiniGame* slackline = Slackline_MiniGame) slackline->Reset();
}
