#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Signal.h"
#include "shell/flow/Adapter.h"

// A level: its tasks in playing order and the cursor of the task in play. Between two tasks the
// screen fades out over 1 s, pauses 0.5 s while the next task is switched on, and fades back in.
class LevelProperties : public hl::Component {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kPauseSeconds = 0.5f;
    // Real seconds past the fade before a switch stops waiting for the fader.
    static constexpr float kFaderGrace = 0.25f;

    std::vector<hl::Ref<Adapter>> Tasks;
    hl::Signal<> onCompleted;  // the last task is done: the level is complete (the builder connects the game's controller)

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    // A level switched off in the middle of a task switch gives the screen back.
    void OnDisable() override;

    // --- tasks ---
    // Switches the current task on; with isAuto it starts by itself after its own Delay.
    void ActivateTask(bool isAuto);
    // Starts the current task now, whatever its Auto.
    void StartTask();
    [[nodiscard]] bool IsLastTask() const noexcept;
    // The current task is done: on to the next one behind a fade, or the level is complete
    // (onCompleted).
    void OnCompleteTask();
    // Plays the current task again behind a fade.
    void Restarttask();

    [[nodiscard]] int CurrentTaskIndex() const noexcept { return CurrentTask; }
    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    // Switches the current task on behind a fade: fade out (with a time-out), pause, switch on,
    // fade in.
    void FadeToCurrentTask();
    hl::Routine SwitchToCurrentTask();
    [[nodiscard]] Adapter* Current() const noexcept;

    int CurrentTask = 0;       // never goes back; Restarttask keeps it
    hl::RoutineId fadingOut_;  // the switch still waiting for its fade-out, if any
    bool fadedOut_ = false;    // the fader called back: the screen is dark
    bool darkened_ = false;    // from a fade-out until its fade-in is asked for
};
