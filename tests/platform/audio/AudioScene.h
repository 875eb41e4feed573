/*
 * Gives audio tests a small world to act in: an engine with audio, one source, and a back end that
 * records instead of sounding. A test acts on the source, moves game time with Advance, then reads
 * the recording and the trace. Voices are kept by id and also in start order, so a test need not
 * know the ids.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace hl::test {

constexpr float kDt = 0.125f;  // exact in binary, so game time has no rounding in these tests
constexpr int kRate = 1000;

inline std::shared_ptr<const AudioClip> Tone(const std::string& name, double seconds, float level = 0.5f) {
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
    // at() throws for an id that never started, so a stray change fails the test instead of adding
    // a record.
    void VoiceVolumeChanged(AudioVoiceId id, float volume) override { voices.at(id).volume = volume; }
    void VoiceLoopChanged(AudioVoiceId id, bool loop) override { voices.at(id).loop = loop; }
    void VoiceStopped(AudioVoiceId id) override { voices.at(id).stopped = true; }

    [[nodiscard]] const Voice& Nth(std::size_t i) const { return voices.at(order.at(i)); }
    // Stopped voices stay in the map so that tests can still look at them, which is why they are
    // skipped here.
    [[nodiscard]] std::size_t Sounding() const {
        std::size_t n = 0;
        for (const auto& [id, v] : voices) n += v.stopped ? 0 : 1;
        return n;
    }
};

// An engine with the audio system installed, one source on "Speaker", a recording back end and the trace
// in memory.
class AudioScene : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Install(engine);
        Audio::SetBackend(&backend);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    // Clears the pointer while the back end it points to still exists.
    void TearDown() override { Audio::SetBackend(nullptr); }

    // Rounds to whole frames: 0.5 s is 4 ticks, and a time off the 0.125 s grid goes to the
    // nearest tick.
    void Advance(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) engine.Tick(kDt);
    }
    std::vector<nlohmann::json> AudioEvents() { return trace.Events("audio"); }

    // Members are destroyed in reverse order, so the engine goes first, while the trace and the
    // back end are still there.
    TraceCapture trace;
    RecordingBackend backend;
    hl::test::TestEngine engine;
    AudioSource* source = nullptr;
};

}  // namespace hl::test
