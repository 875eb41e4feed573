// The rope lab through the headless runner: `--scene 3`, a drag and the spring-back keys, read back
// from the lab's "state" probes.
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

std::vector<json> LabProbes(const std::vector<json>& trace) {
    std::vector<json> probes;
    for (const json& line : trace) {
        if (line.value("ev", "") == "state" && line.value("obj", "") == "RopeLab") probes.push_back(line);
    }
    return probes;
}

const json& ProbeAt(const std::vector<json>& probes, double t) {
    for (const json& p : probes) {
        if (p["t"].get<double>() >= t - 1e-3) return p;
    }
    return probes.back();
}

TEST(RopeLabSceneTest, ATravellerCrossesTheDippingRopeLeansWithTheDragAndTheRopeSpringsBack) {
    TempDir dir;
    const std::string script =
        "2.0 press 540 900 0\n"
        "2.1 move 640 900 0\n"
        "2.2 move 740 900 0\n"
        "2.3 release 0\n"
        "6.0 key f\n"
        "6.1 keyup f\n";
    const auto result = RunHighline({"--headless", "--fresh", "--scene", "3", "--seconds", "8", "--script",
                                     dir.Write("lab.script", script), "--trace", dir.File("trace.jsonl")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<json> probes = LabProbes(ReadTrace(dir.File("trace.jsonl")));
    ASSERT_GE(probes.size(), 15u);

    // A steady 5 % of the rope a second.
    EXPECT_NEAR(ProbeAt(probes, 4.0)["progress"].get<double>(), 0.2, 0.01);
    // The rope dips under the traveller, and more toward the middle.
    const double nearStart = ProbeAt(probes, 1.0)["dip"].get<double>();
    const double further = ProbeAt(probes, 5.5)["dip"].get<double>();
    EXPECT_GT(nearStart, 0.1);
    EXPECT_GT(further, nearStart);
    // Dragging right rolls the traveller right, which pushes the rope's middle to the left.
    EXPECT_EQ(ProbeAt(probes, 1.5)["shift"].get<double>(), 0.0);
    EXPECT_LT(ProbeAt(probes, 2.5)["shift"].get<double>(), -0.02);
    // After F the rope springs straight within a second and stops following.
    EXPECT_TRUE(ProbeAt(probes, 6.0)["follows"].get<bool>());
    const json& after = ProbeAt(probes, 7.5);
    EXPECT_FALSE(after["follows"].get<bool>());
    EXPECT_NEAR(after["dip"].get<double>(), 0.0, 1e-3);
}

}  // namespace
