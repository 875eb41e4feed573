#pragma once

#include <string_view>

#include "platform/core/Engine.h"

// The attract mode of the gameplay scene: after kIdleSeconds untouched on the main menu, a run
// plays by itself as a demonstration, and the first thing a person does (a key, the mouse, a
// finger, the pad, the window's focus) ends it and brings the menu back. The demonstration plays
// in a scratch store and with analytics suppressed, so that it leaves the player's progress,
// settings and records exactly as they were; a demonstration that reaches its end screen ends
// kLingerSeconds later the same way.
//
// The game only asks for the demonstration (DemoPlaying); the front-end's autoplay hand plays it,
// feeding its input as a playing hand's (Input::SyntheticScope), which this never counts as a
// person. It is off unless the front-end turns it on (Enabled): a window does, a headless run
// with --attract.
//
// Traces {"ev":"demo","phase":"start"} and {"ev":"demo","phase":"end","cause":"input"|"over"}.
class AttractMode : public hl::Component {
public:
    static constexpr float kIdleSeconds = 30.0f;   // real time on the main menu
    static constexpr float kLingerSeconds = 4.0f;  // real time on the demo's end screen

    static inline bool Enabled = false;
    [[nodiscard]] static bool DemoPlaying() noexcept { return demo_; }

    hl::Ref<hl::GameObject> MainMenuScreen;
    hl::Ref<hl::GameObject> LevelCompleteScreen;
    hl::Ref<hl::GameObject> LevelFailScreen;
    hl::Ref<hl::GameObject> DemoLabel;  // "Demo", shown while one plays

    void Update() override;
    void OnDestroy() override;

private:
    void StartDemo();
    void EndDemo(std::string_view cause);
    [[nodiscard]] static bool Showing(const hl::Ref<hl::GameObject>& screen) noexcept;

    static inline bool demo_ = false;
    float idle_ = 0.0f;    // seconds untouched on the menu
    float ending_ = 0.0f;  // seconds the demo's end screen has shown
};
