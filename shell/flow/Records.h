#pragma once

#include <string>

#include "shell/flow/GameData.h"

// The player's records, kept in the preference store beside the game's own keys.
namespace game_keys {
// The zipline's highest score at the end of a run.
inline constexpr Key<int> BestZiplineScore{"BestZiplineScore", 0};
// The highest slackline level completed (the count of completed runs, as SlackLineLevel has it).
inline constexpr Key<int> BestSlackLineLevel{"BestSlackLineLevel", 0};
// The quickest slackline crossing, in seconds of game time from setting off on the rope to the
// far end (a pause does not count); 0 while there is none.
inline constexpr Key<float> FastestCrossing{"FastestCrossing", 0.0f};
// 1 once a zipline run has finished the course: the endless lines are offered from then on.
inline constexpr Key<int> ZiplineCourseFinished{"ZiplineCourseFinished", 0};
// The farthest an endless zipline run has gone, in whole metres (scene units) along the lines.
inline constexpr Key<int> BestEndlessMetres{"BestEndlessMetres", 0};
}  // namespace game_keys

// Keeps the records as runs end and says what the menu and the end screens show. The game tells it
// when a run starts and ends (GameController) and when the walker sets off and arrives
// (BalanceWalk_MiniGame); a record is stored only when it is beaten.
class Records {
public:
    Records() = delete;

    // --- the run under way ---
    // A run starts: the last run's news is forgotten.
    static void RunStarted() noexcept;
    // The walker set off along the rope, or reached its end.
    static void CrossingStarted() noexcept;
    static void CrossingEnded() noexcept;
    // The run ended (completed or failed): the records it beat are stored.
    static void RunEnded(bool completed);
    // An endless zipline run ended `metres` along the lines: its own record, told before RunEnded,
    // which then leaves the course's score record alone.
    static void EndlessRunEnded(int metres);

    // --- the records ---
    [[nodiscard]] static int BestZiplineScore() { return GameData::Get(game_keys::BestZiplineScore); }
    [[nodiscard]] static int BestSlackLineLevel() { return GameData::Get(game_keys::BestSlackLineLevel); }
    [[nodiscard]] static float FastestCrossing() { return GameData::Get(game_keys::FastestCrossing); }
    [[nodiscard]] static bool ZiplineCourseFinished() { return GameData::Get(game_keys::ZiplineCourseFinished) != 0; }
    [[nodiscard]] static int BestEndlessMetres() { return GameData::Get(game_keys::BestEndlessMetres); }
    // The endless lines' line on the zipline's menu: "Best 183 m", empty while there is none.
    [[nodiscard]] static std::string EndlessLine();

    // --- the last run ---
    // Seconds of the last crossing; 0 when the last run crossed nothing.
    [[nodiscard]] static float LastCrossing() noexcept { return lastCrossing_; }
    // The records the last run beat.
    [[nodiscard]] static bool NewBestScore() noexcept { return newScore_; }
    [[nodiscard]] static bool NewBestLevel() noexcept { return newLevel_; }
    [[nodiscard]] static bool NewFastestCrossing() noexcept { return newCrossing_; }

    // --- what the screens say ---
    // The main menu's line for a level: "Best level 3 - fastest crossing 41.2 s", "Best score 240";
    // empty while there is no record.
    [[nodiscard]] static std::string MenuLine(int levelId);
    // The end screen's lines for the last run: what it did and, when it beat a record, "New best!".
    [[nodiscard]] static std::string ResultLine(int levelId);
    [[nodiscard]] static std::string NewsLine(int levelId);

private:
    static inline double crossingStart_ = -1.0;
    static inline float lastCrossing_ = 0.0f;
    static inline bool newScore_ = false;
    static inline bool newLevel_ = false;
    static inline bool newCrossing_ = false;
    static inline bool endlessEnded_ = false;  // the run that is ending was endless
};
