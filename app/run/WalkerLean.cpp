#include "app/run/WalkerLean.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "slackline/WalkingPlayer.h"

namespace app {

const WalkingPlayer* VisibleWalker() noexcept {
    const BalanceWalk_MiniGame* controller = BalanceWalk_MiniGame::Instance;
    const WalkingPlayer* walker = controller != nullptr ? controller->currentPlayer.Get() : nullptr;
    return walker != nullptr && walker->GetGameObject().ActiveInHierarchy() ? walker : nullptr;
}

float VisibleLean(const WalkingPlayer& walker) noexcept {
    const hl::Vec3 up = walker.GetTransform().Rotation() * hl::Vec3(0.0f, 1.0f, 0.0f);
    return std::atan2(-up.x, up.y) * hl::Mathf::kRad2Deg;
}

WalkerLean::Reading WalkerLean::Read(const WalkingPlayer& walker, float dt) noexcept {
    const float lean = VisibleLean(walker);
    if (!seen_ || walker_ != walker.InstanceId()) {
        walker_ = walker.InstanceId();
        last_ = lean;
        seen_ = true;
    }
    const float rate = dt > 0.0f ? (lean - last_) / dt : 0.0f;
    last_ = lean;
    return {lean, rate};
}

}  // namespace app
