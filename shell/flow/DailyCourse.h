#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "shell/flow/DailyDate.h"

class GameController;

// What a day's course of one mini-game is.
struct DayCourse {
    int day = 0;              // days since 1970-01-01, UTC
    int levelId = 0;          // 0 slackline, 1 zipline
    std::uint32_t seed = 0;   // of the shared generator as the run starts
    int scheduleLevel = 0;    // slackline: the disturbance schedule's level, 0 .. 7

    friend bool operator==(const DayCourse&, const DayCourse&) = default;
};

// The course of the day: one challenge a day per mini-game, the same on every device and with no
// server, because the game is deterministic. The day is the UTC date (a flag may set another, to
// test or to replay an old challenge); from it each mini-game's course is drawn:
//   - slackline: the disturbance schedule's level (how long the quiet lasts, gusts or bird visits),
//     one of the shipped levels' schedules, and the schedule's own draws (coin tosses, gust lengths,
//     wind sides) from a generator of the day, so the player's steps never shift them;
//   - zipline: the hurdle bag's order, each hurdle's side and where the boosts hang, drawn as the
//     daily run starts.
// A daily run skips the tutorials and leaves the stored level, the tutorial counters and the
// ordinary records alone; its records are its own (DailyRecords).
//
// The component is the menu's DailyButton target; the rest is class-wide, read by the mini-games.
class DailyCourse : public hl::Component {
public:
    // The shipped levels' schedules: level 0 (one gust) to 7 (the shortest quiet); later levels
    // repeat level 7's.
    static constexpr int kScheduleLevels = 8;
    static constexpr float kAgainDelay = 0.5f;  // seconds the menu shows before a restarted daily run

    using Course = DayCourse;

    // --- the day ---
    // The day the daily course is of: the one set, else today (UTC).
    [[nodiscard]] static int Day() noexcept;
    static void SetDay(std::optional<int> day) noexcept { setDay_ = day; }

    // --- the course ---
    [[nodiscard]] static Course For(int day, int levelId) noexcept;
    // A daily run is under way (from its start until the scene that held it is gone).
    [[nodiscard]] static bool Active() noexcept { return active_; }
    [[nodiscard]] static const Course& Current() noexcept { return current_; }
    // Starts the day's course of `levelId`: reseeds the shared generator and the schedule's own.
    static void Begin(int levelId) noexcept;
    static void End() noexcept { active_ = false; }
    // The slackline schedule's draws in a daily run.
    [[nodiscard]] static hl::Random::Generator& Schedule() noexcept { return schedule_; }

    // --- the ghost ---
    // Whether ghosts are shown (a setting, on by default).
    [[nodiscard]] static bool GhostShown();
    static void SetGhostShown(bool shown);

    // --- scene data ---
    hl::Ref<GameController> controller;

    // The DailyButton: the day's course of the chosen mini-game starts at once.
    void StartDaily();
    // The end screens' and the pause's restart: during a daily run, the reloaded scene starts the
    // day's course again (its next attempt) instead of waiting on the menu. Nothing otherwise.
    void PlayAgain();
    void Start() override;
    void OnDestroy() override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

    // Called as a daily run starts, after the course is set and before the run is set up; the
    // ghost's keeper listens here. One listener.
    static inline std::function<void(const Course&)> OnDailyStarted;

private:
    static inline std::optional<int> setDay_;
    static inline bool active_ = false;
    static inline bool again_ = false;  // a restart was pressed during a daily run
    static inline Course current_{};
    static inline hl::Random::Generator schedule_{};
};
