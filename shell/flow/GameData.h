#pragma once

#include <string>
#include <string_view>
#include <type_traits>

// The values the game keeps between runs, each with its store key, type and default in one place.
namespace game_keys {

// One value the game keeps between runs: its store key, its type (int, float or std::string) and
// what a missing key reads as.
template <class T>
struct Key {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "the preference store keeps ints, floats and strings");
    using Default = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

    std::string_view name;
    Default fallback;
};

// --- progress ---
// Level of the gameplay scene: 0 slackline, 1 zipline (index into GameController.levels).
inline constexpr Key<int> LevelId{"LevelId", 0};
// Slackline runs completed; the slackline's difficulty step.
inline constexpr Key<int> SlackLineLevel{"SlackLineLevel", 0};
// Reserved: nothing reads or writes it.
inline constexpr Key<int> VisibleLevelId{"VisibleLevelId", 0};

// --- settings (1 on, 0 off) ---
// Stored under "Sound", not under the accessor's name.
inline constexpr Key<float> SoundVolume{"Sound", 1.0f};
inline constexpr Key<float> Vibration{"Vibration", 1.0f};
inline constexpr Key<int> IsRated{"IsRated", 0};
// 1 once the terms were accepted on the splash screen.
inline constexpr Key<int> PP{"PP", 0};

// --- counters ---
inline constexpr Key<int> Coins{"Coins", 0};
// Score of the current zipline run.
inline constexpr Key<int> Score{"Score", 0};
// Zipline tutorial counter; NOTE: the default is 1, not 0.
inline constexpr Key<int> Tutorial{"Tutorial", 1};
// Slackline tutorial counter.
inline constexpr Key<int> SL_Tutorial{"SL_Tutorial", 0};

// --- start-up ---
// "Manual", "SlackLine" or "Zipline", taken from the remote configuration at the splash.
inline constexpr Key<std::string> Scenario{"Scenario", "Manual"};

// Reserved status per mini-game number: one key per id, this name followed by the id in decimal
// with its sign (id -1 gives "MiniGameStatus-1").
inline constexpr Key<int> MiniGameStatus{"MiniGameStatus", 0};
}  // namespace game_keys

// What the game keeps between runs, as class-wide accessors over the preference store. Nothing is
// cached: every read goes to the store (with the key's default for a missing key) and every write
// goes to it at once, so all systems see a value the moment it is written, across scene loads too.
class GameData {
public:
    GameData() = delete;

    // --- any key ---
    [[nodiscard]] static int Get(const game_keys::Key<int>& key) noexcept;
    [[nodiscard]] static float Get(const game_keys::Key<float>& key) noexcept;
    [[nodiscard]] static std::string Get(const game_keys::Key<std::string>& key);
    static void Set(const game_keys::Key<int>& key, int value);
    static void Set(const game_keys::Key<float>& key, float value);
    static void Set(const game_keys::Key<std::string>& key, std::string_view value);

    // --- progress ---
    [[nodiscard]] static int LevelId() { return Get(game_keys::LevelId); }
    static void LevelId(int value) { Set(game_keys::LevelId, value); }
    [[nodiscard]] static int SlackLineLevel() { return Get(game_keys::SlackLineLevel); }
    static void SlackLineLevel(int value) { Set(game_keys::SlackLineLevel, value); }
    [[nodiscard]] static int VisibleLevelId() { return Get(game_keys::VisibleLevelId); }
    static void VisibleLevelId(int value) { Set(game_keys::VisibleLevelId, value); }

    // --- settings ---
    [[nodiscard]] static float SoundVolume() { return Get(game_keys::SoundVolume); }
    static void SoundVolume(float value) { Set(game_keys::SoundVolume, value); }
    [[nodiscard]] static float Vibration() { return Get(game_keys::Vibration); }
    static void Vibration(float value) { Set(game_keys::Vibration, value); }
    [[nodiscard]] static int IsRated() { return Get(game_keys::IsRated); }
    static void IsRated(int value) { Set(game_keys::IsRated, value); }
    [[nodiscard]] static int PP() { return Get(game_keys::PP); }
    static void PP(int value) { Set(game_keys::PP, value); }

    // --- counters ---
    [[nodiscard]] static int Coins() { return Get(game_keys::Coins); }
    static void Coins(int value) { Set(game_keys::Coins, value); }
    [[nodiscard]] static int Score() { return Get(game_keys::Score); }
    static void Score(int value) { Set(game_keys::Score, value); }
    [[nodiscard]] static int Tutorial() { return Get(game_keys::Tutorial); }
    static void Tutorial(int value) { Set(game_keys::Tutorial, value); }
    [[nodiscard]] static int SL_Tutorial() { return Get(game_keys::SL_Tutorial); }
    static void SL_Tutorial(int value) { Set(game_keys::SL_Tutorial, value); }

    // --- start-up ---
    [[nodiscard]] static std::string Scenario() { return Get(game_keys::Scenario); }
    static void Scenario(const std::string& value) { Set(game_keys::Scenario, value); }

    [[nodiscard]] static int MiniGameStatus(int id);
    static void MiniGameStatus(int id, int action);
};
