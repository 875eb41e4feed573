/*
 * Keeps one day's results for both mini-games in GameData, beside a streak of days played.
 * RunStarted decides whether the run counts, rolls the store over to a new day and adds the
 * attempt; RunEnded then weighs the result against the stored best and tells the listener. The
 * level and whether the run counts pass between the two in static members, so a RunEnded belongs
 * to the latest RunStarted. MenuLine only reads.
 */
#include "shell/flow/DailyRecords.h"

#include <cstdio>

#include "platform/core/Debug.h"

namespace {

constexpr int kZiplineLevel = 1;

// Per mini-game keys: the name followed by the level id ("DailyBest0").
std::string LevelKey(std::string_view name, int levelId) {
    return std::string(name) + std::to_string(levelId);
}
int GetInt(std::string_view name, int levelId) {
    return GameData::Get(game_keys::Key<int>{LevelKey(name, levelId), 0});
}
float GetFloat(std::string_view name, int levelId) {
    return GameData::Get(game_keys::Key<float>{LevelKey(name, levelId), 0.0f});
}
void SetInt(std::string_view name, int levelId, int value) {
    GameData::Set(game_keys::Key<int>{LevelKey(name, levelId), 0}, value);
}
void SetFloat(std::string_view name, int levelId, float value) {
    GameData::Set(game_keys::Key<float>{LevelKey(name, levelId), 0.0f}, value);
}

constexpr std::string_view kAttempts = "DailyAttempts";
constexpr std::string_view kBest = "DailyBest";             // seconds or score
constexpr std::string_view kCompleted = "DailyCompleted";   // 1: the best is a completed run
// Level ids 0 and 1 are wiped at a rollover; an id beyond them would carry its old records into
// the new day.
constexpr int kLevels = 2;

}  // namespace

std::optional<int> DailyRecords::RecordedDay() {
    return DailyDate::Parse(GameData::Get(game_keys::DailyDay));
}

void DailyRecords::RunStarted(const DailyCourse::Course& course) {
    newBest_ = false;
    levelId_ = course.levelId;
    const std::optional<int> recorded = RecordedDay();
    if (recorded && course.day < *recorded) {
        hl::Debug::Log("DailyRecords: the course of " + DailyDate::Text(course.day) +
                       " is older than the records of " + DailyDate::Text(*recorded) + "; it counts no records");
        // The stored day, bests and attempts stay untouched, and RunEnded will report this run as
        // no new best.
        counts_ = false;
        return;
    }
    counts_ = true;
    if (!recorded || *recorded != course.day) {
        // A new day: yesterday's play continues the streak, a gap starts it again.
        const int streak = recorded && *recorded == course.day - 1 ? Streak() + 1 : 1;
        // With day 20820 on record and a streak of 2, a run on 20821 stores 3 and one on 20823
        // stores 1.
        GameData::Set(game_keys::DailyStreak, streak);
        GameData::Set(game_keys::DailyDay, DailyDate::Text(course.day));
        // Both mini-games are reset, whichever was started, because the one DailyDay dates the
        // records of both.
        for (int level = 0; level < kLevels; ++level) {
            SetInt(kAttempts, level, 0);
            SetFloat(kBest, level, 0.0f);
            SetInt(kCompleted, level, 0);
        }
    }
    SetInt(kAttempts, course.levelId, Attempts(course.levelId) + 1);
}

bool DailyRecords::RunEnded(const Run& run) {
    newBest_ = false;
    if (!counts_) {
        if (OnDailyEnded) OnDailyEnded(run, false);
        return false;
    }
    // Cleared so that a second end without a new start can't change the records.
    counts_ = false;
    const int level = levelId_;
    const float best = Best(level);
    bool better = false;
    if (level == kZiplineLevel) {
        // An equal score isn't a new best, and zero never is.
        better = run.score > 0 && static_cast<float>(run.score) > best;
        if (better) SetFloat(kBest, level, static_cast<float>(run.score));
    } else if (run.completed) {
        // A crossing beats any failed run, and a quicker crossing a slower one.
        better = run.seconds > 0.0f && (!BestCompleted(level) || best <= 0.0f || run.seconds < best);
        // After a failed run of 50 s, a crossing in 60 s still wins; the flag is stored with the
        // time so that later comparisons are between crossings.
        if (better) {
            SetFloat(kBest, level, run.seconds);
            SetInt(kCompleted, level, 1);
        }
    } else if (!BestCompleted(level)) {
        // No crossing yet today: the longest time on the rope is the best so far.
        better = run.seconds > best;
        if (better) SetFloat(kBest, level, run.seconds);
    }
    newBest_ = better;
    if (OnDailyEnded) OnDailyEnded(run, better);
    return better;
}

int DailyRecords::Attempts(int levelId) {
    return GetInt(kAttempts, levelId);
}

float DailyRecords::Best(int levelId) {
    return GetFloat(kBest, levelId);
}

bool DailyRecords::BestCompleted(int levelId) {
    return GetInt(kCompleted, levelId) != 0;
}

int DailyRecords::Streak() {
    return GameData::Get(game_keys::DailyStreak);
}

std::string DailyRecords::MenuLine(int levelId) {
    const int today = DailyCourse::Day();
    const std::string date = DailyDate::Text(today);
    const std::optional<int> recorded = RecordedDay();
    const int attempts = recorded && *recorded == today ? Attempts(levelId) : 0;
    if (attempts <= 0) {
        // A streak that reached yesterday can still be continued today, so it is shown; an older
        // one counts as 0.
        const int streak = recorded && *recorded == today - 1 ? Streak() : 0;
        std::string line = "Daily " + date + ": not played yet";
        if (streak > 0) line += ", " + std::to_string(streak) + (streak == 1 ? " day" : " days") + " in a row";
        return line;
    }
    // Stays empty when no best is stored, which drops that part of the line.
    char best[48] = "";
    const float value = Best(levelId);
    if (levelId == kZiplineLevel) {
        if (value > 0.0f) std::snprintf(best, sizeof best, "best %d, ", static_cast<int>(value));
    } else if (value > 0.0f) {
        std::snprintf(best, sizeof best, BestCompleted(levelId) ? "best %.1f s, " : "best %.1f s on the rope, ",
                      static_cast<double>(value));
    }
    const int streak = Streak();
    return "Daily " + date + ": " + best + std::to_string(attempts) + (attempts == 1 ? " try, " : " tries, ") +
           std::to_string(streak) + (streak == 1 ? " day" : " days") + " in a row";
}
