// The end of a run ends what the run started: once an end screen has been up for a second nothing
// buzzes any more and no disturbance (a gust, the bird, a boost) starts, however the run ended.
// Whole runs of the real game in process, the autoplay hand playing, steered into the endings that
// leave something running: a fall in a level's quiet spell, a fall in a gust or under the bird, a
// finish during a boost, a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "app/run/Autoplay.h"
#include "platform/math/Random.h"
#include "rope/DynamicRope.h"
#include "shell/flow/GameData.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "slackline/SittingBird.h"
#include "slackline/WalkingPlayer.h"
#include "tests/support/AutoplayRun.h"
#include "tests/support/SeededCases.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/TraceQuery.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

namespace {

using hl::test::T;
using nlohmann::json;

constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr double kGrace = 1.0;      // seconds an end screen may show before all must be still
constexpr double kWatchFor = 20.0;  // seconds watched after that: longer than a level's quiet spell
constexpr int kEndBuzzMs = 500;     // the buzz of a fall or a crash

// When the vibration that runs at game time `t` stops: a length runs out, a pattern without repeat
// plays once, a repeating one runs until cancelled; a new request replaces the one before.
double BuzzStops(const std::vector<json>& trace, double t) {
    double stops = -kForever;
    for (const json& e : trace) {
        if (T(e) > t) break;
        if (e["ev"] == "vibrate_cancel") {
            stops = std::min(stops, T(e));
        } else if (e["ev"] == "vibrate" && e.contains("ms")) {
            stops = T(e) + e["ms"].get<double>() / 1000.0;
        } else if (e["ev"] == "vibrate") {
            double total = 0.0;
            for (const json& ms : e["pattern"]) total += ms.get<double>();
            stops = e["repeat"].get<int>() < 0 ? T(e) + total / 1000.0 : kForever;
        }
    }
    return stops;
}

enum class Game { Slackline, Zipline };
// What the hand does before the run's end: win, or win until the moment comes and then fail.
enum class Ending { Win, FallInQuiet, FallInGust, FallUnderBird, FailAtOnce, FinishInBoost };

struct Case {
    const char* name;
    Game game;
    int level;  // the slackline's level (0 brings one gust, 1 the bird); unused on the zipline
    Ending ending;
};

class RunEndTest : public hl::test::AutoplayRun, public ::testing::WithParamInterface<std::tuple<Case, int>> {
protected:
    static BalanceWalk_MiniGame* Slackline() { return BalanceWalk_MiniGame::Instance.Get(); }
    static ZipLine_miniGame* Zipline() { return ZipLine_miniGame::Instance.Get(); }
    static bool Ended() { return Showing("LevelCompleteScreen") || Showing("LevelFailScreen"); }

    // Whether the moment to turn the hand has come.
    static bool MomentCame(const Case& c) {
        if (c.game == Game::Zipline) {
            const ZipLine_miniGame* zip = Zipline();
            return zip != nullptr && zip->GameCanWork;
        }
        const BalanceWalk_MiniGame* game = Slackline();
        if (game == nullptr || !game->GameCanWork || !game->currentPlayer) return false;
        const DynamicRope* rope = game->currentPlayer->dynamicRope;
        const float progress = rope != nullptr ? rope->distanceCovered : 0.0f;
        switch (c.ending) {
            case Ending::FallInQuiet: return progress > 0.3f && !game->isWind;
            case Ending::FallInGust: return game->isWind;
            case Ending::FallUnderBird: return game->currentPlayer->BirdIsSitting && !game->isWind;
            default: return game->GameCanWork;
        }
    }

    // A disturbance of either game in progress.
    static bool Disturbed() {
        if (const BalanceWalk_MiniGame* game = Slackline(); game != nullptr && game->GetGameObject().ActiveInHierarchy()) {
            const SittingBird* bird = game->sittingBird;
            if (game->isWind || (bird != nullptr && bird->isSitting)) return true;
        }
        const ZipLine_miniGame* zip = Zipline();
        return zip != nullptr && zip->Isboost;
    }
};

TEST_P(RunEndTest, NothingBuzzesAndNoDisturbanceStartsASecondAfterTheEndScreen) {
    const auto& [c, seed] = GetParam();
    hl::Random::InitState(static_cast<std::uint32_t>(seed));
    GameData::PP(1);
    if (c.game == Game::Zipline) {
        GameData::LevelId(1);
        GameData::Tutorial(5);
    } else {
        GameData::LevelId(0);
        GameData::SL_Tutorial(2);  // past the tutorial: the walker can fall
        GameData::SlackLineLevel(c.level);
    }
    hl::test::TraceCapture trace;
    engine.LoadSceneNow(0);

    if (c.ending == Ending::FailAtOnce) hand = std::make_unique<app::Autoplay>(app::Autoplay::Mode::Fail);
    if (c.ending != Ending::Win && c.ending != Ending::FailAtOnce) {
        ASSERT_TRUE(Until([&] { return MomentCame(c); }, 90.0)) << c.name << ": the moment to end the run came";
        if (c.ending == Ending::FinishInBoost) {
            // A boost picked up just before the end of the last line: the finish comes while it runs.
            ASSERT_TRUE(Until([] {
                const ZipLine_miniGame* zip = Zipline();
                const DynamicRope* rope = zip->CurrentRope;
                return zip->CurrentRopeIndex == zip->RopesCount - 1 && rope != nullptr && rope->distanceCovered > 0.9f;
            }, 120.0));
            ZipLine_miniGame* zip = Zipline();
            zip->ActiveBoost(zip->currentPlayer->GetTransform().Position());
            hand.reset();  // goes straight through: the boost smashes what hangs there
        } else {
            hand = std::make_unique<app::Autoplay>(app::Autoplay::Mode::Fail);
        }
    }
    if (c.ending == Ending::FinishInBoost) {
        ASSERT_TRUE(Until([] { return !Zipline()->GameCanWork; }, 10.0));
        // The run is won at the last line's end: the boost ends there, not after the drag.
        ASSERT_FALSE(Zipline()->Isboost) << "the boost ends as the finish drag begins";
    }
    ASSERT_TRUE(Until(Ended, 150.0)) << c.name << ": the run ended";
    double endedAt = -1.0;
    for (const json& e : trace.Events("show")) {
        if (e["obj"] == "LevelCompleteScreen" || e["obj"] == "LevelFailScreen") endedAt = T(e);
    }
    ASSERT_GE(endedAt, 0.0);
    hand.reset();
    for (double t = 0.0; t < kGrace; t += kDt) Frame();
    bool disturbed = false;
    bool startedOne = false;
    for (double t = 0.0; t < kWatchFor; t += kDt) {
        Frame();
        const bool now = Disturbed();
        startedOne = startedOne || (now && !disturbed);
        disturbed = now;
    }
    EXPECT_FALSE(startedOne) << c.name << " seed " << seed << ": a disturbance started over the end screen";
    EXPECT_FALSE(disturbed) << c.name << " seed " << seed << ": a disturbance still runs";

    const std::vector<json> events = trace.Events();
    // The long buzz of a fall or a crash plays out: nothing lesser comes after it and cuts it short.
    for (const json& fall : events) {
        if (fall["ev"] != "vibrate" || fall.value("ms", 0) != kEndBuzzMs) continue;
        for (const json& e : events) {
            const bool cuts = (e["ev"] == "vibrate" || e["ev"] == "vibrate_cancel") && e["frame"] > fall["frame"];
            if (cuts && T(e) < T(fall) + kEndBuzzMs / 1000.0 - 1e-6) {
                ADD_FAILURE() << c.name << " seed " << seed << ": the end's buzz is cut by " << e.dump();
            }
        }
    }
    const double quietFrom = endedAt + kGrace;
    EXPECT_LE(BuzzStops(events, quietFrom), quietFrom) << c.name << " seed " << seed << ": still buzzing";
    for (const json& e : events) {
        if (T(e) > quietFrom && e["ev"] == "vibrate") ADD_FAILURE() << c.name << " seed " << seed << ": " << e.dump();
        if (T(e) > quietFrom && e["ev"] == "sound" && e["type"] == "Wind" && e["action"] != "stop") {
            ADD_FAILURE() << c.name << " seed " << seed << ": the wind blows again: " << e.dump();
        }
    }
}

const Case kCases[] = {
    {"slackline win on the bird's level", Game::Slackline, 1, Ending::Win},
    {"slackline fall in the quiet spell before the gust", Game::Slackline, 0, Ending::FallInQuiet},
    {"slackline fall in the gust", Game::Slackline, 0, Ending::FallInGust},
    {"slackline fall under the bird", Game::Slackline, 1, Ending::FallUnderBird},
    {"slackline fall at once on a later level", Game::Slackline, 4, Ending::FailAtOnce},
    {"zipline finish in a boost", Game::Zipline, 0, Ending::FinishInBoost},
    {"zipline crash", Game::Zipline, 0, Ending::FailAtOnce},
};

INSTANTIATE_TEST_SUITE_P(Endings, RunEndTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1, 2, 3)),
                         hl::test::SeededCaseName());

}  // namespace
