#pragma once

#include <string_view>

#include "app/run/WalkerLean.h"
#include "app/run/ZiplinePilot.h"
#include "platform/core/Object.h"
#include "platform/input/Key.h"

namespace hl {
class GameObject;
}

namespace app {

// Plays either mini-game with the keyboard alone, as a player without a mouse or a touch screen
// would: Tab moves the menus' focus to the button it wants (accept the terms, the stored mode,
// play) and Return presses it. On the slackline it holds the right or the left arrow while the
// walker's visible lean, judged a moment ahead, tips too far the other way, and lets go when it is
// upright; on the zipline it holds the arrow toward the side the autoplay's eye (ZiplinePilot)
// would drag a finger to, for as long as that drag is more than half a key's. Everything goes
// through the input layer as key events before each frame.
class KeyPlay {
public:
    // --- the lean ---
    static constexpr float kLookAhead = 0.35f;  // seconds ahead the lean is judged by its speed
    static constexpr float kDeadBand = 2.0f;    // degrees of visible lean left alone
    // --- the menus ---
    static constexpr double kKeyPause = 0.3;  // seconds between two key taps on a menu
    static constexpr double kLingerAfterEnd = 3.0;

    void BeforeFrame(double now, float dt);
    // The run ended and its end screen has been watched.
    [[nodiscard]] bool Done() const noexcept { return done_; }

    KeyPlay() = default;
    // `playButton`: the main menu's button that starts the run (as Autoplay has it).
    explicit KeyPlay(const char* playButton) noexcept : playButton_(playButton) {}

private:
    const char* playButton_ = "PlayButton";
    // Taps a key: down now, up before the next frame's events.
    void Tap(hl::Key key, double now);
    void Hold(hl::Key key);  // Left, Right or None
    bool UseMenus(double now);
    void Balance(float dt);
    void Steer(double now, float dt);

    double nextTap_ = 0.0;
    double endedAt_ = -1.0;
    bool done_ = false;
    hl::Key tapped_ = hl::Key::None;  // released at the next frame
    hl::Key held_ = hl::Key::None;
    WalkerLean lean_;
    ZiplinePilot zipline_;
};

}  // namespace app
