// End to end through the headless runner: slackline runs in the gameplay scene, judged by their
// traces (the walker's state probe, animation states, sounds, screens and analytics).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/scenes/SlacklineCourse.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TraceQuery.h"

namespace {

using hl::test::AcceptedStore;
using hl::test::All;
using hl::test::First;
using hl::test::Matches;
using hl::test::ReadFile;
using hl::test::RunTraced;
using hl::test::T;
using hl::test::TempDir;
using nlohmann::json;
using Trace = std::vector<json>;

// One frame at 60 frames a second, in seconds. The tests use it as the tolerance for events due
// together and to step a few frames to either side of an event.
constexpr double kFrame = 1.0 / 60.0;
// Into the gameplay scene from a launch with the terms accepted: the mode menu comes at 5 s.
constexpr const char* kPlayScript = "6.0 click SlackLineButton\n8.0 click PlayButton\n";

// Each test writes a store, runs the game in the fixture's folder, then judges the returned trace
// and the store left behind. All runs of one test share that folder, so a second Run starts from
// the counters the first one saved unless Store is called in between.
class SlacklineTest : public ::testing::Test {
protected:
    // A store with the terms accepted and these integers besides, e.g. R"("SL_Tutorial":2)".
    void Store(const std::string& ints = "") { dir.Write("prefs.json", AcceptedStore(ints)); }

    Trace Run(const std::vector<std::string>& flags, const std::string& script = "") { return RunTraced(dir, flags, script); }

    // Reads the file anew at each call, so the numbers are those left by the latest run and not
    // those the test stored.
    [[nodiscard]] json Ints() const { return json::parse(ReadFile(dir.File("prefs.json")))["ints"]; }

    // Must stay declared before state_, whose initializer calls dir.Path(): members are built in
    // order of declaration and destroyed in reverse, so the folder also outlives the environment
    // setting.
    TempDir dir;

private:
    hl::test::ScopedEnv state_{"XDG_STATE_HOME", dir.Path()};  // the analytics log stays in the folder
};

// --- reading traces ------------------------------------------------------------------------------

// The animation states an object entered, in order.
std::vector<std::string> States(const Trace& trace, const std::string& obj) {
    // Keeps repeats, so a state entered twice appears twice. Callers search for the first entry of
    // a state or take back() for the one the object ended in.
    std::vector<std::string> states;
    for (const json& e : All(trace, "anim", "obj", obj)) states.push_back(e["state"]);
    return states;
}

// The walker model chosen for the run: the one that walked along the platform.
std::string WalkerName(const Trace& trace) {
    const json walk = First(trace, "anim", "state", "PlatformWalk");
    // A trace without the platform walk gives an empty name instead of the exception that reading
    // a string from a null json would throw, so the caller's own check reports the failure.
    return walk.is_null() ? "" : walk["obj"].get<std::string>();
}

// The last probe at or before time t.
json ProbeAt(const Trace& trace, double t) {
    json last = nullptr;
    for (const json& e : trace) {
        // Later matches overwrite earlier ones, so the last one wins; null is returned if no probe
        // came by then. The 1e-9 lets in a probe whose time equals t except for rounding, as with
        // times computed from kFrame.
        if (e["ev"] == "state" && T(e) <= t + 1e-9) last = e;
    }
    return last;
}

// When the walker's progress first reached `fraction`, between two probes.
double TimeAtProgress(const Trace& trace, double fraction) {
    // Points into the caller's trace rather than copying each probe; it stays valid because the
    // trace isn't changed during the loop.
    const json* before = nullptr;
    for (const json& e : trace) {
        if (e["ev"] != "state") continue;
        if (e["progress"].get<double>() >= fraction) {
            // With no earlier probe there is nothing to interpolate from, so the first probe's own
            // time has to do.
            if (before == nullptr) return T(e);
            const double p0 = (*before)["progress"], p1 = e["progress"];
            // Linear interpolation: probes at 10.0 s with 0.19 and at 10.1 s with 0.21 put the
            // fraction 0.20 at 10.05 s. The divisor can't be zero, since the earlier probe was
            // below the fraction and this one is at or above it.
            return T(*before) + (T(e) - T(*before)) * (fraction - p0) / (p1 - p0);
        }
        before = &e;
    }
    // The walker never got that far.
    return -1.0;
}

// Takes the size without the sign, so leans of -30 and 20 give 30. Without probes the result is
// 0.0, which meets an upper limit by itself; the tests that set one therefore also require the
// level to complete.
double MaxAbs(const Trace& trace, const std::string& field) {
    double most = 0.0;
    for (const json& e : All(trace, "state")) most = std::max(most, std::abs(e[field].get<double>()));
    return most;
}

// --- the tutorial ------------------------------------------------------------------------------

TEST_F(SlacklineTest, ATutorialAttemptWithoutInputNeverFallsAndShowsTheHintToLeanBack) {
    Store();
    const Trace trace = Run({"--seconds", "40"}, kPlayScript);
    EXPECT_FALSE(First(trace, "log", "text", "0 false").is_null()) << "no completions yet: the tutorial";
    const std::vector<json> probes = All(trace, "state");
    // The loop below would pass on an empty list, so a good number of probes is required first.
    ASSERT_GT(probes.size(), 100u);
    for (const json& p : probes) {
        EXPECT_EQ(p["who"], "walker");
        EXPECT_FALSE(p["dead"].get<bool>()) << p.dump();
    }
    // Without this the test could pass merely because the walker stayed nearly upright: it has to
    // lean beyond the angle that fells it outside the tutorial.
    EXPECT_GT(MaxAbs(trace, "roll"), content::course::kFallAngle + 5.0) << "it leant far past the fall angle";
    EXPECT_TRUE(First(trace, "sound", "type", "PlayerFalling").is_null());
    EXPECT_TRUE(First(trace, "show", "obj", "LevelFailScreen").is_null());

    // Left to itself the walker tips to the positive side (the right), so the hint says to drag left.
    const json hint = First(trace, "show", "obj", "LeftTutorial");
    ASSERT_FALSE(hint.is_null());
    // Brackets the hint's moment with ten frames, about 0.17 s, on each side: smooth is still
    // under 0.75 before it and has got there, give or take 0.01, after it.
    EXPECT_GE(ProbeAt(trace, T(hint) + 10 * kFrame)["smooth"].get<double>(), 0.74);
    EXPECT_LT(ProbeAt(trace, T(hint) - 10 * kFrame)["smooth"].get<double>(), 0.75);
    EXPECT_TRUE(First(trace, "show", "obj", "RightTutorial").is_null());
}

TEST_F(SlacklineTest, AMouseDragLeansTheWalkerByTheTouchSensitivityPerPixel) {
    Store();
    // Held on the play field, then dragged 200 pixels to the right in one frame: the lean, already
    // drifting to the right, goes on drifting the same way.
    const Trace trace = Run({"--seconds", "16"}, std::string(kPlayScript) + "13.0 press 540 960\n14.0 move 740 960\n15.0 release\n");
    // Taken one frame before the move, so that the whole jump of 200 pixels lies between the two
    // probes. The press a second earlier and the release at 15.0 stay outside the pair.
    const json before = ProbeAt(trace, 14.0 - kFrame);
    const json after = ProbeAt(trace, 14.0 + 12 * kFrame);
    ASSERT_FALSE(before.is_null());
    // The same probe twice would make both the time between them and the change of the timer zero.
    ASSERT_NE(before["frame"], after["frame"]);
    // The walker drifts on by itself while the drag is applied, so its share is worked out from
    // the probes' real times, not from the nominal thirteen frames, and added to the expected
    // change.
    const double drift = (T(after) - T(before)) * content::course::kDrift;
    EXPECT_NEAR(after["timer"].get<double>() - before["timer"].get<double>(),
                200.0 * content::course::kTouchSens / 1000.0 + drift, 0.01);
}

TEST_F(SlacklineTest, TheTuneOptionChangesTheWalkAndReachesEveryGameClass) {
    // The walk at the course's speed, then at 3 hundredths of the rope a second, with a tune for
    // the bird, the jump and the zipline's classes besides: each must be taken by a component.
    Store();
    const Trace plain = Run({"--development", "--autoplay", "--seconds", "40"});
    Store();
    const std::vector<std::string> tunes = {"WalkingPlayer.moveSpeed=3", "SittingBird.sitDuration=1",
                                            "PlayerJump.jumpHeight=1",   "ZiplinePlayer.moveSpeed=12",
                                            "ZipLine_miniGame.BoostTime=2", "FinishView.seconds=2",
                                            "FollowPlayer.AutoRotate=1"};
    std::vector<std::string> flags = {"--fresh", "--scene", "2", "--development", "--seconds", "1"};
    for (const std::string& tune : tunes) flags.insert(flags.end(), {"--tune", tune});
    const auto run = hl::test::RunHighline(flags);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("no component took it"), std::string::npos) << run.output;

    const Trace tuned = Run({"--development", "--autoplay", "--seconds", "40", "--tune", "WalkingPlayer.moveSpeed=3"});
    // The autoplay hand keeps the walker upright: from a tenth to four tenths of the rope it walks
    // without a stop, 12 s at the course's speed and 10 s at 3 hundredths a second.
    const auto walk = [](const Trace& trace) { return TimeAtProgress(trace, 0.4) - TimeAtProgress(trace, 0.1); };
    ASSERT_GT(TimeAtProgress(plain, 0.4), 0.0);
    ASSERT_GT(TimeAtProgress(tuned, 0.4), 0.0);
    EXPECT_NEAR(walk(plain), 30.0 / content::course::kMoveSpeed, 0.3);
    EXPECT_NEAR(walk(tuned), 30.0 / 3.0, 0.3);
}

// --- completions, falls and the tutorial's end ---------------------------------------------------

TEST_F(SlacklineTest, AnAutoplayRunCompletesWithTheCelebrationAndCountsTheCompletion) {
    Store();
    // No script is passed: the autoplay hand gets from the menu into the run by itself.
    const Trace trace = Run({"--autoplay"});
    const std::string walker = WalkerName(trace);
    ASSERT_TRUE(walker == "Walker" || walker == "WalkerViolet") << walker;

    // On the rope, then the win walk, the turn and the cheer, in that order.
    const std::vector<std::string> states = States(trace, walker);
    // Gives the first entry of a state, or end() if there is none. Iterators into one vector
    // compare by position, which is what the order checks use; end() would count as later than any
    // found state, hence the presence checks before them.
    const auto at = [&](const std::string& s) { return std::find(states.begin(), states.end(), s); };
    ASSERT_NE(at("RopeWalk"), states.end());
    ASSERT_NE(at("WinWalk"), states.end());
    EXPECT_LT(at("RopeWalk"), at("WinWalk"));
    EXPECT_LT(at("WinWalk"), at("TurnAround"));
    EXPECT_LT(at("TurnAround"), at("Cheer"));

    // The rope takes as long as moveSpeed says: the hand never lets it stop.
    const double onRope = T(First(trace, "anim", "state", "RopeWalk"));
    const double arrived = T(First(trace, "anim", "state", "WinWalk"));
    // The rope counts as 100 units of moveSpeed: at a speed of 4 a second the crossing would take
    // 25 s. A walker that stopped on the way would arrive later than the half second allowed.
    EXPECT_NEAR(arrived - onRope, 100.0 / content::course::kMoveSpeed, 0.5);
    EXPECT_LT(MaxAbs(trace, "roll"), content::course::kStopAngle);
    EXPECT_FALSE(First(trace, "trigger", "obj", "RopeStartZone").is_null()) << "the camera zone knows the walker";

    // The crowd cheers with a sound, the confetti shows, then the level completes.
    EXPECT_FALSE(First(trace, "anim", "state", "Cheer").is_null());
    for (int i = 0; i < content::course::kCrowdCount; ++i) {
        // Looks at the last state only, so a person may well start out idle but must not end that
        // way.
        EXPECT_NE(States(trace, "CrowdPerson" + std::to_string(i)).back(), "Idle") << i;
    }
    const json cheer = First(trace, "sound", "type", "Cheer");
    ASSERT_FALSE(cheer.is_null());
    EXPECT_NEAR(T(cheer), arrived, kFrame);
    const json confetti = First(trace, "show", "obj", "Confetti");
    const json complete = First(trace, "show", "obj", "LevelCompleteScreen");
    ASSERT_FALSE(confetti.is_null());
    ASSERT_FALSE(complete.is_null());
    EXPECT_EQ(confetti["frame"], complete["frame"]) << "the confetti bursts as the walker reaches the win point";
    // The level may not complete on arrival: the win walk has to take more than a second first.
    EXPECT_GT(T(complete), arrived + 1.0);
    EXPECT_FALSE(First(trace, "sound", "type", "Finish").is_null());
    const json progression = First(trace, "analytics", "status", "Complete");
    ASSERT_FALSE(progression.is_null());
    EXPECT_EQ(progression["names"], json::array({"SlackLine"}));
    EXPECT_FALSE(First(trace, "analytics", "id", "Slack Tutorial Comp 1").is_null());

    const json ints = Ints();
    // The store held neither counter, so one completion must leave both at 1.
    EXPECT_EQ(ints["SlackLineLevel"], 1);
    EXPECT_EQ(ints["SL_Tutorial"], 1);
}

TEST_F(SlacklineTest, AfterTwoCompletionsARunWithoutInputFallsAndFailsTwoSecondsLater) {
    Store();
    // Both runs use the one store written above, so the tutorial count goes to 1 and then to 2.
    // The run after the loop finds the 2 there and is the first that can fall.
    for (int completed = 1; completed <= 2; ++completed) {
        const Trace trace = Run({"--autoplay", "--seed", std::to_string(completed)});
        ASSERT_FALSE(First(trace, "show", "obj", "LevelCompleteScreen").is_null()) << "run " << completed;
        // The id is the same after the first and the second completion: its 1 doesn't follow the
        // count.
        EXPECT_FALSE(First(trace, "analytics", "id", "Slack Tutorial Comp 1").is_null()) << "run " << completed;
        EXPECT_EQ(Ints()["SL_Tutorial"], completed);
    }

    const Trace trace = Run({"--seconds", "30"}, kPlayScript);
    EXPECT_FALSE(First(trace, "log", "text", "2 true").is_null()) << "no more tutorial";
    EXPECT_TRUE(First(trace, "show", "obj", "LeftTutorial").is_null());
    const json fall = First(trace, "sound", "type", "PlayerFalling");
    ASSERT_FALSE(fall.is_null());
    EXPECT_FALSE(First(trace, "vibrate", "ms", 500).is_null());
    const json dead = First(trace, "state", "dead", true);
    ASSERT_FALSE(dead.is_null());
    // Reads the roll from the first probe that reports the walker dead, which must already be past
    // the fall angle.
    EXPECT_GT(std::abs(dead["roll"].get<double>()), content::course::kFallAngle);
    EXPECT_NE(States(trace, WalkerName(trace)).back(), "WinWalk");

    const json failed = First(trace, "show", "obj", "LevelFailScreen");
    ASSERT_FALSE(failed.is_null());
    EXPECT_NEAR(T(failed) - T(fall), BalanceWalk_MiniGame::kFailDelay, kFrame);
    EXPECT_EQ(First(trace, "hide", "obj", "ScorePanle")["frame"], failed["frame"]) << "no score for the slackline";
    const json progression = First(trace, "analytics", "status", "Fail");
    ASSERT_FALSE(progression.is_null());
    // A failed run sends a second name besides the mode, here "0", while a completed one sends the
    // mode alone.
    EXPECT_EQ(progression["names"], json::array({"SlackLine", "0"}));
    EXPECT_FALSE(First(trace, "sound", "type", "Fail").is_null());
    EXPECT_TRUE(First(trace, "state", "frame", failed["frame"].get<int>() + 10).is_null()) << "no probes after the run";
    EXPECT_EQ(Ints()["SL_Tutorial"], 2) << "a fall counts nothing";
}

TEST_F(SlacklineTest, ARestartFromTheFailScreenGivesAFreshAttemptWithTheSameStore) {
    // Two tutorial completions make falling possible, and the level of 3 is there to show that
    // neither the falls nor the restart changes it.
    Store(R"("SL_Tutorial":2,"SlackLineLevel":3)");
    // The restart click at 22.0 needs the first fall and its fail screen to be over by then; 40
    // seconds leave the second attempt time to fall as well.
    const Trace trace = Run({"--seconds", "40"}, std::string(kPlayScript) + "22.0 click RestartButton\n25.0 click PlayButton\n");
    std::vector<double> loads;
    for (const json& e : All(trace, "scene", "index", 2)) loads.push_back(T(e));
    ASSERT_EQ(loads.size(), 2u) << "the gameplay scene loaded again";
    EXPECT_FALSE(First(trace, "analytics", "id", "Restart_btn_click").is_null());

    const std::vector<json> falls = All(trace, "sound", "type", "PlayerFalling");
    ASSERT_EQ(falls.size(), 2u) << "two attempts, two falls";
    // Ties the second fall to the reloaded scene, so two falls can't both have come from the first
    // attempt.
    EXPECT_GT(T(falls[1]), loads[1]);
    // The second attempt starts from the beginning of the rope, upright and alive.
    const json again = [&] {
        // Takes the first probe after the second load, before the walker has moved or begun to
        // lean, which is why the values below are compared exactly with 0.
        for (const json& p : All(trace, "state")) {
            if (T(p) > loads[1]) return p;
        }
        // Wrapped in json because all returns of the lambda must have one type, and the loop
        // returns a json.
        return json(nullptr);
    }();
    ASSERT_FALSE(again.is_null());
    EXPECT_EQ(again["progress"], 0);
    EXPECT_EQ(again["dead"], false);
    EXPECT_EQ(again["roll"], 0);
    EXPECT_EQ(All(trace, "show", "obj", "LevelFailScreen").size(), 2u);

    const json ints = Ints();
    EXPECT_EQ(ints["SL_Tutorial"], 2);
    EXPECT_EQ(ints["SlackLineLevel"], 3);
}

TEST_F(SlacklineTest, TheWrongHandMakesTheWalkerFall) {
    // Past the tutorial, since a walker still in it doesn't fall however far it leans.
    Store(R"("SL_Tutorial":2)");
    const Trace trace = Run({"--autoplay=fail"});
    const json fall = First(trace, "sound", "type", "PlayerFalling");
    ASSERT_FALSE(fall.is_null());
    EXPECT_LT(T(fall) - T(First(trace, "anim", "state", "RopeWalk")), 3.0) << "dragged the wrong way it falls at once";
    EXPECT_FALSE(First(trace, "show", "obj", "LevelFailScreen").is_null());
    EXPECT_TRUE(First(trace, "show", "obj", "LevelCompleteScreen").is_null());
}

TEST_F(SlacklineTest, OnAFreshStoreTheWrongHandPlaysTheTutorialThroughAndFailsTheRunAfterIt) {
    // The tutorial's runs hold the walker up whatever the hand does; a failing hand that kept
    // dragging the wrong way there would never end before the 600 s cap.
    const Trace trace = Run({"--autoplay=fail"});
    EXPECT_EQ(All(trace, "show", "obj", "LevelCompleteScreen").size(), 2u) << "the tutorial's two runs";
    const json fail = First(trace, "show", "obj", "LevelFailScreen");
    ASSERT_FALSE(fail.is_null());
    EXPECT_LT(T(trace.back()), 300.0);
    EXPECT_LT(T(trace.back()) - T(fail), 10.0) << "the run ends soon after the fail screen";
    EXPECT_EQ(Ints()["SL_Tutorial"], 2);
}

// --- disturbances by level ----------------------------------------------------------------------

struct Disturbance {
    // True for a gust of wind, false for a visit of the bird.
    bool gust;
    double start;
    double end;  // a gust's end; the bird's start for the bird (the schedule goes on at once)
};

// Gusts by their noise; bird visits by the landing on the rod, which comes the approach's length
// after the schedule called the bird. In order.
std::vector<Disturbance> Disturbances(const Trace& trace) {
    // One pass over the trace is enough, because each entry is built from events in the order they
    // occur.
    std::vector<Disturbance> out;
    for (const json& e : trace) {
        // The end stays at -1 until the stop arrives. A stop counts only while a gust is the
        // latest entry; with an empty list or a bird last it is ignored.
        if (Matches(e, "sound", "type", "Wind") && e["action"] == "loop") out.push_back({true, T(e), -1.0});
        if (Matches(e, "sound", "type", "Wind") && e["action"] == "stop" && !out.empty() && out.back().gust) out.back().end = T(e);
        if (Matches(e, "anim", "obj", "Bird") && e["state"] == "Land") {
            // Goes back from the landing to the call: with an approach of 3 s, a landing at 30 s
            // means the schedule called the bird at 27 s.
            const double called = T(e) - content::course::kBirdArrival;
            out.push_back({false, called, called});
        }
    }
    return out;
}

// Adds the level as a test parameter to the same fixture, so each level gets its own folder and
// store.
class SlacklineScheduleTest : public SlacklineTest, public ::testing::WithParamInterface<int> {};

TEST_P(SlacklineScheduleTest, TheDisturbancesComeByLevelAndTheHandStillWins) {
    const int level = GetParam();
    Store(R"("SL_Tutorial":2,"SlackLineLevel":)" + std::to_string(level));
    const Trace trace = Run({"--autoplay", "--seed", std::to_string(7 * level + 3)});
    ASSERT_FALSE(First(trace, "show", "obj", "LevelCompleteScreen").is_null()) << "level " << level;
    EXPECT_LT(MaxAbs(trace, "roll"), content::course::kStopAngle) << "the hand keeps the walker walking";

    const std::vector<Disturbance> seen = Disturbances(trace);
    const double quiet = std::clamp(15 - level, 8, 15);
    const double reach = TimeAtProgress(trace, BalanceWalk_MiniGame::kQuietFrom);
    const double leave = TimeAtProgress(trace, BalanceWalk_MiniGame::kQuietTo);
    ASSERT_FALSE(seen.empty()) << "level " << level;
    EXPECT_NEAR(seen[0].start, reach + quiet, 0.1) << "the first after a quiet time from 20 % of the rope";
    if (level == 0) {
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].gust) << "level 0: one gust";
        EXPECT_TRUE(seen[0].end - seen[0].start == 5.0 || std::abs(seen[0].end - seen[0].start - 5.0) < 0.05 ||
                    std::abs(seen[0].end - seen[0].start - 6.0) < 0.05);
    } else if (level == 1) {
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_FALSE(seen[0].gust) << "level 1: the bird";
        EXPECT_FALSE(First(trace, "state", "disturbed", true).is_null()) << "it landed on the rod";
        const json landing = First(trace, "anim", "state", "Land");
        const json heard = First(trace, "sound", "type", "BirdLanding");
        ASSERT_FALSE(heard.is_null()) << "the landing is heard";
        EXPECT_NEAR(T(heard), T(landing), 2.5) << "as the bird sits down, at the end of its approach";
    } else {
        // One coin toss per quiet time, each quiet time counted from the end of the last gust, while
        // the walker is between 20 % and 80 % of the rope.
        for (std::size_t i = 1; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i].start, seen[i - 1].end + quiet, 0.1) << "level " << level << ", disturbance " << i;
        }
        for (const Disturbance& d : seen) EXPECT_LE(d.start - quiet, leave + 0.1) << "level " << level;
        EXPECT_GT(seen.back().end + quiet + 0.1, leave) << "no quiet time began before 80 % without its disturbance";
    }
}

// Range leaves out its upper end, so levels 0 to 9 run. The generator names the cases Level0 to
// Level9, as test names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, SlacklineScheduleTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

TEST_F(SlacklineTest, LaterLevelsTossACoinBetweenTheBirdAndAGust) {
    int gusts = 0, birds = 0;
    for (int seed = 1; seed <= 3; ++seed) {
        // Written again for each seed, since a completed run raises the stored level and the next
        // seed would start from a higher one.
        Store(R"("SL_Tutorial":2,"SlackLineLevel":4)");
        for (const Disturbance& d : Disturbances(Run({"--autoplay", "--seed", std::to_string(seed)}))) {
            // The conditional yields one of the two counters itself, not a copy, so the increment
            // lands in it.
            ++(d.gust ? gusts : birds);
        }
    }
    // Both kinds are required over three seeds together, because a single run has few tosses and
    // may get the same side each time.
    EXPECT_GT(gusts, 0);
    EXPECT_GT(birds, 0);
}

// --- jumps --------------------------------------------------------------------------------------

TEST_F(SlacklineTest, AJumpIsRefusedPastEightyFivePercentOfTheRope) {
    Store();
    std::string script;
    // One click a second from 12.5 to 55.5, 44 in all, so that clicks fall along the whole rope,
    // including its last stretch.
    for (int t = 12; t < 56; ++t) script += std::to_string(t) + ".5 click JumpButton\n";
    const Trace trace = Run({"--autoplay"}, script);
    ASSERT_FALSE(First(trace, "show", "obj", "LevelCompleteScreen").is_null());
    const std::string walker = WalkerName(trace);
    int jumped = 0, refusedLate = 0;
    for (const json& click : All(trace, "click", "obj", "JumpButton")) {
        const json probe = ProbeAt(trace, T(click));
        // Clicks that came before the first probe have no progress to judge by.
        if (probe.is_null()) continue;
        bool jumps = false;
        for (const json& e : All(trace, "anim", "obj", walker)) {
            // A jump belongs to a click if it starts within three frames, 0.05 s, of it. With
            // clicks a second apart it can't be counted for two of them.
            jumps = jumps || (e["state"] == "Jump" && T(e) >= T(click) && T(e) <= T(click) + 3 * kFrame);
        }
        const double progress = probe["progress"];
        // The probe may be slightly older than the click, so the progress at the click can be a
        // little higher than read. Refusal is demanded only above 0.86, leaving a narrow band past
        // 0.85 open.
        if (progress > 0.86) {
            EXPECT_FALSE(jumps) << "a jump at " << progress << " of the rope";
            ++refusedLate;
        }
        if (jumps) {
            ++jumped;
            EXPECT_LE(progress, 0.85);
        }
    }
    // Keeps the loop from passing on nothing: enough clicks must have jumped, and enough must have
    // come too late.
    EXPECT_GT(jumped, 5) << "earlier on the rope the button jumps";
    EXPECT_GT(refusedLate, 2);
    EXPECT_FALSE(First(trace, "state", "jumping", true).is_null());
}

}  // namespace
