/*
 * Swaps the back end under a playing source and counts allocations over steady frames. The voices
 * belong to the audio model, not to the back end, so a newly set one takes them on at their
 * present offset and volume. Each test sets a back end that is a local variable and passes nullptr
 * at the end, so that it is detached before it goes out of scope.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "tests/platform/audio/AudioScene.h"
#include "tests/support/AllocationCounter.h"

namespace hl {
namespace {

using test::kDt;
using test::RecordingBackend;
using test::Tone;

class AudioTest : public test::AudioScene {};

TEST_F(AudioTest, ANewBackEndTakesOverTheSoundingVoicesWhereTheyAre) {
    source->SetClip(Tone("BG", 2.0));
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(Tone("Click", 1.0), 0.5f);
    Advance(0.25);

    RecordingBackend next;
    Audio::SetBackend(&next);
    EXPECT_EQ(backend.Sounding(), 0u);
    ASSERT_EQ(next.order.size(), 2u);
    EXPECT_DOUBLE_EQ(next.Nth(0).offset, 0.25);
    EXPECT_FLOAT_EQ(next.Nth(0).volume, 0.5f);
    // Source volume times one-shot scale: 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(next.Nth(1).volume, 0.25f);
    Audio::SetBackend(nullptr);
    EXPECT_EQ(next.Sounding(), 0u);
}

TEST_F(AudioTest, SteadyFramesWithMusicOneShotsAndVolumeChangesAllocateNothing) {
    AudioMixer mixer;  // the recording back end keeps a map; the model and the mixer must not allocate
    Audio::SetBackend(&mixer);
    const auto music = Tone("BG", 4.0);
    const auto step = Tone("Step", 0.25);
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    for (int i = 0; i < 8; ++i) {  // warm up: the voice list reaches its working size
        source->PlayOneShot(step, 0.2f);
        engine.Tick(kDt);
    }

    test::AllocationCounter counter;
    for (int i = 0; i < 64; ++i) {
        source->PlayOneShot(step, 0.2f);
        source->SetVolume(i % 2 == 0 ? 0.5f : 1.0f);
        (void)source->IsPlaying();
        engine.Tick(kDt);
    }
    EXPECT_EQ(counter.Count(), 0u);
    // A finished voice has to leave both lists, or the counts would differ.
    EXPECT_EQ(mixer.VoiceCount(), Audio::VoiceCount());
    Audio::SetBackend(nullptr);
}

}  // namespace
}  // namespace hl
