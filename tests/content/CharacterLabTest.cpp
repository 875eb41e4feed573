// The character lab through the headless runner: `--scene 4`, the characters taking turns through
// their states, and the keys that choose a state and drop a ragdoll, read back from the "anim"
// events and the lab's "state" probes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunHighline.h"

namespace {

using hl::test::ReadTrace;
using hl::test::RunHighline;
using hl::test::TempDir;
using nlohmann::json;

std::vector<json> RunLab(TempDir& dir, const std::string& script, double seconds) {
    const auto result = RunHighline({"--headless", "--fresh", "--scene", "4", "--seconds", std::to_string(seconds), "--script",
                                     dir.Write("lab.script", script), "--trace", dir.File("trace.jsonl")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return ReadTrace(dir.File("trace.jsonl"));
}

// The time an object first entered a state on layer 0 at or after `from`; -1 when it never did.
double Entered(const std::vector<json>& trace, const std::string& obj, const std::string& state, double from = 0.0) {
    for (const json& line : trace) {
        if (line.value("ev", "") == "anim" && line.value("obj", "") == obj && line.value("state", "") == state &&
            line.value("layer", -1) == 0 && line["t"].get<double>() >= from - 1e-6) {
            return line["t"].get<double>();
        }
    }
    return -1.0;
}

const json& ProbeAt(const std::vector<json>& trace, double t) {
    static const json kNone = json::object();
    const json* last = &kNone;
    for (const json& line : trace) {
        if (line.value("ev", "") != "state" || line.value("obj", "") != "CharacterLab") continue;
        last = &line;
        if (line["t"].get<double>() >= t - 1e-3) break;
    }
    return *last;
}

TEST(CharacterLabTest, EveryCharacterTakesItsTurnsThroughItsStates) {
    TempDir dir;
    const std::vector<json> trace = RunLab(dir, "", 9.0);
    // Four seconds a state: the first at once, the next at 4 s and 8 s. The bird sits down once
    // its landing is over, and the crowd claps after three hops (the last of them starts its hops
    // part way through, so that the three never move as one).
    const struct {
        const char* obj;
        const char* state;
        double at;
    } expected[] = {
        {"Walker", "Idle", 0.0},       {"Walker", "PlatformWalk", 4.0},      {"Walker", "RopeWalk", 8.0},
        {"Rider", "Hang", 0.0},        {"Rider", "HangLeanLeft", 4.0},       {"Rider", "HangLeanRight", 8.0},
        {"Bird", "Fly", 0.0},          {"Bird", "Land", 4.0},                {"Bird", "Sit", 4.7},
        {"CrowdPerson0", "Idle", 0.0}, {"CrowdPerson0", "Cheer", 4.0},       {"CrowdPerson0", "Clap", 5.8},
        {"CrowdPerson2", "Cheer", 4.0}, {"CrowdPerson2", "Clap", 5.8 - 0.74 * 0.6},
    };
    for (const auto& e : expected) {
        EXPECT_NEAR(Entered(trace, e.obj, e.state), e.at, 0.06) << e.obj << " " << e.state;
    }
}

TEST(CharacterLabTest, KeysHoldAStateAndRDropsTheRagdollWhichComesToRestThenStandsItUp) {
    TempDir dir;
    const std::string script =
        "0.5 key 1\n0.55 keyup 1\n"
        "0.6 key right\n0.65 keyup right\n0.7 key right\n0.75 keyup right\n"  // the rope walk, held
        "5.0 key r\n5.05 keyup r\n"
        "10.0 key r\n10.05 keyup r\n";
    const std::vector<json> trace = RunLab(dir, script, 13.0);
    EXPECT_NEAR(Entered(trace, "Walker", "RopeWalk"), 0.72, 0.05);
    // Held: no turn at 4 s.
    EXPECT_LT(Entered(trace, "Walker", "Balance"), 0.0);
    const json& walking = ProbeAt(trace, 4.5);
    EXPECT_EQ(walking["character"], "Walker");
    EXPECT_EQ(walking["state"], "RopeWalk");
    EXPECT_FALSE(walking["ragdoll"].get<bool>());
    EXPECT_GE(walking["steps"].get<int>(), 5) << "a foot set down every 0.6 s";
    const double standingHips = walking["height"].get<double>();
    EXPECT_GT(standingHips, 0.9);

    // Down: the hips fall to the stage and the bodies come to rest.
    const json& falling = ProbeAt(trace, 5.5);
    EXPECT_TRUE(falling["ragdoll"].get<bool>());
    EXPECT_GT(falling["fastest"].get<double>(), 0.5);
    const json& lying = ProbeAt(trace, 9.5);
    EXPECT_LT(lying["height"].get<double>(), 0.6);
    EXPECT_LT(lying["fastest"].get<double>(), 0.2) << "at most a twitch";
    EXPECT_EQ(lying["steps"], ProbeAt(trace, 6.0)["steps"]) << "no steps while down";

    // Up again, it walks on where it was.
    EXPECT_NEAR(Entered(trace, "Walker", "RopeWalk", 9.9), 10.02, 0.05);
    const json& again = ProbeAt(trace, 12.5);
    EXPECT_FALSE(again["ragdoll"].get<bool>());
    EXPECT_NEAR(again["height"].get<double>(), standingHips, 0.1);
    EXPECT_GT(again["steps"].get<int>(), lying["steps"].get<int>());
}

TEST(CharacterLabTest, TheCrowdGoesDownTogetherAndTheBirdFallsOffItsPerch) {
    TempDir dir;
    const std::string script =
        "0.5 key 4\n0.55 keyup 4\n1.0 key r\n1.05 keyup r\n"
        "9.0 key 3\n9.05 keyup 3\n9.5 key r\n9.55 keyup r\n";
    const std::vector<json> trace = RunLab(dir, script, 16.0);
    // They go down, off their riser or onto it (which one is down to the last bits of the tumble),
    // and lie still: the highest hips are well below a standing person's.
    const double standing = ProbeAt(trace, 0.5)["height"].get<double>();
    EXPECT_LT(ProbeAt(trace, 8.5)["height"].get<double>(), standing - 0.5);
    const json& crowd = ProbeAt(trace, 8.5);
    EXPECT_EQ(crowd["character"], "Crowd");
    EXPECT_TRUE(crowd["ragdoll"].get<bool>());
    EXPECT_LT(crowd["fastest"].get<double>(), 0.2) << "all three at rest";
    // Down, the crowd does not take its turns.
    EXPECT_LT(Entered(trace, "CrowdPerson1", "Cheer"), 0.0);
    const double perched = ProbeAt(trace, 9.2)["height"].get<double>();
    const json& bird = ProbeAt(trace, 15.5);
    EXPECT_EQ(bird["character"], "Bird");
    EXPECT_LT(bird["height"].get<double>(), perched - 0.5);
    EXPECT_LT(bird["fastest"].get<double>(), 0.2);
}

}  // namespace
