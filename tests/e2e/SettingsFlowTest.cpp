// The settings screen through the real binary: the toggles are pressed by name, stored in the
// preference file, and a later launch stays silent and still.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"

namespace {

using nlohmann::json;

std::vector<json> RunScene(const hl::test::TempDir& dir, const std::vector<std::string>& extra, const std::string& script,
                           double seconds) {
    std::vector<std::string> args = {"--headless", "--seconds", std::to_string(seconds), "--script",
                                     dir.Write("run.script", script), "--trace", dir.File("trace.jsonl")};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto result = hl::test::RunHighline(args);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return hl::test::ReadTrace(dir.File("trace.jsonl"));
}

int Count(const std::vector<json>& trace, const std::string& ev, const std::string& key = {}, const json& value = {}) {
    return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const json& e) {
        return e["ev"] == ev && (key.empty() || (e.contains(key) && e[key] == value));
    }));
}

TEST(SettingsFlowTest, TheTogglesPersistAcrossLaunchesAndSilenceSoundAndVibration) {
    hl::test::TempDir dir;
    const std::string prefs = dir.File("prefs.json");
    const auto first = RunScene(dir, {"--scene", "2", "--prefs", prefs, "--fresh"},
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
    const auto second = RunScene(dir, {"--prefs", prefs, "--remote-config", config}, "7.0 click SettingsButton\n", 8.0);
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
