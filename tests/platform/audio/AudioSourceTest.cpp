/*
 * Checks what a source does with its clip and its one-shots from three sides: the state it
 * reports, the voices the back end was told about, and the events in the trace. Game time moves in
 * exact binary steps, so a test can look one tick before a sound ends and again at its end. Nth
 * counts voices in start order, so a restarted clip appears as a further voice.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "tests/platform/audio/AudioScene.h"

namespace hl {
namespace {

using nlohmann::json;
using test::Tone;

// Gives the shared fixture a name of its own, since TEST_F uses the class name as the suite name.
class AudioSourceTest : public test::AudioScene {};

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowTheSourceVolumeEvenAfterTheyStarted) {
    source->SetVolume(0.5f);
    source->SetClip(Tone("Music", 10.0));
    source->SetLoop(true);
    source->Play();
    // The scale multiplies the source volume, 0.5 * 0.5 = 0.25. The next call leaves the scale out
    // and plays at the full 0.5.
    source->PlayOneShot(Tone("Click", 1.0), 0.5f);
    source->PlayOneShot(Tone("Glass", 1.0));

    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 2u);
    EXPECT_EQ(Audio::VoiceCount(), 3u);
    ASSERT_EQ(backend.order.size(), 3u);
    EXPECT_FLOAT_EQ(backend.Nth(0).volume, 0.5f);
    EXPECT_FLOAT_EQ(backend.Nth(1).volume, 0.25f);
    EXPECT_FLOAT_EQ(backend.Nth(2).volume, 0.5f);

    Advance(0.5);
    source->SetVolume(0.2f);
    source->SetVolume(0.2f);  // unchanged: no second event
    EXPECT_FLOAT_EQ(backend.Nth(0).volume, 0.2f);
    // A running one-shot keeps its own scale when the source volume moves: 0.2 * 0.5 = 0.1.
    EXPECT_FLOAT_EQ(backend.Nth(1).volume, 0.1f);
    EXPECT_FLOAT_EQ(backend.Nth(2).volume, 0.2f);

    // The one-shots end after their own length; the music goes on.
    Advance(0.5);
    EXPECT_EQ(source->OneShotCount(), 0u);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(backend.Nth(1).stopped);
    EXPECT_TRUE(backend.Nth(2).stopped);
    EXPECT_FALSE(backend.Nth(0).stopped);

    const std::vector<json> events = AudioEvents();
    std::vector<std::string> ops;
    for (const json& e : events) ops.push_back(e["op"]);
    // Setting the clip and the loop flag leaves no event. Both one-shots end on their own and are
    // traced, while the looping music has no end.
    EXPECT_EQ(ops,
              (std::vector<std::string>{"volume", "play", "oneshot", "oneshot", "volume", "end", "end"}));
    // Compares the whole event, so an extra or missing field fails too. Frame and time are 0
    // because no tick has run yet.
    EXPECT_EQ(events[1], json::parse(R"({"frame":0,"t":0,"ev":"audio","op":"play","source":"Speaker",
                                         "clip":"Music","loop":true,"vol":0.5})"));
    EXPECT_EQ(events[2]["clip"], "Click");
    EXPECT_EQ(events[2]["scale"], 0.5);
    EXPECT_EQ(events[2]["vol"], 0.25);
    // 0.2f widened to double is about 0.200000003, so this exact compare needs the traced volume
    // to be rounded or written in short form.
    EXPECT_EQ(events[4]["vol"], 0.2);
    EXPECT_EQ(events[5]["clip"], "Click");
    EXPECT_EQ(events[5]["oneshot"], true);
    EXPECT_EQ(events[5]["t"], 1.0);
}

TEST_F(AudioSourceTest, AClipEndsByItselfWhenItsLengthHasPassedInGameTime) {
    source->SetClip(Tone("Finish", 0.5));
    Time::SetTimeScale(0.5f);  // half speed: half a second of sound takes a second of frames
    source->Play();
    // 7 ticks at half speed are 7 * 0.0625 = 0.4375 s of sound. The eighth tick reaches 0.5 s and
    // ends the clip, hence frame 8 in the event.
    Advance(0.875);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.4375f);
    Advance(0.125);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(Audio::VoiceCount(), 0u);
    EXPECT_TRUE(backend.Nth(0).stopped);
    // A further second must not bring a second end event; the count below covers it.
    Advance(1.0);
    // TearDown does not put the scale back, so it is done here, ahead of the ASSERT that could
    // leave the test early.
    Time::SetTimeScale(1.0f);

    const std::vector<json> events = AudioEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["op"], "end");
    EXPECT_EQ(events[1]["frame"], 8);
    EXPECT_EQ(events[1]["t"], 0.5);
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndFinishesItsPassWhenLoopIsTurnedOff) {
    source->SetClip(Tone("Drag", 0.5));
    source->SetLoop(true);
    source->Play();
    // 1.75 s is three full passes of 0.5 s and 0.25 s of the fourth.
    Advance(1.75);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.25f);
    EXPECT_FALSE(backend.Nth(0).stopped);

    // The position in the pass is kept, so the 0.25 s that remain take two more ticks.
    source->SetLoop(false);
    EXPECT_FALSE(backend.Nth(0).loop);
    Advance(0.125);
    EXPECT_TRUE(source->IsPlaying());
    Advance(0.125);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(backend.Nth(0).stopped);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipFromTheBeginning) {
    source->SetClip(Tone("BG", 1.0));
    source->Play();
    Advance(0.75);
    EXPECT_FLOAT_EQ(source->Time(), 0.75f);
    // Playing again stops the old voice and starts a new one instead of rewinding it, so the back
    // end sees two starts.
    source->Play();
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    ASSERT_EQ(backend.order.size(), 2u);
    EXPECT_TRUE(backend.Nth(0).stopped);
    EXPECT_FALSE(backend.Nth(1).stopped);
    // It now ends a full length after the restart, not after the first start.
    Advance(0.875);
    // This is 1.625 s in. The first start would have ended at 1.0 s, the restart ends at 1.75 s.
    EXPECT_TRUE(source->IsPlaying());
    Advance(0.125);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopSilencesTheClipAndTheOneShotsAndIsTracedEveryTime) {
    source->SetClip(Tone("BG", 5.0));
    source->Play();
    source->PlayOneShot(Tone("Click", 5.0));
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 0u);
    EXPECT_EQ(backend.Sounding(), 0u);
    // Nothing plays any more, yet this call is traced as well and still names the clip that is
    // set. The first stop covered clip and one-shot with a single event, which makes four in all.
    source->Stop();

    const std::vector<json> events = AudioEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2]["op"], "stop");
    EXPECT_EQ(events[3]["op"], "stop");
    EXPECT_EQ(events[3]["clip"], "BG");
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOneButNotTheOneShots) {
    source->SetClip(Tone("MM", 5.0));
    source->Play();
    source->PlayOneShot(Tone("Click", 5.0));
    source->SetClip(Tone("BG", 5.0));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 1u);
    source->Play();
    // Starts 0 and 1 were the old clip and the one-shot, so the new clip is start 2.
    EXPECT_EQ(backend.Nth(2).clip, "BG");
    EXPECT_TRUE(backend.Nth(0).stopped);
}

TEST_F(AudioSourceTest, AnInactiveSourceOrAMissingClipPlaysNothingAndSaysSoOnce) {
    source->Play();
    source->Play();
    source->GetGameObject().SetActive(false);
    // With a clip set, being inactive is the one reason left for the next two calls to be refused.
    source->SetClip(Tone("Click", 1.0));
    source->Play();
    source->PlayOneShot(source->Clip());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Audio::VoiceCount(), 0u);
    EXPECT_TRUE(backend.order.empty());

    const std::vector<json> logs = trace.Events("log");
    // Four refused calls give two lines, one for each reason, however often it comes up.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("no clip"), std::string::npos);
    EXPECT_NE(logs[1]["text"].get<std::string>().find("inactive"), std::string::npos);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingASourceStopsEverythingItPlays) {
    source->SetClip(Tone("BG", 5.0));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Tone("Click", 5.0));
    source->GetGameObject().SetActive(false);
    EXPECT_EQ(Audio::VoiceCount(), 0u);
    EXPECT_EQ(backend.Sounding(), 0u);

    source->GetGameObject().SetActive(true);
    EXPECT_FALSE(source->IsPlaying());  // a source does not resume by itself
    // Destroying needs a live voice to stop; without this the counts would already be zero from
    // the deactivation.
    source->Play();
    DestroyImmediate(&source->GetGameObject());
    EXPECT_EQ(Audio::VoiceCount(), 0u);
    EXPECT_EQ(backend.Sounding(), 0u);
}

TEST_F(AudioSourceTest, VolumesAreClampedToTheUnitRange) {
    source->SetVolume(3.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_EQ(source->Volume(), 0.0f);
    source->SetVolume(0.5f);
    // Starting from 0.5 shows that NaN sets the volume to 0 and is not just ignored.
    source->SetVolume(std::nanf(""));
    EXPECT_EQ(source->Volume(), 0.0f);
    source->SetVolume(1.0f);
    // At source volume 1 a scale of 4 would give 4; the back end must be told 1.
    source->PlayOneShot(Tone("Click", 1.0), 4.0f);
    EXPECT_FLOAT_EQ(backend.Nth(0).volume, 1.0f);
}

}  // namespace
}  // namespace hl
