/*
 * Polls the controller and its current walker each frame and moves the group's alpha one step
 * toward shown or hidden.
 */
#include "content/scenes/JumpButtonFade.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "slackline/WalkingPlayer.h"

namespace content {

void JumpButtonFade::Update() {
    hl::CanvasGroup* fade = group;
    if (fade == nullptr) return;
    const BalanceWalk_MiniGame* controller = game;
    const WalkingPlayer* walker = controller != nullptr ? controller->currentPlayer.Get() : nullptr;
    const bool offered = controller != nullptr && controller->GameCanWork && walker != nullptr && !walker->IsDead;
    const float step = hl::Time::UnscaledDeltaTime() / kFadeSeconds;
    // A 0.05 s frame gives a step of 0.25, so a full fade takes four; a change midway turns back
    // from the current alpha.
    fade->alpha = std::clamp(fade->alpha + (offered ? step : -step), 0.0f, 1.0f);
}

}  // namespace content
