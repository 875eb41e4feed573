#include "shell/LevelProperties.h"

#include <string>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/ui/ScreenFader.h"
#include "platform/core/Trace.h"
#include "shell/GameController.h"

void LevelProperties::Awake() {
    for (const hl::Ref<Adapter>& task : Tasks) {
        if (task) task->GetGameObject().SetActive(false);
    }
}

void LevelProperties::Start() {
    CurrentTask = 0;
}

Adapter* LevelProperties::Current() const noexcept {
    if (CurrentTask < 0 || CurrentTask >= static_cast<int>(Tasks.size())) return nullptr;
    return Tasks[static_cast<std::size_t>(CurrentTask)];
}

void LevelProperties::ActivateTask(bool isAuto) {
    hl::Application::CollectGarbage();
    hl::Trace::Event("gc").Str("by", "LevelProperties");
    Adapter* task = Current();
    if (task == nullptr) {
        hl::Debug::LogWarning("LevelProperties \"" + GetGameObject().name + "\": no task " +
                              std::to_string(CurrentTask));
        return;
    }
    task->Auto = isAuto;
    task->GetGameObject().SetActive(true);
}

void LevelProperties::StartTask() {
    if (Adapter* task = Current()) task->OnSetup();
}

bool LevelProperties::IsLastTask() const noexcept {
    // At or past the end: a level without tasks counts as on its last one, so completing it
    // completes the level instead of running the cursor off the end.
    return CurrentTask + 1 >= static_cast<int>(Tasks.size());
}

void LevelProperties::OnCompleteTask() {
    if (IsLastTask()) {
        if (GameController* controller = GameController::instance) controller->OnComplete();
        return;
    }
    ++CurrentTask;
    FadeToCurrentTask();
}

void LevelProperties::Restarttask() {
    if (Adapter* task = Current()) task->GetGameObject().SetActive(false);
    FadeToCurrentTask();
}

void LevelProperties::OnDisable() {
    // The switch dies with the level's routines; the screen must not stay dark behind it (the
    // fader outlives scene loads).
    if (!darkened_) return;
    darkened_ = false;
    pendingFade_ = 0;
    if (hl::ScreenFader* fader = hl::ScreenFader::Instance()) fader->FadeIn(kFadeSeconds);
}

void LevelProperties::FadeToCurrentTask() {
    const std::uint64_t fade = ++fadeSerial_;
    pendingFade_ = fade;
    darkened_ = true;
    if (hl::ScreenFader* fader = hl::ScreenFader::Instance()) {
        fader->FadeOut(
            kFadeSeconds, [this, fade] { BeginSwitch(fade); }, this);
    }
    // Without a fader this is the plain wait of the fade's length; with one it is the fallback.
    StartCoroutine(FadeWatchdog(fade));
}

hl::Routine LevelProperties::FadeWatchdog(std::uint64_t fade) {
    // The fader keeps real time, so the watchdog does too.
    if (hl::ScreenFader::Instance() == nullptr) {
        co_await hl::WaitForSecondsRealtime{kFadeSeconds};
        BeginSwitch(fade);
        co_return;
    }
    co_await hl::WaitForSecondsRealtime{kFadeSeconds + kFaderGrace};
    if (pendingFade_ != fade) co_return;  // the fader called back in time
    hl::Debug::LogWarning("LevelProperties \"" + GetGameObject().name +
                          "\": the screen fader did not finish its fade-out; switching the task anyway");
    BeginSwitch(fade);
}

void LevelProperties::BeginSwitch(std::uint64_t fade) {
    if (pendingFade_ != fade) return;  // the fader or the watchdog came first
    pendingFade_ = 0;
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(SwitchTask());
}

hl::Routine LevelProperties::SwitchTask() {
    co_await hl::WaitForSeconds{kPauseSeconds};
    ActivateTask(true);
    darkened_ = false;
    if (hl::ScreenFader* fader = hl::ScreenFader::Instance()) fader->FadeIn(kFadeSeconds);
}

const hl::Operation* LevelProperties::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&LevelProperties::ActivateTask>("ActivateTask"),
        hl::Op<&LevelProperties::StartTask>("StartTask"),
        hl::Op<&LevelProperties::OnCompleteTask>("OnCompleteTask"),
        hl::Op<&LevelProperties::Restarttask>("Restarttask"),
    };
    return hl::FindOperationIn(kOps, name);
}
