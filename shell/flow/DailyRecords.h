#pragma once

#include <functional>
#include <string>

#include "shell/flow/DailyCourse.h"
#include "shell/flow/GameData.h"

// The daily course's records, apart from the ordinary ones: the day they belong to, each
// mini-game's best run of that day (the slackline's quickest crossing or, while there is none, the
// longest time on the rope; the zipline's highest score), the day's attempts and how many days in a
// row a daily course was played. A run of an earlier day than the one on record (an old challenge
// replayed by date) counts nothing.
namespace game_keys {
inline constexpr Key<std::string> DailyDay{"DailyDay", ""};  // "YYYY-MM-DD" of the records below
inline constexpr Key<int> DailyStreak{"DailyStreak", 0};
}  // namespace game_keys

class DailyRecords {
public:
    DailyRecords() = delete;

    // How a daily run went, as Records saw it end.
    struct Run {
        bool completed = false;
        float seconds = 0.0f;  // slackline: the crossing (completed) or the time on the rope (failed)
        int score = 0;         // zipline
    };

    // --- the run under way ---
    // A daily run of `course` starts: the day's records roll over to its day, the attempt counts.
    static void RunStarted(const DailyCourse::Course& course);
    // The run ended; true when it is the day's new best (its ghost is then worth keeping).
    static bool RunEnded(const Run& run);
    // Called as a daily run ends, with whether it is the day's new best; the ghost's keeper
    // listens here. One listener.
    static inline std::function<void(const Run&, bool)> OnDailyEnded;

    // The last daily run beat the day's best.
    [[nodiscard]] static bool NewBest() noexcept { return newBest_; }

    // --- the records of the day on record ---
    // The day on record, or nullopt when no daily course was played yet.
    [[nodiscard]] static std::optional<int> RecordedDay();
    [[nodiscard]] static int Attempts(int levelId);
    // Slackline: seconds of the best crossing, 0 while none; zipline: the best score.
    [[nodiscard]] static float Best(int levelId);
    [[nodiscard]] static bool BestCompleted(int levelId);
    [[nodiscard]] static int Streak();

    // The menu's line beside the DailyButton, e.g. "Daily 2027-01-04: best 41.2 s, 3 tries, 2 days
    // in a row", or what today's course is when it was not played yet.
    [[nodiscard]] static std::string MenuLine(int levelId);

private:
    static inline bool newBest_ = false;
    static inline bool counts_ = false;  // the run under way is of the day on record
    static inline int levelId_ = 0;      // its mini-game
};
