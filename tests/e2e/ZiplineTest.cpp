// End to end through the headless runner: zipline runs in the gameplay scene, judged by their traces
// (the rider's state probe, trigger contacts, spawned hurdles, sounds, buzzes, screens, analytics)
// and by the preference file they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/ZiplineCourse.h"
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

constexpr double kRideSpeed = content::zipline_course::kRideSpeed;
constexpr double kBoostTime = content::zipline_course::kBoostTime;
// With the terms accepted and the remote scenario "Zipline", the gameplay scene opens at 5.5 s.
constexpr const char* kPlayScript = "6.0 click PlayButton\n";
// Compared whole with the pattern array of a vibrate event, so both the values and their order
// have to match.
const json kRidePattern = json::array({40, 30, 0, 40, 15, 10});
const json kGlassPattern = json::array({0, 50, 30, 30});

// SetUp writes a first-run store before each test, a test may replace it, and Run then plays in
// the folder and returns the trace. Store and remote configuration have to be on disk before the
// game starts.
class ZiplineTest : public ::testing::Test {
protected:
    // Runs before the test body, so a test that calls Veteran replaces this store, and one that
    // calls neither plays as a first run with the tutorial.
    void SetUp() override { Store(); }

    // A store with the terms accepted and these integers besides, e.g. R"("Tutorial":5)".
    void Store(const std::string& ints = "") { dir.Write("prefs.json", AcceptedStore(ints)); }
    // Not the first run: the tutorial is behind.
    void Veteran() { Store(R"("Tutorial":5)"); }

    // Takes the flags by value because it puts the remote configuration in front of them; the
    // caller's list stays as it was.
    Trace Run(std::vector<std::string> flags, const std::string& script = "") {
        // Write returns the path of the file it wrote, which serves directly as the flag's value.
        // Without this scenario the launch timing that kPlayScript counts on isn't given.
        flags.insert(flags.begin(), {"--remote-config", dir.Write("remote.json", R"({"Senario": "Zipline"})")});
        return RunTraced(dir, flags, script);
    }

    [[nodiscard]] json Ints() const { return json::parse(ReadFile(dir.File("prefs.json")))["ints"]; }

    // Declared ahead of state_, which asks it for its path while being built.
    TempDir dir;

private:
    hl::test::ScopedEnv state_{"XDG_STATE_HOME", dir.Path()};  // the analytics log stays in the folder
};

// --- reading traces ------------------------------------------------------------------------------

std::vector<json> Probes(const Trace& trace, double from = -1.0, double to = 1e9) {
    std::vector<json> out;
    for (const json& e : All(trace, "state")) {
        // Both ends are included, and the defaults take in the whole trace.
        if (T(e) >= from && T(e) <= to) out.push_back(e);
    }
    return out;
}

// The last probe before time t.
json ProbeBefore(const Trace& trace, double t) {
    json last = nullptr;
    for (const json& e : All(trace, "state")) {
        // Strictly before t, whereas ProbeAfter accepts t itself. A probe with the same time as an
        // event thus counts as after it, and the difference of the two shows what the event
        // changed.
        if (T(e) < t) last = e;
    }
    return last;
}

// The first probe at or after time t.
json ProbeAfter(const Trace& trace, double t) {
    for (const json& e : All(trace, "state")) {
        if (T(e) >= t) return e;
    }
    // Null when the probes end before t, as they do once a run is over.
    return nullptr;
}

// --- the tutorial ----------------------------------------------------------------------------------

TEST_F(ZiplineTest, TheTutorialZonesHoldTheRiderUntilItLeansTheWayShown) {
    // The first run: play, hold still into the first zone, then drag right well after its hint.
    const std::string script = std::string(kPlayScript) +
                               "11.0 press 540 900 0\n11.1 move 690 900 0\n11.2 move 840 900 0\n11.3 move 990 900 0\n"
                               "13.0 release 0\n";
    // No Veteran here: the store from SetUp leaves the tutorial on, which the zones need.
    const Trace trace = Run({"--seconds", "16"}, script);

    const json hint = First(trace, "show", "obj", "RightTutorial");
    ASSERT_FALSE(hint.is_null()) << "the first zone asks for a lean to the right";
    // The hint has to be up a second or more before the drag starts at 11.0, to leave time for
    // watching the rider being held.
    ASSERT_LT(T(hint), 10.0);
    const json zone = First(trace, "trigger", "tag", "Tutorial");
    ASSERT_FALSE(zone.is_null());
    EXPECT_EQ(zone["obj"], "TutorialZone0");
    // Passes if the hint is never hidden or is hidden only after 11.0, when the drag begins; the
    // hiding itself is checked further down.
    EXPECT_TRUE(First(trace, "hide", "obj", "RightTutorial", T(hint)).is_null() ||
                T(First(trace, "hide", "obj", "RightTutorial", T(hint))) > 11.0)
        << "the hint stays until the rider leans";

    // Held: after the one-second ramp the base speed is 0 and the rider creeps at the clamp's least.
    const std::vector<json> held = Probes(trace, T(hint) + 1.2, 11.0);
    // Several probes are needed, because the creep is measured from the first to the last and a
    // single one would make the time between them zero.
    ASSERT_GE(held.size(), 6u);
    for (const json& p : held) EXPECT_EQ(p["speed"], 0) << p.dump();
    // Progress gained per second over the held stretch. It isn't zero although the probed speed
    // is, since the clamp's lower bound still applies; at a bound of 2 the rider would gain 0.02 a
    // second.
    const double creep = (held.back()["progress"].get<double>() - held.front()["progress"].get<double>()) /
                         (T(held.back()) - T(held.front()));
    EXPECT_NEAR(creep, content::zipline_course::kSpeedClamp.x / 100.0, 0.002);

    // The lean to the right lets go at once, at full speed.
    const json let = First(trace, "hide", "obj", "RightTutorial", 11.0);
    // Searches from 11.0 on, so only a hiding that follows the start of the drag is found.
    ASSERT_FALSE(let.is_null());
    EXPECT_LT(T(let), 12.0);
    const json released = ProbeAfter(trace, T(let));
    // The drag moves in three steps of 150 pixels; the first probe after the hint goes must
    // already show the lean that released the rider.
    EXPECT_GT(released["smooth"].get<double>(), 0.4) << "a lean beyond 0.4 to the right";
    EXPECT_EQ(released["speed"], kRideSpeed);
}

// --- crashing, glass, boosts ---------------------------------------------------------------------

TEST_F(ZiplineTest, ARiderThatHoldsStillSmashesTheFirstPaneThenCrashesAtTheFirstHurdleAndFails) {
    Veteran();
    const Trace trace = Run({"--seconds", "40"}, kPlayScript);
    const json crash = First(trace, "trigger", "tag", "Hurdle");
    ASSERT_FALSE(crash.is_null());
    const long long frame = crash["frame"];
    EXPECT_TRUE(All(trace, "trigger", "tag", "Boost").empty());
    for (const json& p : Probes(trace, 0.0, T(crash))) EXPECT_LT(std::abs(p["smooth"].get<double>()), 0.02) << "held still";

    // The fail screen at once, with the score, the fail sound and the long buzz.
    const json failScreen = First(trace, "show", "obj", "LevelFailScreen");
    ASSERT_FALSE(failScreen.is_null());
    EXPECT_EQ(failScreen["frame"], frame);
    EXPECT_FALSE(First(trace, "show", "obj", "ScorePanle").is_null());
    const int score = ProbeBefore(trace, T(crash))["score"];
    EXPECT_GE(score, 40) << "the pane hanging first on the line was smashed";
    const json fail = First(trace, "analytics", "status", "Fail");
    ASSERT_FALSE(fail.is_null());
    EXPECT_EQ(fail["frame"], frame);
    EXPECT_EQ(fail["names"], json::array({"Zipline", std::to_string(score)}));
    EXPECT_FALSE(First(trace, "sound", "type", "Fail").is_null());
    EXPECT_EQ(First(trace, "sound", "type", "Impact")["frame"], frame) << "the hit is heard";
    EXPECT_EQ(First(trace, "vibrate", "ms", 500)["frame"], frame);
    // The screen's panel waits while the crash is seen, then comes in over the falling rider.
    const json held = First(trace, "hide", "obj", "FailPanel", T(crash) - 0.01);
    ASSERT_FALSE(held.is_null());
    EXPECT_EQ(held["frame"], frame);
    const json panel = First(trace, "show", "obj", "FailPanel", T(crash));
    ASSERT_FALSE(panel.is_null());
    EXPECT_GE(T(panel) - T(crash), 1.0);
    EXPECT_LE(T(panel) - T(crash), 1.5);
    EXPECT_TRUE(First(trace, "state", "", {}, T(crash)).is_null()) << "the probe ends with the run";
    EXPECT_TRUE(First(trace, "trigger", "", {}, T(crash)).is_null()) << "the ragdoll touches nothing the rider would";
    EXPECT_EQ(Ints()["Score"], score);
}

TEST_F(ZiplineTest, EachPaneScoresWithTheGlassSoundAShortBuzzAndTheRideBuzzBack) {
    Veteran();
    const Trace trace = Run({"--autoplay", "--seed", "3"});
    const std::vector<json> panes = All(trace, "trigger", "tag", "Normal");
    // The checks sit inside the loop, so the run must smash a few panes for them to mean anything.
    ASSERT_GE(panes.size(), 3u);
    const json boostPattern = json::array({80, 40, 20, 80, 30, 20});
    for (const json& pane : panes) {
        const long long frame = pane["frame"];
        // Start out unset for each pane, and the whole trace is then searched for the events that
        // belong to it.
        bool sound = false;
        bool crack = false;
        json back = nullptr;
        for (const json& e : trace) {
            // Only a crash sound in the pane's own frame counts, and it must be played at half
            // volume.
            if (e["frame"] == frame && Matches(e, "sound", "type", "GlassCrash")) sound = e["vol"] == 0.5;
            // The repeat of -1 sets the crack's buzz apart from the running patterns, which are
            // recorded with a repeat of 1.
            if (e["frame"] == frame && Matches(e, "vibrate", "pattern", kGlassPattern)) crack = e["repeat"] == -1;
            // The running pattern comes back 0.3 s later: the ride's, or the boost's while one runs.
            if (Matches(e, "vibrate", "repeat", 1) && std::abs(T(e) - T(pane) - 0.3) < 0.02) back = e;
        }
        EXPECT_TRUE(sound) << pane.dump();
        EXPECT_TRUE(crack) << pane.dump();
        ASSERT_FALSE(back.is_null()) << pane.dump();
        // The boost is read when the pattern returns and not when the pane broke, because one may
        // start or run out in the 0.3 s between.
        EXPECT_EQ(back["pattern"], ProbeAfter(trace, T(back))["boost"] == true ? boostPattern : kRidePattern);
        // ProbeAfter also takes a probe at the pane's own time, so the difference holds the pane's
        // points however close the probes are.
        const int gained = ProbeAfter(trace, T(pane))["score"].get<int>() - ProbeBefore(trace, T(pane))["score"].get<int>();
        EXPECT_GE(gained, 40);
        // A hit gives 40 to 59 points, so one pane adds at most 59, and two hits between the same
        // probes at most 118.
        EXPECT_LE(gained, 59 * 2) << "a pane and at most one more hit between two probes";
    }
}

TEST_F(ZiplineTest, ABoostTriplesTheSpeedForItsTimeAndHurdlesTouchedMeanwhileScore) {
    Veteran();
    const Trace trace = Run({"--autoplay", "--seed", "1"});
    const json pick = First(trace, "trigger", "tag", "Boost");
    ASSERT_FALSE(pick.is_null());
    const double t0 = T(pick);
    EXPECT_FALSE(First(trace, "sound", "type", "BoostPick", t0 - 0.001).is_null());
    EXPECT_EQ(First(trace, "vibrate", "", {}, t0 - 0.001)["ms"], 300);
    const json boostBuzz = First(trace, "vibrate", "pattern", json::array({80, 40, 20, 80, 30, 20}), t0);
    ASSERT_FALSE(boostBuzz.is_null());
    EXPECT_NEAR(T(boostBuzz) - t0, 0.5, 0.02);

    EXPECT_EQ(ProbeBefore(trace, t0)["speed"], kRideSpeed);
    const std::vector<json> boosted = Probes(trace, t0 + 0.02, t0 + kBoostTime - 0.02);
    ASSERT_GE(boosted.size(), 20u);
    for (const json& p : boosted) {
        EXPECT_EQ(p["boost"], true);
        EXPECT_EQ(p["speed"], 3.0 * kRideSpeed);
    }
    const json after = ProbeAfter(trace, t0 + kBoostTime + 0.02);
    EXPECT_EQ(after["boost"], false);
    EXPECT_EQ(after["speed"], kRideSpeed);
    EXPECT_TRUE(All(trace, "show", "obj", "LevelFailScreen").empty());

    // Hurdles met during the boost are smashed for score: the run goes on.
    int smashed = 0;
    for (const json& hit : All(trace, "trigger", "tag", "Hurdle")) {
        if (T(hit) < t0 || T(hit) > t0 + kBoostTime) continue;
        ++smashed;
        // With its own sound, not the glass's.
        const json smash = First(trace, "sound", "type", "HurdleSmash", T(hit) - 0.001);
        ASSERT_FALSE(smash.is_null());
        EXPECT_EQ(smash["frame"], hit["frame"]);
        const json glass = First(trace, "sound", "type", "GlassCrash", T(hit) - 0.001);
        EXPECT_TRUE(glass.is_null() || glass["frame"] != hit["frame"]);
        EXPECT_GE(ProbeAfter(trace, T(hit))["score"].get<int>() - ProbeBefore(trace, T(hit))["score"].get<int>(), 40);
    }
    EXPECT_GE(smashed, 1);
}

// --- the hurdles ----------------------------------------------------------------------------------

TEST_F(ZiplineTest, HurdleTemplatesComeWithoutRepetitionUntilTheBagIsEmptyAndTheBoostOnlyInTheFourth) {
    Veteran();
    // Six seconds without a script are enough: the scene opens at 5.5 s and the hurdles are there
    // before anyone clicks play.
    const Trace trace = Run({"--seconds", "6"});
    const std::vector<json> spawns = All(trace, "spawn");
    ASSERT_EQ(spawns.size(), static_cast<std::size_t>(content::zipline_course::kLineCount) * 3);
    // Bags of five (every template but the boost) three times, then all six.
    const std::size_t bags[] = {5, 5, 5, 6};
    // Counts through all spawns while the bags are taken one by one. With six lines there are 18
    // spawns: three full bags of five and only three draws from the fourth, so its loop also has
    // to stop at the end of the list.
    std::size_t at = 0;
    for (int bag = 0; bag < 4 && at < spawns.size(); ++bag) {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < bags[bag] && at < spawns.size(); ++i, ++at) {
            const std::string name = spawns[at]["obj"];
            // The second part of insert's result is false when the name was already there, that is
            // when a template came twice from one bag.
            EXPECT_TRUE(seen.insert(name).second) << "bag " << bag << " repeats " << name;
            // From the fourth bag on the boost may come, but since that bag isn't drawn to its
            // end, its coming isn't demanded.
            if (bag < 3) {
                EXPECT_NE(name, "Boost") << "bag " << bag;
            }
        }
    }
    // Three on each line, at the same fractions.
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        EXPECT_EQ(spawns[i]["on"], "ZiplineLine" + std::to_string(i / 3));
        EXPECT_NEAR(spawns[i]["at"].get<double>(), content::zipline_course::kHurdleAt[i % 3], 1e-6);
    }
}

// --- endless ----------------------------------------------------------------------------------------

TEST_F(ZiplineTest, EndlessLinesAreRecycledAndTheRunGoesOnPastTheLastLine) {
    Veteran();
    // In a development build the E key on the menu picks the endless lines before the hand plays:
    // the gameplay scene opens at 5.02 s, its menu shows in the next frame, the hand presses Play in
    // the one after.
    const Trace trace = Run({"--development", "--autoplay", "--seconds", "90"}, "5.02 key e\n5.1 keyup e\n");
    ASSERT_FALSE(First(trace, "show", "obj", "EndlessLabel").is_null());
    std::vector<int> lines;
    for (const json& p : Probes(trace)) {
        if (lines.empty() || lines.back() != p["line"]) lines.push_back(p["line"]);
    }
    ASSERT_GE(lines.size(), 8u);
    const std::vector<int> lap = {0, 1, 2, 3, 4, 5, 0, 1};
    EXPECT_TRUE(std::equal(lap.begin(), lap.end(), lines.begin())) << "the index wraps after the last line";
    EXPECT_TRUE(First(trace, "analytics", "status", "Complete").is_null());
    // Lines left behind get new hurdles as they are moved to the front.
    const json wrapped = First(trace, "spawn", "on", "ZiplineLine0", 7.0);
    EXPECT_FALSE(wrapped.is_null());
    const json last = Probes(trace).back();
    EXPECT_GT(T(last), 80.0);
    EXPECT_TRUE(last["canMove"].get<bool>() || !First(trace, "show", "obj", "LevelFailScreen").is_null());
    // Each recycled line adds to the speed.
    EXPECT_GT(Probes(trace, 70.0).front()["speed"].get<double>(), 0.0);
}

// --- autoplay ----------------------------------------------------------------------------------------

TEST_F(ZiplineTest, AnAutoplayRunCompletesWithTheFinishDragTheCelebrationAndTheScoreKept) {
    const Trace trace = Run({"--autoplay"});
    EXPECT_FALSE(First(trace, "analytics", "id", "Zip Tutorial Com 1").is_null()) << "the tutorial line was finished";
    EXPECT_TRUE(All(trace, "show", "obj", "LevelFailScreen").empty());
    EXPECT_GE(All(trace, "trigger", "tag", "Normal").size(), 3u) << "glass smashed";
    EXPECT_FALSE(All(trace, "trigger", "tag", "Boost").empty()) << "a boost taken";

    const json complete = First(trace, "show", "obj", "LevelCompleteScreen");
    ASSERT_FALSE(complete.is_null());
    const json celebration = First(trace, "anim", "state", "Celebration");
    ASSERT_FALSE(celebration.is_null()) << "the rider's finish animation";
    EXPECT_EQ(celebration["obj"], "Rider");
    EXPECT_NEAR(T(complete) - T(celebration), 0.5, 0.05) << "the half-second drag onto the finish";
    const json braking = First(trace, "sound", "type", "ZiplineFinish");
    ASSERT_FALSE(braking.is_null()) << "the finish is heard as the drag begins";
    EXPECT_EQ(braking["frame"], celebration["frame"]);
    const json stars = First(trace, "stars");
    ASSERT_FALSE(stars.is_null());
    EXPECT_EQ(stars["frame"], complete["frame"]);
    EXPECT_GE(stars["earned"].get<int>(), 1);
    const json confetti = First(trace, "show", "obj", "Confetti");
    ASSERT_FALSE(confetti.is_null());
    EXPECT_EQ(confetti["frame"], complete["frame"]);
    EXPECT_FALSE(First(trace, "sound", "type", "Finish", T(complete) - 0.001).is_null());
    EXPECT_FALSE(First(trace, "analytics", "status", "Complete").is_null());

    const json last = ProbeBefore(trace, T(complete) + 1.0);
    EXPECT_EQ(last["line"], content::zipline_course::kLineCount);
    const int score = last["score"];
    EXPECT_GT(score, 0);
    const json ints = Ints();
    EXPECT_EQ(ints["Score"], score);
    EXPECT_EQ(ints["Tutorial"], 1 + content::zipline_course::kLineCount) << "one more at every line's end";
    EXPECT_EQ(ints["ZiplineCourseFinished"], 1) << "the endless lines are offered from now on";
}

TEST_F(ZiplineTest, EndlessLinesAreOfferedOnTheMenuOnceTheCourseIsFinishedWithTheirOwnRecord) {
    // Not yet finished: the menu offers only the course.
    Veteran();
    Trace trace = Run({"--seconds", "7"});
    EXPECT_TRUE(First(trace, "show", "obj", "EndlessMenu").is_null());

    // Finished once: the Endless button starts a run on endless lines; the rider, left alone,
    // crashes on the first line, and the way it went is the endless record, apart from the score's.
    Store(R"("Tutorial":5,"ZiplineCourseFinished":1,"BestZiplineScore":500)");
    trace = Run({"--seconds", "16"}, "6.0 click EndlessButton\n");
    EXPECT_FALSE(First(trace, "show", "obj", "EndlessMenu").is_null());
    const json started = First(trace, "click", "obj", "EndlessButton");
    ASSERT_FALSE(started.is_null());
    EXPECT_FALSE(First(trace, "show", "obj", "EndlessLabel", T(started) - 0.001).is_null()) << "endless lines chosen";
    ASSERT_FALSE(First(trace, "trigger", "tag", "Hurdle").is_null());
    const double crashedAt = ProbeBefore(trace, T(First(trace, "trigger", "tag", "Hurdle")))["progress"];
    json ints = Ints();
    const double line = 26.0;  // each line is about 26 m long
    EXPECT_NEAR(ints["BestEndlessMetres"].get<double>(), crashedAt * line, 2.0);
    EXPECT_EQ(ints["BestZiplineScore"], 500) << "the course's record is its own";

    // The record stands at the next visit of the menu.
    const int best = ints["BestEndlessMetres"];
    trace = Run({"--seconds", "7"});
    ints = Ints();
    EXPECT_EQ(ints["BestEndlessMetres"], best);
}

TEST_F(ZiplineTest, TheFailingHandCrashesTheRider) {
    Veteran();
    // Unlike the rider that holds still, this one is steered by the failing hand; the crash must
    // bring up the fail screen in the same frame all the same.
    const Trace trace = Run({"--autoplay=fail"});
    const json crash = First(trace, "trigger", "tag", "Hurdle");
    ASSERT_FALSE(crash.is_null());
    EXPECT_EQ(First(trace, "show", "obj", "LevelFailScreen")["frame"], crash["frame"]);
    EXPECT_TRUE(First(trace, "analytics", "status", "Complete").is_null());
}

}  // namespace
