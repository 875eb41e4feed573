#include "shell/flow/FrameCap.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "shell/flow/RunPause.h"

void FrameCap::Update() {
    const hl::GameObject* screen = GamePlayScreen;
    const RunPause* pause = Pause;
    hl::Application::SetFrameRateCap(Choose(screen != nullptr && screen->ActiveInHierarchy(), pause != nullptr && pause->IsPaused()));
}

void FrameCap::OnDestroy() { hl::Application::SetFrameRateCap(0); }
