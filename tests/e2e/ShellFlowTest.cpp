// End to end through the headless runner: the splash, the mode menu and the gameplay scene's menus.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TraceQuery.h"

namespace {

using hl::test::AcceptedStore;
using hl::test::Count;
using hl::test::First;
using hl::test::ReadFile;
using hl::test::ReadTrace;
using hl::test::RunHighline;
using hl::test::RunTraced;
using hl::test::TempDir;
using nlohmann::json;

// One frame of the runner in seconds. The timing checks allow two of them, about 0.033 s, because
// events fall on whole frames.
constexpr double kFrame = 1.0 / 60.0;

// One run with its own preference file and analytics folder; Run returns the trace.
class ShellFlowTest : public ::testing::Test {
protected:
    // Later launches: the terms were accepted before.
    void AcceptedBefore(const std::string& ints = "") { dir.Write("prefs.json", AcceptedStore(ints)); }

    // Leaves prefs.json alone: without AcceptedBefore the first Run of a test finds no such file
    // in the new folder and is a first launch. A second Run in the same test starts from what the
    // one before stored, which is why the loops below call AcceptedBefore again for each case.
    std::vector<json> Run(double seconds, const std::string& script = "", std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), {"--seconds", std::to_string(seconds)});
        return RunTraced(dir, extra, script);
    }

    // Reads the file anew at each call, so call it after Run to see what that launch stored. A
    // file that is not valid JSON makes the parse throw, which fails the test.
    [[nodiscard]] json Prefs() const { return json::parse(ReadFile(dir.File("prefs.json"))); }

    // Must stay declared ahead of state_: members are built in declaration order and state_ needs
    // this folder's path. They are destroyed in reverse, so state_ goes first.
    TempDir dir;

private:
    // The local analytics log goes to the test's folder, not the player's.
    hl::test::ScopedEnv state_{"XDG_STATE_HOME", dir.Path()};
};

// Keeps repeats and trace order, so comparing with {0, 1} also proves that no scene was loaded
// twice and no other one came between.
std::vector<int> Scenes(const std::vector<json>& trace) {
    std::vector<int> scenes;
    for (const json& e : trace) {
        if (e["ev"] == "scene") scenes.push_back(e["index"].get<int>());
    }
    return scenes;
}

// "show PP", "click AcceptButton", "scene 1", "analytics SlackLine_Btn_click", "music MM" ...: the
// lines that tell the flow, in order.
std::vector<std::string> Steps(const std::vector<json>& trace) {
    std::vector<std::string> steps;
    for (const json& e : trace) {
        // Kinds of event not handled below, such as "vibrate", add no step, so the expected lists
        // need not mention them.
        const std::string ev = e["ev"];
        if (ev == "show" || ev == "hide" || ev == "click")
            steps.push_back(ev + " " + e["obj"].get<std::string>());
        if (ev == "scene") steps.push_back("scene " + std::to_string(e["index"].get<int>()));
        if (ev == "music") steps.push_back("music " + e["type"].get<std::string>());
        if (ev == "url") steps.push_back("url " + e["url"].get<std::string>());
        if (ev == "analytics") {
            // A "design" event is told by its id, as in "analytics SlackLine_Btn_click". Other
            // kinds have their status and the first of their names joined by a space.
            steps.push_back("analytics " + (e["kind"] == "design" ? e["id"].get<std::string>()
                                                                  : e["status"].get<std::string>() + " " +
                                                                        e["names"][0].get<std::string>()));
        }
    }
    return steps;
}

TEST_F(ShellFlowTest, AFirstLaunchAsksForTheTermsAndRoutesFiveSecondsAfterTheyAreAccepted) {
    // The accept comes at 9 s, well past the five seconds a later launch waits, so a countdown
    // running behind the consent panel would show as an early scene 1. Routing is due at about 14
    // s, which leaves two seconds of the run for the menu to appear.
    const auto trace = Run(16.0, "9.0 click AcceptButton\n");
    const json accepted = First(trace, "click", "obj", "AcceptButton");
    ASSERT_FALSE(accepted.is_null());
    EXPECT_EQ(First(trace, "show", "obj", "PP")["frame"], 1);
    EXPECT_EQ(First(trace, "hide", "obj", "Loading")["frame"], 1);

    const json menu = First(trace, "scene", "index", 1);
    ASSERT_FALSE(menu.is_null()) << "routed after accepting";
    EXPECT_NEAR(menu["t"].get<double>() - accepted["t"].get<double>(), 5.0, 2 * kFrame)
        << "nothing routes during the 9 s before the accept";
    EXPECT_EQ(Scenes(trace), (std::vector<int>{0, 1}));
    EXPECT_EQ(Prefs()["ints"]["PP"], 1) << "the acceptance is kept";

    // The whole list is compared, so an extra, missing or reordered step fails, even one that the
    // single checks above do not look at.
    const std::vector<std::string> expected = {
        "scene 0",      "show PP", "hide Loading", "click AcceptButton", "hide PP",
        "show Loading", "scene 1", "music MM",     "hide LoadingObj"};
    EXPECT_EQ(Steps(trace), expected);
}

TEST_F(ShellFlowTest, ALaterLaunchShowsTheLoadingViewAtOnceAndRoutesAfterFiveSeconds) {
    AcceptedBefore();
    const auto trace = Run(6.0);
    EXPECT_TRUE(First(trace, "show", "obj", "PP").is_null()) << "no consent panel";
    EXPECT_EQ(First(trace, "hide", "obj", "PP")["frame"], 1);
    EXPECT_EQ(First(trace, "show", "obj", "Loading")["frame"], 1);
    const json menu = First(trace, "scene", "index", 1);
    ASSERT_FALSE(menu.is_null());
    // The wait is counted from the first frame: 5.0 + 1/60 is about 5.017 s, and with two frames
    // either way anything from 4.983 to 5.05 s passes.
    EXPECT_NEAR(menu["t"].get<double>(), 5.0 + kFrame, 2 * kFrame);
}

TEST_F(ShellFlowTest, ARemoteScenarioSkipsTheModeMenuAndOpensItsLevel) {
    const struct {
        const char* scenario;
        int storedBefore;
        int level;
    } cases[] = {{"SlackLine", 1, 0}, {"Zipline", 0, 1}};
    for (const auto& c : cases) {
        // The store begins with the other level, so the check on LevelId passes only if the launch
        // really wrote it: "SlackLine" starts from 1 and must end at 0, "Zipline" from 0 and must
        // end at 1.
        AcceptedBefore(R"("LevelId":)" + std::to_string(c.storedBefore));
        // The raw string stops just after the opening quote of the value, and the last piece
        // closes it, giving {"Senario":"Zipline"}. The config's key is spelled this way, while the
        // store's key is "Scenario".
        const std::string config =
            dir.Write("remote.json", std::string(R"({"Senario":")") + c.scenario + "\"}");
        const auto trace = Run(6.0, "", {"--remote-config", config});
        // Scene 1 is absent from the list: the splash leads straight to the gameplay. Six seconds
        // are enough, as routing comes about five seconds in.
        EXPECT_EQ(Scenes(trace), (std::vector<int>{0, 2})) << c.scenario;
        EXPECT_FALSE(First(trace, "show", "obj", "MainMenuScreen").is_null()) << c.scenario;
        EXPECT_FALSE(First(trace, "music", "type", "BG").is_null()) << c.scenario;
        const json prefs = Prefs();
        EXPECT_EQ(prefs["ints"]["LevelId"], c.level) << c.scenario;
        EXPECT_EQ(prefs["strings"]["Scenario"], c.scenario);
    }
}

TEST_F(ShellFlowTest, AnUnknownRemoteScenarioIsStoredAndShowsTheModeMenu) {
    AcceptedBefore();
    const std::string config = dir.Write("remote.json", R"({"Senario":"Experiment7"})");
    const auto trace = Run(6.0, "", {"--remote-config", config});
    // An unknown name takes the same route as a launch with no remote config, yet the name itself
    // is still kept in the store.
    EXPECT_EQ(Scenes(trace), (std::vector<int>{0, 1}));
    EXPECT_EQ(Prefs()["strings"]["Scenario"], "Experiment7");
}

TEST_F(ShellFlowTest, AModeButtonStoresItsLevelSendsItsEventAndLoadsTheGameplayOneSecondLater) {
    const struct {
        const char* button;
        const char* event;
        int level;
    } cases[] = {{"SlackLineButton", "SlackLine_Btn_click", 0}, {"ZiplineButton", "Zipline_Btn_click", 1}};
    for (const auto& c : cases) {
        // Stores the level the button does not choose, 1 for the slackline and 0 for the zipline,
        // so a press that stored nothing would be noticed.
        AcceptedBefore(R"("LevelId":)" + std::to_string(1 - c.level));
        // The mode menu loads about 5 s in, so a click at 6 s finds its button. The gameplay is
        // due at 7 s, a second before the run ends.
        const auto trace = Run(8.0, std::string("6.0 click ") + c.button + "\n");
        const json click = First(trace, "click", "obj", c.button);
        ASSERT_FALSE(click.is_null()) << c.button;
        const json event = First(trace, "analytics", "id", c.event);
        ASSERT_FALSE(event.is_null()) << c.button;
        EXPECT_EQ(event["kind"], "design");
        // The event and the loading view belong to the frame of the click itself; only the scene
        // change waits. As First takes the earliest match, a loading view shown before the click
        // would fail as well.
        EXPECT_EQ(event["frame"], click["frame"]);
        EXPECT_EQ(First(trace, "show", "obj", "LoadingObj")["frame"], click["frame"]);
        const json gameplay = First(trace, "scene", "index", 2);
        ASSERT_FALSE(gameplay.is_null());
        EXPECT_NEAR(gameplay["t"].get<double>() - click["t"].get<double>(), 1.0, 2 * kFrame);
        EXPECT_EQ(Prefs()["ints"]["LevelId"], c.level) << c.button;
    }
}

TEST_F(ShellFlowTest, TheSettingsButtonSwapsTheSettingsScreenForTheMainMenuAndBack) {
    // Straight into the gameplay scene through a remote scenario, analytics started by the splash.
    AcceptedBefore();
    const std::string config = dir.Write("remote.json", R"({"Senario":"SlackLine"})");
    const auto trace =
        Run(8.0, "6.0 click SettingsButton\n7.0 click SettingsBackButton\n", {"--remote-config", config});
    std::vector<std::string> steps;
    for (const std::string& step : Steps(trace)) {
        // "Setting" without the final s matches both the screen and button names and the id
        // "Setting_btn_click". The first two steps expected below come from the scene starting up,
        // before any click.
        if (step.find("Setting") != std::string::npos || step.find("MainMenu") != std::string::npos)
            steps.push_back(step);
    }
    const std::vector<std::string> expected = {"show MainMenuScreen",      "hide SettingsScreen",
                                               "click SettingsButton",     "show SettingsScreen",
                                               "hide MainMenuScreen",      "analytics Setting_btn_click",
                                               "click SettingsBackButton", "hide SettingsScreen",
                                               "show MainMenuScreen",      "analytics Setting_btn_click"};
    EXPECT_EQ(steps, expected);
    // A lower bound, since the count covers the whole trace and not just the two clicks.
    EXPECT_GE(Count(trace, "vibrate_cancel"), 2);
}

TEST_F(ShellFlowTest, TheTermsLinkOpensTheTermsPage) {
    // No preferences were written, so the consent panel that holds the link is up from the first
    // frame and the click at 1 s can reach it.
    const auto trace = Run(2.0, "1.0 click PrivacyPolicyButton\n");
    const json url = First(trace, "url");
    ASSERT_FALSE(url.is_null());
    EXPECT_EQ(url["url"], "https://highline.example/terms.html");
}

// What the README's play command does headless, with a script that accepts the terms and picks a
// mode: every step from the splash to the gameplay scene's main menu shows in the trace.
TEST_F(ShellFlowTest, TheFirstLaunchScriptReachesTheGameplayMainMenu) {
    const std::string script = ReadFile(std::string(HIGHLINE_SOURCE_DIR) + "/tests/e2e/first_launch.script");
    // The text is read just for this check, so that an empty script is reported as such and not as
    // a puzzling list of steps. The run itself is given the path.
    ASSERT_FALSE(script.empty());
    // RunHighline is called directly because the script is a file in the source tree, while the
    // fixture's Run takes script text. The trace therefore has to be named here and read back by
    // hand.
    const auto result = RunHighline({"--headless", "--fresh", "--seconds", "12", "--script",
                                     std::string(HIGHLINE_SOURCE_DIR) + "/tests/e2e/first_launch.script",
                                     "--trace", dir.File("trace.jsonl")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto trace = ReadTrace(dir.File("trace.jsonl"));
    const std::vector<std::string> expected = {"scene 0",
                                               "show PP",
                                               "hide Loading",
                                               "click AcceptButton",
                                               "hide PP",
                                               "show Loading",
                                               "scene 1",
                                               "music MM",
                                               "hide LoadingObj",
                                               "click SlackLineButton",
                                               "analytics SlackLine_Btn_click",
                                               "show LoadingObj",
                                               "scene 2",
                                               // the slackline waits hidden behind the menu
                                               "hide GamePanel",
                                               "hide LeftTutorial",
                                               "hide RightTutorial",
                                               // and so does the zipline, whose level stays off
                                               "hide ZiplinePanel",
                                               "hide BoostBar",
                                               "hide LeftTutorial",
                                               "hide RightTutorial",
                                               "hide EndlessLabel",
                                               "show MainMenuScreen",
                                               "hide GamePlayScreen",
                                               "hide LevelCompleteScreen",
                                               "hide LevelFailScreen",
                                               "hide SettingsScreen",
                                               "music BG"};
    // Order and repeats both count: the pair "hide LeftTutorial", "hide RightTutorial" stands
    // twice, once for each mini game, and must not be merged. Changing the order in which the
    // gameplay scene sets up its views changes this list.
    EXPECT_EQ(Steps(trace), expected);
}

}  // namespace
