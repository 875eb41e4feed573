#include "shell/ui/FrameRate.h"

#include <gtest/gtest.h>


namespace {

TEST(FrameRateTest, FramesPerSecondTruncateAndAZeroFrameTimeReadsZero) {
    EXPECT_EQ(shell::detail::FramesPerSecond(1.0f / 60.0f), 59);  // 59.99... in float, truncated
    EXPECT_EQ(shell::detail::FramesPerSecond(0.02f), 50);
    EXPECT_EQ(shell::detail::FramesPerSecond(0.0f), 0);
    EXPECT_EQ(shell::detail::FramesPerSecond(-1.0f), 0);
}

}  // namespace
