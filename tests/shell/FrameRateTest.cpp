#include "shell/ui/FrameRate.h"

#include <gtest/gtest.h>


namespace {

TEST(FrameRateTest, FramesPerSecondReadsTheSteadyRateAndTruncatesTheRest) {
    struct Case {
        float frameTime;
        int fps;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 60},    // 59.99998 in float: a steady 60 Hz reads 60
        {0.016666668f, 60},    // the smoothed frame time the engine reports at 60 Hz
        {1.0f / 144.0f, 144},
        {1.0f / 30.0f, 30},
        {0.02f, 50},
        {1.0f / 59.4f, 59},    // a real drop still reads below
        {1.0f / 59.94f, 59},   // 59.94 rounds to 59.9 and truncates
        {0.0f, 0},
        {-1.0f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::detail::FramesPerSecond(c.frameTime), c.fps) << c.frameTime;
}

}  // namespace
