/*
 * Turns run and crossing events into stored records and screen text. RunStarted clears the state,
 * the two crossing calls time the walk, and RunEnded compares the outcome with the stored bests
 * and raises the flags that NewsLine reads. Daily runs are handed to DailyRecords instead. The
 * state is static, so the text methods describe the last run and belong after RunEnded.
 */
#include "shell/flow/Records.h"

#include <cstdio>

#include "platform/core/Time.h"
#include "shell/flow/DailyCourse.h"
#include "shell/flow/DailyRecords.h"

namespace {
constexpr int kZiplineLevel = 1;

std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(seconds));
    return text;
}
}  // namespace

void Records::RunStarted() noexcept {
    crossingStart_ = -1.0;
    lastCrossing_ = 0.0f;
    newScore_ = newLevel_ = newCrossing_ = false;
    endlessEnded_ = false;
}

void Records::CrossingStarted() noexcept {
    crossingStart_ = hl::Time::TimeAsDouble();
    lastCrossing_ = 0.0f;
}

void Records::CrossingEnded() noexcept {
    // A negative start means no crossing is under way, so a stray or repeated call leaves the
    // measured time alone.
    if (crossingStart_ < 0.0) return;
    // Subtracts in double and narrows only the difference, which keeps short times exact even when
    // the clock is large.
    lastCrossing_ = static_cast<float>(hl::Time::TimeAsDouble() - crossingStart_);
    crossingStart_ = -1.0;
}

void Records::RunEnded(bool completed) {
    newScore_ = newLevel_ = newCrossing_ = false;
    if (DailyCourse::Active()) {
        // A daily run keeps its own records and leaves the ordinary ones as they were.
        DailyRecords::Run run;
        run.completed = completed;
        // A daily run that fails on the rope still reports its time so far: set off at 100.0,
        // failed at 112.5, gives 12.5 seconds. It is zeroed again below, so ResultLine shows no
        // crossing for it.
        if (!completed && crossingStart_ >= 0.0) lastCrossing_ = static_cast<float>(hl::Time::TimeAsDouble() - crossingStart_);
        run.seconds = lastCrossing_;
        run.score = GameData::Score();
        if (!completed) lastCrossing_ = 0.0f;
        crossingStart_ = -1.0;
        DailyRecords::RunEnded(run);
        return;
    }
    crossingStart_ = -1.0;
    if (GameData::LevelId() == kZiplineLevel) {
        // The flag is used up here, and the early return keeps an endless run from touching the
        // score record or marking the course finished.
        if (endlessEnded_) {
            endlessEnded_ = false;
            return;
        }
        if (completed) GameData::Set(game_keys::ZiplineCourseFinished, 1);
        const int score = GameData::Score();
        // Strictly greater: equalling the best is no news, and a score of 0 never becomes a record
        // over the default 0.
        if (score > BestZiplineScore()) {
            GameData::Set(game_keys::BestZiplineScore, score);
            newScore_ = true;
        }
        return;
    }
    if (!completed) {
        lastCrossing_ = 0.0f;
        return;
    }
    // Reads the level as stored at this moment, so a finished run counts only if SlackLineLevel
    // was raised before this call.
    if (const int level = GameData::SlackLineLevel(); level > BestSlackLineLevel()) {
        GameData::Set(game_keys::BestSlackLineLevel, level);
        newLevel_ = true;
    }
    const float fastest = FastestCrossing();
    // A stored 0 means no record yet, so the first timed crossing wins. After that only a shorter
    // one does: against 41.2, 40.9 is stored and 41.2 is not.
    if (lastCrossing_ > 0.0f && (fastest <= 0.0f || lastCrossing_ < fastest)) {
        GameData::Set(game_keys::FastestCrossing, lastCrossing_);
        newCrossing_ = true;
    }
}

void Records::EndlessRunEnded(int metres) {
    endlessEnded_ = true;
    newScore_ = newLevel_ = newCrossing_ = false;
    if (metres > BestEndlessMetres()) GameData::Set(game_keys::BestEndlessMetres, metres);
}

std::string Records::EndlessLine() {
    const int best = BestEndlessMetres();
    return best > 0 ? "Best " + std::to_string(best) + " m" : std::string();
}

std::string Records::MenuLine(int levelId) {
    if (levelId == kZiplineLevel) {
        const int best = BestZiplineScore();
        return best > 0 ? "Best score " + std::to_string(best) : std::string();
    }
    const int level = BestSlackLineLevel();
    const float fastest = FastestCrossing();
    if (level <= 0 && fastest <= 0.0f) return {};
    std::string line = "Best level " + std::to_string(level);
    if (fastest > 0.0f) line += " - fastest crossing " + Seconds(fastest);
    return line;
}

std::string Records::ResultLine(int levelId) {
    if (DailyCourse::Active()) {
        const float best = DailyRecords::Best(levelId);
        if (levelId == kZiplineLevel) return "Best of the day " + std::to_string(static_cast<int>(best));
        if (lastCrossing_ <= 0.0f) return {};
        return "Crossed in " + Seconds(lastCrossing_) + " - best of the day " + Seconds(best);
    }
    if (levelId == kZiplineLevel) return "Best score " + std::to_string(BestZiplineScore());
    if (lastCrossing_ <= 0.0f) return {};
    // RunEnded has already stored a faster time, so on a new record both figures are the same.
    return "Crossed in " + Seconds(lastCrossing_) + " - best " + Seconds(FastestCrossing());
}

std::string Records::NewsLine(int levelId) {
    if (DailyCourse::Active()) return DailyRecords::NewBest() ? "New best of the day!" : std::string();
    if (levelId == kZiplineLevel) return newScore_ ? "New best!" : std::string();
    if (newCrossing_ && newLevel_) return "New best! Level " + std::to_string(BestSlackLineLevel()) + ", fastest yet";
    if (newCrossing_) return "New best! Fastest crossing yet";
    if (newLevel_) return "New best! Level " + std::to_string(BestSlackLineLevel());
    return {};
}
