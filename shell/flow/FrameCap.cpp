/*
 * Each frame, sets the frame-rate cap and the still-screen flag anew from the run's screen, the
 * pause and the demonstration, and undoes both when destroyed.
 */
#include "shell/flow/FrameCap.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "shell/flow/AttractMode.h"
#include "shell/flow/RunPause.h"

void FrameCap::Update() {
    const hl::GameObject* screen = GamePlayScreen;
    const RunPause* pause = Pause;
    const bool runShown = screen != nullptr && screen->ActiveInHierarchy();
    const bool paused = pause != nullptr && pause->IsPaused();
    hl::Application::SetFrameRateCap(Choose(runShown, paused, AttractMode::DemoPlaying()));
    // A running demonstration is capped, yet isn't a still screen.
    hl::Application::SetStillScreen(!runShown || paused);
}

void FrameCap::OnDestroy() {
    hl::Application::SetFrameRateCap(0);
    hl::Application::SetStillScreen(false);
}
