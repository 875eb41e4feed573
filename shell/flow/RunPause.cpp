/*
 * Freezes a run and later puts back exactly what it changed. Update watches for the triggers,
 * PauseFor saves the time scale and the touch fields it switches off, and Unpause restores them;
 * Resume, RestartRun and GoHome all leave through Unpause. The saved values are meaningful only
 * while paused_ is set.
 */
#include "shell/flow/RunPause.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "shell/input/FixedTouchField.h"
#include "shell/flow/GameController.h"

bool RunPause::RunIsOn() const noexcept {
    const hl::GameObject* screen = GamePlayScreen;
    return screen != nullptr && screen->ActiveInHierarchy();
}

void RunPause::Update() {
    if (paused_) {
        // A run that ended anyway (a developer key) takes the pause with it.
        if (!RunIsOn()) {
            // Unpause rather than Resume, so no resume event is traced for a run that has ended.
            Unpause();
        } else if (hl::Input::GetKeyDown(hl::Key::Escape)) {
            Resume();
        }
        // Without this return, the Escape that just resumed the run would pause it again in the
        // same frame.
        return;
    }
    if (!RunIsOn()) return;
    if (hl::Input::FocusLostThisFrame()) {
        PauseFor("focus");
    } else if (hl::Input::GetKeyDown(hl::Key::Escape)) {
        PauseFor("escape");
    }
}

void RunPause::Pause() {
    if (!paused_ && RunIsOn()) PauseFor("button");
}

void RunPause::PauseFor(std::string_view cause) {
    paused_ = true;
    // Callers check paused_ first; a second pause would save 0 here and the run would stay frozen
    // after resuming.
    scaleBefore_ = hl::Time::TimeScale();
    hl::Time::SetTimeScale(0.0f);
    held_.clear();
    if (const hl::GameObject* screen = GamePlayScreen) {
        std::vector<FixedTouchField*> fields;
        screen->GetComponentsInChildren(fields);
        for (FixedTouchField* field : fields) {
            // Fields that were already off are not recorded, so Unpause does not switch them on.
            if (!field->IsEnabled()) continue;
            field->SetEnabled(false);  // lets go of a held finger
            held_.emplace_back(field);
        }
    }
    hl::Ui::SetActive(PausePanel, true);
    hl::Trace::Event("pause").Str("cause", cause);
}

void RunPause::Unpause() {
    if (!paused_) return;
    paused_ = false;
    hl::Time::SetTimeScale(scaleBefore_);
    for (const hl::Ref<FixedTouchField>& field : held_) {
        // A field destroyed during the pause reads as null and is skipped.
        if (FixedTouchField* live = field.Get()) live->SetEnabled(true);
    }
    held_.clear();
    hl::Ui::SetActive(PausePanel, false);
}

void RunPause::Resume() {
    if (!paused_) return;
    Unpause();
    hl::Trace::Event("resume");
}

void RunPause::RestartRun() {
    Unpause();
    if (GameController* controller = GameController::instance) controller->Restart();
}

void RunPause::GoHome() {
    Unpause();
    if (GameController* controller = GameController::instance) controller->RestartGame();
}

void RunPause::OnDestroy() {
    // Leaving the scene while paused must not leave the game frozen.
    if (paused_) hl::Time::SetTimeScale(scaleBefore_);
    paused_ = false;
}

// Looks in this table first, then in Component's operations.
const hl::Operation* RunPause::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&RunPause::Pause>("Pause"),
        hl::Op<&RunPause::Resume>("Resume"),
        hl::Op<&RunPause::RestartRun>("RestartRun"),
        hl::Op<&RunPause::GoHome>("GoHome"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
