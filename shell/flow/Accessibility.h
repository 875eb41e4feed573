#pragma once

#include "shell/flow/GameData.h"

// The accessibility settings' keys in the preference store, beside the game's own (GameData).
// Each is 1 on, 0 off, and off by default, so that a player who never opens them plays the game
// exactly as it is built.
namespace game_keys {
inline constexpr Key<int> ReducedMotion{"ReducedMotion", 0};
inline constexpr Key<int> SlowGame{"SlowGame", 0};
inline constexpr Key<int> LargeText{"LargeText", 0};
inline constexpr Key<int> HighContrastHints{"HighContrastHints", 0};
inline constexpr Key<int> Captions{"Captions", 0};
}  // namespace game_keys

// The accessibility settings and what they do:
//   - reduced motion: the camera keeps still on the rope (no swing to the wind or with the rope's
//     wobble, no turn to the walker's jumps) and screens fade in without growing;
//   - a slower game: the gameplay scene runs at kSlowGameSpeed (autoplay and replays carry it, as
//     it lives in the store);
//   - larger text: texts drawn kLargeTextScale times their size, as far as their boxes allow;
//   - high-contrast hints: the lean hints and the drag hint drawn in yellow on black;
//   - captions for the sound cues that matter: the wind, the bird landing, the crowd.
class Accessibility {
public:
    Accessibility() = delete;

    static constexpr float kSlowGameSpeed = 0.75f;
    static constexpr float kLargeTextScale = 1.25f;

    [[nodiscard]] static bool ReducedMotion() { return GameData::Get(game_keys::ReducedMotion) == 1; }
    [[nodiscard]] static bool SlowGame() { return GameData::Get(game_keys::SlowGame) == 1; }
    [[nodiscard]] static bool LargeText() { return GameData::Get(game_keys::LargeText) == 1; }
    [[nodiscard]] static bool HighContrastHints() { return GameData::Get(game_keys::HighContrastHints) == 1; }
    [[nodiscard]] static bool Captions() { return GameData::Get(game_keys::Captions) == 1; }
    static void Set(const game_keys::Key<int>& key, bool on) { GameData::Set(key, on ? 1 : 0); }

    // The time scale of the gameplay scene: kSlowGameSpeed with the slower game, else 1.
    [[nodiscard]] static float GameSpeed() { return SlowGame() ? kSlowGameSpeed : 1.0f; }

    // Puts the settings that live in the engine in force: the screens' transitions and the size of
    // texts. Scenes call it as they start, the accessibility panel at each change.
    static void ApplyToEngine();
};
