/*
 * Pins down how clips are built, both from samples handed over at once and from a function that
 * makes them later. A bad shape gives a null pointer, and samples that are not finite turn to
 * silence. A deferred clip tells its name and length before its function has run, and the function
 * runs once even when several threads ask together.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace hl {
namespace {

TEST(AudioClipTest, ClipsAreCheckedWhenMade) {
    EXPECT_EQ(AudioClip::Create("mono", 3, 44100, {0.0f}), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", 1, 0, {0.0f}), nullptr);

    // Three samples over two channels make one whole frame. The sample left over does not count,
    // so the length is 1 / 1000 s.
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

TEST(AudioClipTest, ADeferredClipKnowsItsLengthAtOnceAndMakesItsSamplesOnceOnFirstUse) {
    std::atomic<int> made{0};
    // 500 frames of 2 channels, so the function owes 1000 samples.
    const auto clip = AudioClip::CreateDeferred("Ramp", 2, 1000, 500, [&made] {
        ++made;
        std::vector<float> s(1000);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i) / 1000.0f;
        return s;
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FrameCount(), 500u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Name(), "Ramp");
    EXPECT_FALSE(clip->Ready());
    EXPECT_EQ(made, 0) << "nothing is made before the samples are asked for";

    // Several threads asking at once: one makes them, all see the same samples.
    std::vector<std::thread> askers;
    // Each thread writes its own element, so no lock is needed. The ramp holds no -1, so a missing
    // write would show.
    std::vector<float> seen(8, -1.0f);
    for (std::size_t t = 0; t < seen.size(); ++t) {
        // t is copied because the loop goes on changing it. Sample 999 is the last one made, so a
        // half-filled buffer would not give 0.999.
        askers.emplace_back([&, t] { seen[t] = clip->Samples()[999]; });
    }
    for (std::thread& a : askers) a.join();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(clip->Ready());
    for (float v : seen) EXPECT_FLOAT_EQ(v, 0.999f);
    EXPECT_EQ(clip->Samples().size(), 1000u);
    EXPECT_EQ(made, 1);
}

TEST(AudioClipTest, ADeferredClipSilencesSamplesThatAreNotFiniteAndRefusesABadShape) {
    const auto clip = AudioClip::CreateDeferred("Broken", 1, 100, 3, [] {
        return std::vector<float>{0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    });
    ASSERT_NE(clip, nullptr);
    const auto s = clip->Samples();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_FLOAT_EQ(s[0], 0.5f);
    EXPECT_FLOAT_EQ(s[1], 0.0f);
    EXPECT_FLOAT_EQ(s[2], 0.0f);

    const auto make = [] { return std::vector<float>(10, 0.0f); };
    EXPECT_EQ(AudioClip::CreateDeferred("Three", 3, 100, 10, make), nullptr);
    EXPECT_EQ(AudioClip::CreateDeferred("Slow", 1, 0, 10, make), nullptr);
    EXPECT_EQ(AudioClip::CreateDeferred("Nothing", 1, 100, 10, nullptr), nullptr);
    // A clip made at once is ready from the start.
    EXPECT_TRUE(AudioClip::Create("Now", 1, 100, std::vector<float>(10, 0.1f))->Ready());
}

}  // namespace
}  // namespace hl
