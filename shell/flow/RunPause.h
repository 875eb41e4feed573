#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

class FixedTouchField;

// Pauses a run of the gameplay scene and resumes it only when the player says so. A run pauses
// when the window loses the input focus (or is minimised; on a phone, the app goes to the back),
// when Escape (a phone's back key) is pressed, or when the run's pause button is clicked. Paused:
// the time scale is 0 (so the audio model, routines and physics all hold still, and the desktop
// pauses its sound device), the pause panel shows Resume, Restart and Home, and the touch fields
// under it are switched off so that a finger held through the pause leans nothing. Getting the
// focus back does not resume: Resume, or Escape again, does.
//
// A run is on while the game controller's GamePlayScreen is shown. Traces {"ev":"pause","cause":
// "focus"|"escape"|"button"} and {"ev":"resume"}.
class RunPause : public hl::Component {
public:
    hl::Ref<hl::GameObject> PausePanel;
    hl::Ref<hl::GameObject> GamePlayScreen;  // the run's screen, whose touch fields are held

    [[nodiscard]] bool IsPaused() const noexcept { return paused_; }

    // --- buttons ---
    void Pause();   // the run's pause button
    void Resume();
    // Restart and Home leave the paused run: the time scale comes back first.
    void RestartRun();
    void GoHome();

    void Update() override;
    void OnDestroy() override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    [[nodiscard]] bool RunIsOn() const noexcept;
    void PauseFor(std::string_view cause);
    void Unpause();

    bool paused_ = false;
    float scaleBefore_ = 1.0f;
    std::vector<hl::Ref<FixedTouchField>> held_;  // touch fields switched off by the pause
};
