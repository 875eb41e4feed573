#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace hl {
namespace {

using nlohmann::json;

constexpr float kDt = 0.125f;  // exact in binary, so game time has no rounding in these tests
constexpr int kRate = 1000;

std::shared_ptr<const AudioClip> Tone(const std::string& name, double seconds, float level = 0.5f) {
    return AudioClip::Create(name, 1, kRate,
                             std::vector<float>(static_cast<std::size_t>(seconds * kRate), level));
}

// A back end that keeps what it was told about each voice.
class RecordingBackend final : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        float volume;
        bool loop;
        double offset;
        bool stopped = false;
    };
    std::map<AudioVoiceId, Voice> voices;
    std::vector<AudioVoiceId> order;  // start order

    void VoiceStarted(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                      double offset) override {
        voices[id] = Voice{clip->Name(), volume, loop, offset};
        order.push_back(id);
    }
    void VoiceVolumeChanged(AudioVoiceId id, float volume) override { voices.at(id).volume = volume; }
    void VoiceLoopChanged(AudioVoiceId id, bool loop) override { voices.at(id).loop = loop; }
    void VoiceStopped(AudioVoiceId id) override { voices.at(id).stopped = true; }

    [[nodiscard]] const Voice& Nth(std::size_t i) const { return voices.at(order.at(i)); }
    [[nodiscard]] std::size_t Sounding() const {
        std::size_t n = 0;
        for (const auto& [id, v] : voices) n += v.stopped ? 0 : 1;
        return n;
    }
};

// An engine with the audio system installed, one source on "Speaker", a recording back end and the trace
// in memory.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Install(engine);
        Audio::SetBackend(&backend);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override { Audio::SetBackend(nullptr); }

    void Advance(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) engine.Tick(kDt);
    }
    std::vector<json> AudioEvents() { return trace.Events("audio"); }

    test::TraceCapture trace;
    RecordingBackend backend;
    test::TestEngine engine;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowTheSourceVolumeEvenAfterTheyStarted) {
    source->SetVolume(0.5f);
    source->SetClip(Tone("Music", 10.0));
    source->SetLoop(true);
    source->Play();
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
    EXPECT_EQ(ops,
              (std::vector<std::string>{"volume", "play", "oneshot", "oneshot", "volume", "end", "end"}));
    EXPECT_EQ(events[1], json::parse(R"({"frame":0,"t":0,"ev":"audio","op":"play","source":"Speaker",
                                         "clip":"Music","loop":true,"vol":0.5})"));
    EXPECT_EQ(events[2]["clip"], "Click");
    EXPECT_EQ(events[2]["scale"], 0.5);
    EXPECT_EQ(events[2]["vol"], 0.25);
    EXPECT_EQ(events[4]["vol"], 0.2);
    EXPECT_EQ(events[5]["clip"], "Click");
    EXPECT_EQ(events[5]["oneshot"], true);
    EXPECT_EQ(events[5]["t"], 1.0);
}

TEST_F(AudioSourceTest, AClipEndsByItselfWhenItsLengthHasPassedInGameTime) {
    source->SetClip(Tone("Finish", 0.5));
    Time::SetTimeScale(0.5f);  // half speed: half a second of sound takes a second of frames
    source->Play();
    Advance(0.875);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.4375f);
    Advance(0.125);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(Audio::VoiceCount(), 0u);
    EXPECT_TRUE(backend.Nth(0).stopped);
    Advance(1.0);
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
    Advance(1.75);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.25f);
    EXPECT_FALSE(backend.Nth(0).stopped);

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
    source->Play();
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    ASSERT_EQ(backend.order.size(), 2u);
    EXPECT_TRUE(backend.Nth(0).stopped);
    EXPECT_FALSE(backend.Nth(1).stopped);
    // It now ends a full length after the restart, not after the first start.
    Advance(0.875);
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
    EXPECT_EQ(backend.Nth(2).clip, "BG");
    EXPECT_TRUE(backend.Nth(0).stopped);
}

TEST_F(AudioSourceTest, AnInactiveSourceOrAMissingClipPlaysNothingAndSaysSoOnce) {
    source->Play();
    source->Play();
    source->GetGameObject().SetActive(false);
    source->SetClip(Tone("Click", 1.0));
    source->Play();
    source->PlayOneShot(source->Clip());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Audio::VoiceCount(), 0u);
    EXPECT_TRUE(backend.order.empty());

    const std::vector<json> logs = trace.Events("log");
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
    source->Play();
    DestroyImmediate(&source->GetGameObject());
    EXPECT_EQ(Audio::VoiceCount(), 0u);
    EXPECT_EQ(backend.Sounding(), 0u);
}

TEST_F(AudioSourceTest, ANewBackEndTakesOverTheSoundingVoicesWhereTheyAre) {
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
    EXPECT_FLOAT_EQ(next.Nth(1).volume, 0.25f);
    Audio::SetBackend(nullptr);
    EXPECT_EQ(next.Sounding(), 0u);
}

TEST_F(AudioSourceTest, VolumesAreClampedToTheUnitRange) {
    source->SetVolume(3.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_EQ(source->Volume(), 0.0f);
    source->SetVolume(0.5f);
    source->SetVolume(std::nanf(""));
    EXPECT_EQ(source->Volume(), 0.0f);
    source->SetVolume(1.0f);
    source->PlayOneShot(Tone("Click", 1.0), 4.0f);
    EXPECT_FLOAT_EQ(backend.Nth(0).volume, 1.0f);
}

TEST_F(AudioSourceTest, SteadyFramesWithMusicOneShotsAndVolumeChangesAllocateNothing) {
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
    EXPECT_EQ(mixer.VoiceCount(), Audio::VoiceCount());
    Audio::SetBackend(nullptr);
}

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
