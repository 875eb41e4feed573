#pragma once

#include "platform/core/Engine.h"

class RunPause;

// Saves power where little moves: on the menus and in a pause the game asks the front-end for at
// most kMenuFps frames a second, and says it shows a still screen (Application::StillScreen);
// while a run plays it lifts the cap, and the display's rate serves, except for the attract
// mode's demonstration, which plays at the menu's rate. Without a run's screen (the splash, the
// mode menu) it caps all the time. Leaving the scene lifts the cap, so scenes without one run free.
class FrameCap : public hl::Component {
public:
    static constexpr int kMenuFps = 30;

    hl::Ref<hl::GameObject> GamePlayScreen;  // optional: a run plays while it is shown
    hl::Ref<RunPause> Pause;                 // optional: a paused run counts as a menu

    // The cap for the state: none in a run that plays, kMenuFps otherwise and in a demonstration.
    [[nodiscard]] static int Choose(bool runShown, bool paused, bool demo = false) noexcept {
        return runShown && !paused && !demo ? 0 : kMenuFps;
    }

    void Update() override;
    void OnDestroy() override;
};
