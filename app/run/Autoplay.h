#pragma once

#include <cstdint>
#include <string_view>

#include "app/run/WalkerLean.h"
#include "app/run/ZiplinePilot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace app {

// Plays the current mini-game the way a player does, for demonstrations and end-to-end runs. It
// presses what a player would press (accept the terms, the mode of the stored level, play) and,
// in a slackline run, holds a finger on the play field and drags it to keep the walker upright,
// judging only by the walker's visible lean and how fast it changes; in a zipline run it leans the
// rider past what hangs ahead (ZiplinePilot). Everything goes through the
// input layer as pointer events, before each frame, so the game cannot tell it from a hand.
//
// With `fail` the hand drags the wrong way, so that the walker falls, or lets the rider meet the
// first obstacle. The slackline's tutorial holds the walker up whatever the hand does: there the
// failing hand plays the tutorial's runs through, restarts from their end screens and fails the
// first run after them.
class Autoplay {
public:
    enum class Mode : std::uint8_t { Win, Fail };

    // --- the hand (drags in the touch field's reference pixels, so it plays alike on any screen) ---
    static constexpr float kGain = 2.2f;            // drag per degree of lean still to come
    static constexpr float kLookAhead = 0.25f;      // seconds ahead the lean is judged by its speed
    static constexpr float kMaxDragPerSecond = 2400.0f;  // the fastest a hand moves
    static constexpr float kEdgeMargin = 0.15f;     // of the screen's width: lift and grab again nearer the middle
    static constexpr float kPressHeight = 0.5f;     // of the screen's height: where the finger holds
    static constexpr int kFinger = 0;
    // --- the menus ---
    static constexpr double kClickPause = 0.6;  // seconds between two presses of buttons
    static constexpr double kLingerAfterEnd = 3.0;  // seconds the end screen is watched before quitting

    // `playButton`: the main menu's button that starts the run ("PlayButton", or "DailyButton"
    // for the day's course).
    explicit Autoplay(Mode mode, const char* playButton = "PlayButton") noexcept : mode_(mode), playButton_(playButton) {}

    // Feeds this frame's pointer events; `now` is the runner's time in seconds.
    void BeforeFrame(double now, float dt);
    // True once the run has ended and its end screen has been watched: a run may stop here.
    [[nodiscard]] bool Done() const noexcept { return done_; }

    [[nodiscard]] static bool Parse(std::string_view flag, Mode& mode) noexcept;

private:
    // A screen of the game by its name, looked up once per scene and then held by a handle.
    struct Screen {
        std::string_view name;
        hl::Ref<hl::GameObject> object;
        [[nodiscard]] bool Showing();
    };

    bool ClickFirst(double now);
    // Presses the active UI object `name`; false when there is none.
    bool Click(const char* name, double now);
    // This slackline run is one of the tutorial's, which never lets the walker fall.
    [[nodiscard]] static bool HeldByTutorial();
    void Balance(float dt);
    // Moves the held finger by `drag` reference pixels (at most a hand's speed), pressing it down in the
    // middle first, and lifting it to grab again when it runs out of room.
    void Steer(float drag, float dt);
    void Lift();

    Mode mode_;
    const char* playButton_;
    Screen complete_{"LevelCompleteScreen", {}};
    Screen failed_{"LevelFailScreen", {}};
    Screen run_{"GamePlayScreen", {}};
    double nextClick_ = 0.0;
    double endedAt_ = -1.0;
    bool done_ = false;
    bool holding_ = false;
    bool tutorialRun_ = false;  // a failing hand is playing the tutorial through
    hl::Vec2 finger_{0.0f};
    WalkerLean lean_;
    ZiplinePilot zipline_;
};

}  // namespace app
