/*
 * Tells the mixer which voices start, change and stop, then pulls frames from it and compares them
 * with sums worked out by hand. Output is interleaved: with two channels, frame 5 starts at index
 * 10.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hl {
namespace {

constexpr int kRate = 1000;

std::shared_ptr<const AudioClip> Constant(float level, std::size_t frames, int channels = 1) {
    return AudioClip::Create("c", channels, kRate,
                             std::vector<float>(frames * static_cast<std::size_t>(channels), level));
}

// The buffer starts at 99, far outside the mixed range, so a frame the mixer leaves unwritten
// cannot pass for silence.
std::vector<float> Mix(AudioMixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * static_cast<std::size_t>(mixer.Channels()), 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixerTest, VoicesAddUpAtTheirGainsAndLeaveWhenTheirSamplesRunOut) {
    AudioMixer mixer(kRate, 2);
    mixer.VoiceStarted(1, Constant(0.5f, 10), 0.5f, false, 0.0);
    mixer.VoiceStarted(2, Constant(0.2f, 4), 1.0f, false, 0.0);
    const std::vector<float> out = Mix(mixer, 12);
    // 0.5 at gain 0.5 plus 0.2 at gain 1 is 0.45. A mono clip reaches both sides at its full
    // level.
    EXPECT_FLOAT_EQ(out[0], 0.45f);      // both, left
    EXPECT_FLOAT_EQ(out[1], 0.45f);      // both, right
    EXPECT_FLOAT_EQ(out[2 * 5], 0.25f);  // the short one has ended
    EXPECT_FLOAT_EQ(out[2 * 11], 0.0f);  // silence once both have ended, not stale data
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixerTest, ALoopWrapsUntilStoppedAndAStartOffsetSkipsIn) {
    AudioMixer mixer(kRate, 1);
    const auto ramp = AudioClip::Create("ramp", 1, kRate, {0.0f, 0.1f, 0.2f, 0.3f});
    // 0.002 s at 1000 Hz skips 2 frames, so the six frames read 0.2, 0.3, 0, 0.1, 0.2, 0.3.
    mixer.VoiceStarted(7, ramp, 1.0f, true, 0.002);
    const std::vector<float> out = Mix(mixer, 6);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[1], 0.3f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    EXPECT_FLOAT_EQ(out[5], 0.3f);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    mixer.VoiceStopped(7);
    mixer.VoiceStopped(7);  // stopping twice is harmless
    EXPECT_EQ(Mix(mixer, 1)[0], 0.0f);
}

TEST(AudioMixerTest, AVolumeChangeGlidesToItsTargetWithoutAJump) {
    AudioMixer mixer(kRate * 10, 1);  // 10 kHz: the glide takes 50 frames
    mixer.VoiceStarted(1, Constant(1.0f, 1000), 1.0f, true, 0.0);
    mixer.VoiceVolumeChanged(1, 0.0f);
    const std::vector<float> out = Mix(mixer, 100);
    // Going from 1 to 0 in 50 frames drops 0.02 a frame; the bound leaves a little room for
    // rounding.
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i - 1] - out[i], 0.021f) << i;
    EXPECT_GT(out[10], 0.5f);
    EXPECT_EQ(out[99], 0.0f);
}

TEST(AudioMixerTest, ClipsAreResampledAndStereoFoldsToMono) {
    // The output runs at twice the clip's rate, so each output frame moves half a clip frame:
    // positions 0, 0.5 and 1.
    AudioMixer mono(kRate * 2, 1);
    const auto stereo = AudioClip::Create("st", 2, kRate, {0.2f, 0.4f, 0.6f, 0.8f});
    mono.VoiceStarted(1, stereo, 1.0f, false, 0.0);
    const std::vector<float> out = Mix(mono, 4);
    EXPECT_FLOAT_EQ(out[0], 0.3f);  // (0.2 + 0.4) / 2
    EXPECT_FLOAT_EQ(out[1], 0.5f);  // half way to the next frame
    EXPECT_FLOAT_EQ(out[2], 0.7f);
}

TEST(AudioMixerTest, TheSumIsClipped) {
    AudioMixer mixer(kRate, 1);
    // Three voices at 0.9 add up to 2.7, which has to come out as 1.
    for (AudioVoiceId id = 1; id <= 3; ++id) mixer.VoiceStarted(id, Constant(0.9f, 4), 1.0f, false, 0.0);
    EXPECT_EQ(Mix(mixer, 1)[0], 1.0f);
}

}  // namespace
}  // namespace hl
