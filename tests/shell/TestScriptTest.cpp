/*
 * Runs TestScript for 55 simulated seconds and reads its log lines back from the trace.
 */
#include "shell/flow/TestScript.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TraceCapture.h"
#include "tests/shell/DeveloperToolsScene.h"

namespace {

class TestScriptTest : public shelltest::DeveloperToolsScene {};

TEST_F(TestScriptTest, TheTimingTestLogsEachSumOnceOnTheFrameItPasses50Seconds) {
    hl::test::TraceCapture trace;
    hl::GameObject::Create("Timing")->AddComponent<TestScript>();
    // The five seconds beyond the threshold would expose a sum that is logged again on later
    // frames.
    Frames(1100, 0.05f);  // 55 s
    const auto logs = trace.Events("log");
    int realLines = 0, timerLines = 0;
    for (const auto& e : logs) {
        const std::string text = e["text"];
        if (text.rfind("Real Time: ", 0) == 0) {
            ++realLines;
            // The prefix is 11 characters long, and the timer's is 7. With steps of 0.05 s, the
            // first sum to reach 50 stays below 50.1.
            EXPECT_GE(std::stof(text.substr(11)), 50.0f);
            EXPECT_LT(std::stof(text.substr(11)), 50.1f);
        }
        if (text.rfind("Timer: ", 0) == 0) {
            ++timerLines;
            EXPECT_GT(std::stof(text.substr(7)), 50.0f);
        }
    }
    EXPECT_EQ(realLines, 1);
    EXPECT_EQ(timerLines, 1);
}

}  // namespace
