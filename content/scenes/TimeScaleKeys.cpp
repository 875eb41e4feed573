#include "content/scenes/TimeScaleKeys.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "shell/flow/Adapter.h"
#include "shell/flow/GameController.h"
#include "shell/flow/LevelProperties.h"
#include "shell/flow/SlowMoController.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "slackline/WalkingPlayer.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

namespace content {

void TimeScaleKeys::Update() {
    SlowMoController* slowMo = presets;
    if (slowMo == nullptr) return;
    if (hl::Input::GetKeyDown(kPause)) slowMo->PauseGame();
    if (hl::Input::GetKeyDown(kSlow)) slowMo->Slow();
    if (hl::Input::GetKeyDown(kNormal)) slowMo->NormalSpeed();
    if (hl::Input::GetKeyDown(kFast)) slowMo->IncreaseGameSpeed();
    if (hl::Input::GetKeyDown(kReapply)) slowMo->Updatespeed();
}

namespace {

// Ends every routine and delayed call of the object and its children (a walker's or a rider's
// animation driver, jump and ragdoll hand-over).
void StopTimedWork(hl::GameObject& object) {
    std::vector<hl::Component*> components;
    object.GetComponentsInChildren(components, true);
    for (hl::Component* component : components) {
        component->StopAllCoroutines();
        component->CancelInvoke();
    }
}

// Stops the run where it stands, so that nothing in it ends the run a second time: the task's
// pending start is dropped, the rider stops riding and the walker walking, and the routines and
// delayed calls of both (the walk-on, the ride-on) end with those of their controllers (a fall's
// delayed fail, the finish drag, the boost, the wind).
void HaltRun(GameController& controller) {
    if (LevelProperties* level = controller.CurrentLevel()) {
        for (const hl::Ref<Adapter>& task : level->Tasks) {
            if (Adapter* adapter = task) adapter->CancelInvoke();
        }
    }
    if (ZipLine_miniGame* zipline = ZipLine_miniGame::Instance) {
        zipline->GameCanWork = false;
        zipline->StopAllCoroutines();
        zipline->CancelInvoke();
        if (ZiplinePlayer* rider = zipline->currentPlayer) {
            rider->canMove = false;
            StopTimedWork(rider->GetGameObject());
        }
    }
    if (BalanceWalk_MiniGame* slackline = BalanceWalk_MiniGame::Instance) {
        slackline->GameCanWork = false;
        slackline->StopAllCoroutines();
        slackline->CancelInvoke();
        if (WalkingPlayer* walker = slackline->currentPlayer) StopTimedWork(walker->GetGameObject());
    }
}

}  // namespace

void LevelEndKeys::Update() {
    GameController* controller = GameController::instance;
    if (controller == nullptr) return;
    const bool complete = hl::Input::GetKeyDown(kComplete);
    const bool fail = hl::Input::GetKeyDown(kFail);
    if (!complete && !fail) return;
    // From the main menu, through the run's start, as a player would get there.
    if (const hl::GameObject* menu = controller->MainMenuScreen; menu != nullptr && menu->ActiveSelf()) controller->StartGame();
    HaltRun(*controller);
    if (complete) controller->OnComplete();
    if (fail) controller->OnFail();
}

}  // namespace content
