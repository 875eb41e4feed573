// The settings screen through the real binary: the toggles are pressed by name, stored in the
// preference file, and a later launch stays silent and still.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"
#include "tests/support/TraceQuery.h"

namespace {

using nlohmann::json;

using hl::test::Count;

// A run of `seconds` with the folder's preference file and trace.
std::vector<json> RunScene(const hl::test::TempDir& dir, std::vector<std::string> extra, const std::string& script,
                           double seconds) {
    extra.insert(extra.begin(), {"--seconds", std::to_string(seconds)});
    return hl::test::RunTraced(dir, extra, script);
}

TEST(SettingsFlowTest, TheTogglesPersistAcrossLaunchesAndSilenceSoundAndVibration) {
    hl::test::TempDir dir;
    const std::string prefs = dir.File("prefs.json");
    const auto first = RunScene(dir, {"--scene", "2", "--fresh"},
                                "0.5 click SettingsButton\n1.0 click SoundButton\n1.5 click VibrationButton\n"
                                "2.0 click SettingsBackButton\n",
                                2.5);
    for (const char* button : {"SettingsButton", "SoundButton", "VibrationButton", "SettingsBackButton"}) {
        EXPECT_EQ(Count(first, "click", "obj", button), 1) << button;
    }
    // Opening the panel and turning sound off each buzz; turning vibration off does not.
    EXPECT_EQ(Count(first, "vibrate", "ms", 50), 2);

    json stored = json::parse(hl::test::ReadFile(prefs));
    EXPECT_EQ(stored["floats"]["Sound"], 0.0);
    EXPECT_EQ(stored["floats"]["Vibration"], 0.0);

    // The next launch, terms accepted and sent straight to the slackline: no music starts and the
    // settings panel's buzz is held back.
    stored["ints"]["PP"] = 1;
    std::ofstream(prefs) << stored.dump();
    const std::string config = dir.Write("remote.json", R"({"Senario":"SlackLine"})");
    const auto second = RunScene(dir, {"--remote-config", config}, "7.0 click SettingsButton\n", 8.0);
    EXPECT_EQ(Count(second, "scene", "index", 2), 1);
    EXPECT_EQ(Count(second, "click", "obj", "SettingsButton"), 1);
    EXPECT_EQ(Count(second, "music", "action", "play"), 0);
    EXPECT_EQ(Count(second, "vibrate"), 0);
}

TEST(SettingsFlowTest, TheCloseButtonShrinksTheCardAwayThenHidesTheScreenOnce) {
    hl::test::TempDir dir;
    const auto trace = RunScene(dir, {"--scene", "2", "--fresh"},
                                "0.5 click SettingsButton\n1.0 click SettingsBackButton\n", 2.5);
    double clicked = -1.0, closing = -1.0;
    std::vector<double> hidden;
    int menuShown = 0;
    for (const json& e : trace) {
        if (e["ev"] == "show" && e["obj"] == "MainMenuScreen" && clicked >= 0.0) ++menuShown;
        if (e["ev"] == "click" && e["obj"] == "SettingsBackButton") clicked = e["t"].get<double>();
        if (e["ev"] == "anim" && e["obj"] == "SettingsPanel" && e["state"] == "Close") closing = e["t"].get<double>();
        if (e["ev"] == "hide" && e["obj"] == "SettingsScreen" && clicked >= 0.0) hidden.push_back(e["t"].get<double>());
    }
    ASSERT_GE(clicked, 0.0);
    EXPECT_NEAR(closing, clicked, 0.05) << "the card starts closing with the click";
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_NEAR(hidden[0] - clicked, 0.3, 0.05);
    // The main menu comes back with it, once.
    EXPECT_EQ(menuShown, 1);
}

}  // namespace
