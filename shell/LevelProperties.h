#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "shell/Adapter.h"

// A level: its tasks in playing order and the cursor of the task in play. Between two tasks the
// screen fades out over 1 s, pauses 0.5 s while the next task is switched on, and fades back in.
class LevelProperties : public hl::Component {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kPauseSeconds = 0.5f;
    static constexpr float kFaderGrace = 0.25f;  // real seconds past the fade before the watchdog acts

    std::vector<hl::Ref<Adapter>> Tasks;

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
    // The current task is done: on to the next one behind a fade, or the level is complete.
    void OnCompleteTask();
    // Plays the current task again behind a fade.
    void Restarttask();

    [[nodiscard]] int CurrentTaskIndex() const noexcept { return CurrentTask; }
    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    // Fades out, then switches the current task on behind the dark screen. A watchdog makes sure
    // the switch comes even when the fader never calls back, or the level would stall.
    void FadeToCurrentTask();
    hl::Routine FadeWatchdog(std::uint64_t fade);
    void BeginSwitch(std::uint64_t fade);
    hl::Routine SwitchTask();
    [[nodiscard]] Adapter* Current() const noexcept;

    int CurrentTask = 0;  // never goes back; Restarttask keeps it
    std::uint64_t fadeSerial_ = 0;
    std::uint64_t pendingFade_ = 0;  // the fade whose switch has not started yet; 0 none
    bool darkened_ = false;          // from a fade-out until its fade-in is asked for
};
