#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hl {
namespace {

TEST(AudioClipTest, ClipsAreCheckedWhenMade) {
    EXPECT_EQ(AudioClip::Create("mono", 3, 44100, {0.0f}), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", 1, 0, {0.0f}), nullptr);

    const auto odd = AudioClip::Create("odd", 2, 1000, {0.1f, 0.2f, 0.3f});
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->FrameCount(), 1u);
    EXPECT_FLOAT_EQ(odd->Length(), 0.001f);

    const auto broken = AudioClip::Create("nan", 1, 1000, {std::nanf(""), INFINITY, 0.5f});
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Samples()[0], 0.0f);
    EXPECT_EQ(broken->Samples()[1], 0.0f);
    EXPECT_EQ(broken->Samples()[2], 0.5f);
}

}  // namespace
}  // namespace hl
