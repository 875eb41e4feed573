// End to end: pausing a run through the headless runner, by focus loss, Escape and the pause button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/TraceQuery.h"

namespace {

using hl::test::AcceptedStore;
using hl::test::All;
using hl::test::RunTraced;
using hl::test::TempDir;
using nlohmann::json;

// Runs the gameplay scene straight away (terms accepted before) with `script`; returns the trace.
std::vector<json> RunGameplay(TempDir& dir, double seconds, const std::string& script) {
    dir.Write("prefs.json", AcceptedStore());
    return RunTraced(dir, {"--scene", "2", "--seconds", std::to_string(seconds)}, script);
}

TEST(PauseFlowTest, FocusLossPausesTheRunHoldsGameTimeStillAndOnlyResumeEndsIt) {
    TempDir dir;
    const auto trace = RunGameplay(dir, 9.0,
                                   "0.5 click PlayButton\n"
                                   "2.0 focus lost\n"
                                   "3.0 focus gained\n"  // back in front: still paused
                                   "6.0 click ResumeButton\n"
                                   "7.0 click PauseButton\n");
    const auto pauses = All(trace, "pause");
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0]["cause"], "focus");
    EXPECT_EQ(pauses[1]["cause"], "button");
    const auto resumes = All(trace, "resume");
    ASSERT_EQ(resumes.size(), 1u) << "getting the focus back resumed the run";
    const auto resumeClick = All(trace, "click", "obj", "ResumeButton");
    ASSERT_EQ(resumeClick.size(), 1u);
    // Four seconds of runner time passed while paused; game time did not move.
    EXPECT_EQ(resumeClick[0]["t"], pauses[0]["t"]);
    EXPECT_EQ(resumes[0]["t"], pauses[0]["t"]);
    EXPECT_GT(resumeClick[0]["frame"].get<int>(), pauses[0]["frame"].get<int>() + 200);
    // After the resume game time runs again: the second pause comes a second of game time later.
    EXPECT_NEAR(pauses[1]["t"].get<double>() - resumes[0]["t"].get<double>(), 1.0, 0.05);
    EXPECT_EQ(All(trace, "show", "obj", "PausePanel").size(), 2u);
    EXPECT_EQ(All(trace, "hide", "obj", "PausePanel").size(), 1u);
}

TEST(PauseFlowTest, EscapePausesAndEscapeAgainResumes) {
    TempDir dir;
    const auto trace = RunGameplay(dir, 5.0,
                                   "0.5 click PlayButton\n"
                                   "1.5 key escape\n1.6 keyup escape\n"
                                   "3.0 key escape\n3.1 keyup escape\n");
    const auto pauses = All(trace, "pause");
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0]["cause"], "escape");
    const auto resumes = All(trace, "resume");
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_EQ(resumes[0]["t"], pauses[0]["t"]);
}

TEST(PauseFlowTest, ASecondFingerPressesThePauseButtonWhileTheFirstHoldsThePlayField) {
    TempDir dir;
    // The pause button stands 110 px in from the top left corner: its centre is 180 px in.
    const auto trace = RunGameplay(dir, 4.0,
                                   "0.5 click PlayButton\n"
                                   "1.0 press 540 800 0\n1.1 move 600 800 0\n1.2 move 660 800 0\n"
                                   "1.3 press 180 1740 1\n1.4 release 1\n"
                                   "1.5 move 700 800 0\n2.0 release 0\n");
    const auto clicks = All(trace, "click", "obj", "PauseButton");
    ASSERT_EQ(clicks.size(), 1u) << "the second finger's tap reached the button";
    const auto pauses = All(trace, "pause");
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0]["cause"], "button");
}

TEST(PauseFlowTest, OnTheMenuNeitherFocusLossNorEscapePauses) {
    TempDir dir;
    const auto trace = RunGameplay(dir, 3.0, "0.5 focus lost\n1.0 focus gained\n1.5 key escape\n");
    EXPECT_TRUE(All(trace, "pause").empty());
    EXPECT_TRUE(All(trace, "show", "obj", "PausePanel").empty());
}

TEST(PauseFlowTest, RestartAndHomeFromThePauseLeaveWithTimeRunning) {
    const struct {
        const char* button;
        int scene;  // the scene that loads
    } cases[] = {{"PauseRestartButton", 2}, {"PauseHomeButton", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TempDir dir;
        const auto trace = RunGameplay(dir, 5.0, std::string("0.5 click PlayButton\n1.0 click PauseButton\n2.0 click ") +
                                                     c.button + "\n");
        const auto scenes = All(trace, "scene");
        ASSERT_EQ(scenes.size(), 2u);
        EXPECT_EQ(scenes[1]["index"], c.scene);
        // The new scene's clock runs: its events after loading are later in game time (a held
        // clock would stamp them all with the time of the load).
        EXPECT_GT(trace.back()["t"].get<double>(), scenes[1]["t"].get<double>());
        EXPECT_GT(trace.back()["frame"].get<int>(), scenes[1]["frame"].get<int>());
    }
}

}  // namespace
