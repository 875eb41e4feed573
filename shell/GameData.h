#pragma once

#include <string>

// What the game keeps between runs, as class-wide accessors over the preference store. Nothing is
// cached: every read goes to the store (with the default below for a missing key) and every write
// goes to it at once, so all systems see a value the moment it is written, across scene loads too.
class GameData {
public:
    GameData() = delete;

    // --- progress ---
    // Level of the gameplay scene: 0 slackline, 1 zipline (index into GameController.levels).
    [[nodiscard]] static int LevelId();
    static void LevelId(int value);
    // Slackline runs completed; the slackline's difficulty step.
    [[nodiscard]] static int SlackLineLevel();
    static void SlackLineLevel(int value);
    // Reserved: nothing reads or writes it.
    [[nodiscard]] static int VisibleLevelId();
    static void VisibleLevelId(int value);

    // --- settings (1 on, 0 off) ---
    // Stored under "Sound", not under the accessor's name.
    [[nodiscard]] static float SoundVolume();
    static void SoundVolume(float value);
    [[nodiscard]] static float Vibration();
    static void Vibration(float value);
    [[nodiscard]] static int IsRated();
    static void IsRated(int value);
    // 1 once the terms were accepted on the splash screen.
    [[nodiscard]] static int PP();
    static void PP(int value);

    // --- counters ---
    [[nodiscard]] static int Coins();
    static void Coins(int value);
    // Score of the current zipline run.
    [[nodiscard]] static int Score();
    static void Score(int value);
    // Zipline tutorial counter; NOTE: the default is 1, not 0.
    [[nodiscard]] static int Tutorial();
    static void Tutorial(int value);
    // Slackline tutorial counter.
    [[nodiscard]] static int SL_Tutorial();
    static void SL_Tutorial(int value);

    // --- start-up ---
    // "Manual", "SlackLine" or "Zipline", taken from the remote configuration at the splash.
    [[nodiscard]] static std::string Scenario();
    static void Scenario(const std::string& value);

    // Reserved status per mini-game number, under "MiniGameStatus<id>" (id -1 gives "MiniGameStatus-1").
    [[nodiscard]] static int MiniGameStatus(int id);
    static void MiniGameStatus(int id, int action);
};
