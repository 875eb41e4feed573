#pragma once

#include <string>

// What the end screens say about the run just played, in terms a player can check:
//
//   slackline  ★ crossed   ★ crossed within the par time   ★ crossed without a halt
//   zipline    ★ finished  ★ 60 % of the course's score    ★ the whole course's score
//
// The par time is the rope at the walker's pace with a quarter more for the wobbles; a halt is the
// walker stopping at the stop angle; the course's score is kPanePoints for every glass pane hung on
// the lines the run rides. A failed run says how far it got instead: the share of the rope walked,
// or the line the rider crashed on.
//
// The mini-games tell it what it needs while they play (the walker's pace and halts, the course's
// panes, how far a run got); the game controller starts each run afresh.
class RunStars {
public:
    RunStars() = delete;

    static constexpr float kParMargin = 1.25f;        // par = the walk at pace x 1.25
    static constexpr int kPanePoints = 50;             // a pane scores 40 .. 59
    static constexpr int kSecondStarPercent = 60;     // of the course's score
    static constexpr int kThirdStarPercent = 100;

    // --- the run under way ---
    static void RunStarted() noexcept;
    // Slackline: the walker set off; `walkSeconds` is the rope at its pace, without halts.
    static void CrossingStarted(float walkSeconds) noexcept;
    static void WalkerHalted() noexcept;
    // Zipline: the run's lines hold this many glass panes.
    static void CoursePanes(int panes) noexcept;
    // A failed run got this far: a fraction of the rope (slackline), or line `line` of `lines`
    // (zipline; `lines` is 0 in endless mode).
    static void Reached(float fraction) noexcept;
    static void CrashedOn(int line, int lines) noexcept;

    // --- what the end screens say ---
    // Stars of the completed run, 1 to 3.
    [[nodiscard]] static int Earned(int levelId);
    // Each star's rule with the run's own figure: "Crossed · Under 50 s (43.1 s) · No halt (1 halt)",
    // "Finished · 600 points · 960 points (you: 720)".
    [[nodiscard]] static std::string StarsLine(int levelId);
    // How far the failed run got: "You walked 43 % of the rope", "Crashed on line 2 of 4"; the old
    // encouragement when nothing is known.
    [[nodiscard]] static std::string HowFarLine(int levelId);

    [[nodiscard]] static float ParSeconds() noexcept { return parSeconds_; }
    [[nodiscard]] static int Halts() noexcept { return halts_; }
    [[nodiscard]] static int CourseScore() noexcept { return panes_ * kPanePoints; }
    // The points a star asks for: `percent` of the course's score, rounded up.
    [[nodiscard]] static int ScoreFor(int percent) noexcept { return (CourseScore() * percent + 99) / 100; }

private:
    static inline float parSeconds_ = 0.0f;
    static inline int halts_ = 0;
    static inline int panes_ = 0;
    static inline float reached_ = -1.0f;
    static inline int crashLine_ = 0;
    static inline int crashLines_ = 0;
};
