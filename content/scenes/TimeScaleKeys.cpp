#include "content/scenes/TimeScaleKeys.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "shell/flow/GameController.h"
#include "shell/flow/SlowMoController.h"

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

void LevelEndKeys::Update() {
    GameController* controller = GameController::instance;
    if (controller == nullptr) return;
    const bool complete = hl::Input::GetKeyDown(kComplete);
    const bool fail = hl::Input::GetKeyDown(kFail);
    if (!complete && !fail) return;
    // From the main menu, through the run's start, as a player would get there.
    if (const hl::GameObject* menu = controller->MainMenuScreen; menu != nullptr && menu->ActiveSelf()) controller->StartGame();
    if (complete) controller->OnComplete();
    if (fail) controller->OnFail();
}

}  // namespace content
