/*
 * Passes function key presses on to the time-scale presets; without presets set, the keys do
 * nothing.
 */
#include "content/TimeScaleKeys.h"

#include "platform/input/Input.h"
#include "shell/SlowMoController.h"

namespace content {

void TimeScaleKeys::Update() {
    SlowMoController* slowMo = presets;
    if (slowMo == nullptr) return;
    // The checks are independent: keys pressed in the same frame act in this order.
    if (hl::Input::GetKeyDown(kPause)) slowMo->PauseGame();
    if (hl::Input::GetKeyDown(kSlow)) slowMo->Slow();
    if (hl::Input::GetKeyDown(kNormal)) slowMo->NormalSpeed();
    if (hl::Input::GetKeyDown(kFast)) slowMo->IncreaseGameSpeed();
    if (hl::Input::GetKeyDown(kReapply)) slowMo->Updatespeed();
}

}  // namespace content
