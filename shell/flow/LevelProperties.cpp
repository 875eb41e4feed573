#include "shell/flow/LevelProperties.h"

#include <string>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/ScreenFader.h"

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
        onCompleted.Emit();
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
    // The screen must not stay dark behind a level switched off in the middle of a task switch (the
    // fader outlives scene loads). A switch still fading out is called off; one already in its pause
    // dies with the object's routines, or, with only this component switched off, runs on.
    if (!darkened_) return;
    darkened_ = false;
    StopCoroutine(std::exchange(fadingOut_, {}));
    if (hl::ScreenFader* fader = hl::ScreenFader::Instance()) fader->FadeIn(kFadeSeconds);
}

void LevelProperties::FadeToCurrentTask() {
    // A switch still fading out gives way to this one; the fade it asked for simply goes on.
    StopCoroutine(fadingOut_);
    fadingOut_ = StartCoroutine(SwitchToCurrentTask());
}

hl::Routine LevelProperties::SwitchToCurrentTask() {
    darkened_ = true;
    if (hl::ScreenFader* fader = hl::ScreenFader::Instance()) {
        // The fader keeps real time, so the time-out does too. Should the fader never call back
        // (its fade interrupted, say), the task is switched all the same, or the level would stall.
        fadedOut_ = false;
        fader->FadeOut(
            kFadeSeconds, [this] { fadedOut_ = true; }, this);
        const double giveUpAt = hl::Time::UnscaledTimeAsDouble() + (kFadeSeconds + kFaderGrace);
        co_await hl::WaitUntil{
            [this, giveUpAt] { return fadedOut_ || hl::Time::UnscaledTimeAsDouble() >= giveUpAt; }};
        if (!fadedOut_) {
            hl::Debug::LogWarning(
                "LevelProperties \"" + GetGameObject().name +
                "\": the screen fader did not finish its fade-out; switching the task anyway");
        }
    } else {
        co_await hl::WaitForSecondsRealtime{kFadeSeconds};  // no fader: just the fade's length
    }
    fadingOut_ = {};  // dark now: a later switch runs alongside this one instead of replacing it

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
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
