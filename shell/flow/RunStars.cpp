/*
 * Stores the figures of the run under way in class-wide fields and turns them into a star count
 * and end-screen texts. The calls made during play only record; judging happens when a result is
 * asked for, and also reads the score from GameData and the crossing time from Records. RunStarted
 * must come before a run's other reports, because it wipes them all. One level id is judged by
 * score, every other by time and halts.
 */
#include "shell/flow/RunStars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shell/flow/GameData.h"
#include "shell/flow/Records.h"

namespace {
constexpr int kZiplineLevel = 1;

struct Stars {
    bool second = false;
    bool third = false;
};

// The two extra stars are judged apart, so on the rope the third can be earned without the second.
// For the zipline, 12 panes make a course score of 600, which asks for 360 and 600 points.
Stars Judge(int levelId) {
    if (levelId == kZiplineLevel) {
        // A course without panes makes both thresholds 0, which a score of 0 would meet; this
        // check withholds the stars then.
        const bool course = RunStars::CourseScore() > 0;
        const int score = GameData::Score();
        return {course && score >= RunStars::ScoreFor(RunStars::kSecondStarPercent),
                course && score >= RunStars::ScoreFor(RunStars::kThirdStarPercent)};
    }
    const float crossing = Records::LastCrossing();
    // A time of 0 counts as no crossing; otherwise it would beat every par.
    const bool crossed = crossing > 0.0f;
    return {crossed && RunStars::ParSeconds() > 0.0f && crossing <= RunStars::ParSeconds(), crossed && RunStars::Halts() == 0};
}
}  // namespace

void RunStars::RunStarted() noexcept {
    parSeconds_ = 0.0f;
    halts_ = 0;
    panes_ = 0;
    // Lies outside the 0 to 1 that Reached stores, so "nothing reported" differs from 0 %.
    reached_ = -1.0f;
    crashLine_ = crashLines_ = 0;
}

void RunStars::CrossingStarted(float walkSeconds) noexcept {
    // Rounding up to whole seconds makes the limit StarsLine prints the same one Judge compares
    // with: 39.5 s x 1.25 = 49.375 becomes 50. A pace of 0 or less gives par 0, which withholds
    // the star.
    parSeconds_ = walkSeconds > 0.0f ? std::ceil(walkSeconds * kParMargin) : 0.0f;
    halts_ = 0;
}

void RunStars::WalkerHalted() noexcept { ++halts_; }

void RunStars::CoursePanes(int panes) noexcept { panes_ = std::max(0, panes); }

void RunStars::Reached(float fraction) noexcept { reached_ = std::clamp(fraction, 0.0f, 1.0f); }

void RunStars::CrashedOn(int line, int lines) noexcept {
    crashLine_ = line;
    crashLines_ = lines;
}

// The first star is given unchecked, so the result has meaning only for a completed run.
int RunStars::Earned(int levelId) {
    const Stars s = Judge(levelId);
    return 1 + (s.second ? 1 : 0) + (s.third ? 1 : 0);
}

std::string RunStars::StarsLine(int levelId) {
    // The painter's glyphs are Latin-1: the middle dot parts the rules, the facts are in brackets.
    char text[128];
    if (levelId == kZiplineLevel) {
        std::snprintf(text, sizeof text, "Finished \u00b7 %d points \u00b7 %d points (you: %d)", ScoreFor(kSecondStarPercent),
                      ScoreFor(kThirdStarPercent), GameData::Score());
        return text;
    }
    const std::string halts = halts_ == 0 ? "none" : halts_ == 1 ? "1 halt" : std::to_string(halts_) + " halts";
    std::snprintf(text, sizeof text, "Crossed \u00b7 Under %d s (%.1f s) \u00b7 No halt (%s)", static_cast<int>(parSeconds_),
                  static_cast<double>(Records::LastCrossing()), halts.c_str());
    return text;
}

std::string RunStars::HowFarLine(int levelId) {
    if (levelId == kZiplineLevel) {
        if (crashLine_ <= 0) return "So close. Try again!";
        if (crashLines_ <= 0) return "Crashed on line " + std::to_string(crashLine_);
        return "Crashed on line " + std::to_string(crashLine_) + " of " + std::to_string(crashLines_);
    }
    if (reached_ < 0.0f) return "So close. Try again!";
    // Rounded down, so 0.999 reads 99 % and only the full rope reads 100.
    const int percent = static_cast<int>(std::floor(reached_ * 100.0f));
    return "You walked " + std::to_string(percent) + " % of the rope";
}
