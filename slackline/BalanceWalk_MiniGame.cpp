#include "slackline/BalanceWalk_MiniGame.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Ui.h"
#include "shell/GameData.h"
#include "slackline/DynamicRope.h"
#include "slackline/WalkingPlayer.h"

void BalanceWalk_MiniGame::Awake() {
    Instance = this;
}

DynamicRope* BalanceWalk_MiniGame::CurrentRope() const noexcept {
    if (currentRope < 0 || currentRope >= static_cast<int>(allRopes.size())) return nullptr;
    return allRopes[static_cast<std::size_t>(currentRope)];
}

void BalanceWalk_MiniGame::Reset() {
    const int tutorial = GameData::SL_Tutorial();
    hl::Debug::Log(std::to_string(tutorial) + " " + (tutorial > 0 ? "true" : "false"));
    isTutorial = tutorial < 2;
    PlayerID = hl::Random::Range(0, static_cast<int>(Players.size())) + 1;

    GetGameObject().SetActive(false);
    if (GamePanel) hl::Ui::SetActive(GamePanel, false);
    Wind(false);

    for (const hl::Ref<WalkingPlayer>& player : Players) {
        if (player) player->GetGameObject().SetActive(false);
    }
    if (!Players.empty()) {
        if (WalkingPlayer* chosen = Players[static_cast<std::size_t>(PlayerID - 1)]) chosen->GetGameObject().SetActive(true);
    }
    if (LeftTutorial) hl::Ui::SetActive(LeftTutorial, false);
    if (RightTutorial) hl::Ui::SetActive(RightTutorial, false);
    probing_ = false;
}

void BalanceWalk_MiniGame::Wind(bool action) {
    hl::GameObject* wind = WindParticles;
    if (wind == nullptr) return;
    // NOTE: the list keeps its storage, so gusts in a run toggle the systems without allocating.
    windSystems_.clear();
    wind->GetComponentsInChildren(windSystems_, true);
    for (hl::ParticleSystem* system : windSystems_) system->EnableEmission(action);
}

void BalanceWalk_MiniGame::LateUpdate() {
    if (probing_ && hl::Time::FrameCount() % kProbeEvery == 0) WriteProbe();
}

void BalanceWalk_MiniGame::WriteProbe() const noexcept {
    const WalkingPlayer* walker = currentPlayer;
    if (walker == nullptr) return;
    const DynamicRope* rope = walker->dynamicRope;
    hl::Trace::Event("state")
        .Str("who", "walker")
        .Num("progress", rope != nullptr ? rope->distanceCovered : 0.0f)
        .Num("timer", walker->timer)
        .Num("smooth", walker->smoothTimer)
        .Num("roll", walker->playerZAngle)
        .Bool("stable", walker->IsStable)
        .Bool("dead", walker->IsDead)
        .Bool("jumping", walker->IsJumping)
        .Bool("disturbed", walker->BirdIsSitting)
        .Bool("wind", isWind);
}

const hl::Operation* BalanceWalk_MiniGame::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&BalanceWalk_MiniGame::Reset>("Reset"),
        hl::Op<&BalanceWalk_MiniGame::Wind>("Wind"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
