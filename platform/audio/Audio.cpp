#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace hl {

namespace {

constexpr std::size_t kVoiceReserve = 64;  // more voices than the game ever sounds at once
// NOTE: game time is a sum of float frame times; a clip whose length is a whole number of frames
// must end in that frame, not one later because of rounding.
constexpr double kEndTolerance = 1e-9;

struct AudioVoice {
    AudioVoiceId id;
    const AudioSource* source;
    std::shared_ptr<const AudioClip> clip;
    double start;  // game time at which the voice was at position 0
    float scale;   // one-shot volume scale; 1 for a source's own clip
    bool loop;
    bool oneShot;
};

struct AudioState {
    AudioState() { voices.reserve(kVoiceReserve); }
    std::vector<AudioVoice> voices;
    AudioBackend* backend = nullptr;
    AudioVoiceId nextId = 1;
};

AudioState& State() {
    static AudioState state;
    return state;
}

double Now() noexcept {
    return Time::TimeAsDouble();
}

// A looping voice of a clip without samples has nothing to repeat: it ends like a non-looping one.
bool Ended(const AudioVoice& v, double now) noexcept {
    const double length = v.clip->LengthAsDouble();
    if (v.loop && length > 0.0) return false;
    return now - v.start >= length - kEndTolerance;
}

double PositionOf(const AudioVoice& v, double now) noexcept {
    const double length = v.clip->LengthAsDouble();
    const double elapsed = std::max(0.0, now - v.start);
    if (v.loop && length > 0.0) return std::fmod(elapsed, length);
    return std::min(elapsed, length);
}

float Gain(const AudioVoice& v) noexcept {
    return v.source->Volume() * v.scale;
}

AudioVoice* Find(AudioVoiceId id) noexcept {
    if (id == 0) return nullptr;
    for (AudioVoice& v : State().voices) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

void TraceVoice(std::string_view op, const AudioVoice& v) noexcept {
    auto event = Trace::Event("audio");
    event.Str("op", op).Str("source", v.source->GetGameObject().name).Str("clip", v.clip->Name());
    if (v.oneShot) event.Bool("oneshot", true);
}

// Frame hook: ended voices leave at the start of the frame in which they no longer sound.
class AudioSystem final : public EngineSystem {
public:
    void OnFrameStart() override { Audio::RetireEnded(); }
};

AudioSystem gSystem;

}  // namespace

void Audio::Install(Engine& engine) {
    engine.AddSystem(&gSystem);
}

void Audio::SetBackend(AudioBackend* backend) {
    auto& state = State();
    if (backend == state.backend) return;
    RetireEnded();
    const double now = Now();
    if (state.backend != nullptr) {
        for (const AudioVoice& v : state.voices) state.backend->VoiceStopped(v.id);
    }
    state.backend = backend;
    if (backend != nullptr) {
        for (const AudioVoice& v : state.voices) {
            backend->VoiceStarted(v.id, v.clip, Gain(v), v.loop, PositionOf(v, now));
        }
    }
}

AudioBackend* Audio::Backend() noexcept {
    return State().backend;
}

std::size_t Audio::VoiceCount() noexcept {
    const double now = Now();
    const auto& voices = State().voices;
    return static_cast<std::size_t>(
        std::count_if(voices.begin(), voices.end(), [now](const AudioVoice& v) { return !Ended(v, now); }));
}

void Audio::RetireEnded() noexcept {
    auto& state = State();
    const double now = Now();
    bool any = false;
    for (AudioVoice& v : state.voices) {
        if (!Ended(v, now)) continue;
        any = true;
        TraceVoice("end", v);
        if (state.backend != nullptr) state.backend->VoiceStopped(v.id);
        v.id = 0;  // marks it for removal below
    }
    if (any) std::erase_if(state.voices, [](const AudioVoice& v) { return v.id == 0; });
}

AudioVoiceId Audio::StartVoice(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float scale,
                               bool loop, bool oneShot) {
    auto& state = State();
    const AudioVoiceId id = state.nextId++;
    if (state.nextId == 0) state.nextId = 1;
    state.voices.push_back({id, &source, clip, Now(), scale, loop, oneShot});
    const AudioVoice& v = state.voices.back();
    if (state.backend != nullptr) state.backend->VoiceStarted(id, clip, Gain(v), loop, 0.0);
    return id;
}

std::size_t Audio::StopVoices(const AudioSource& source, bool mainOnly) noexcept {
    auto& state = State();
    const double now = Now();
    std::size_t sounding = 0;
    for (AudioVoice& v : state.voices) {
        if (v.source != &source || (mainOnly && v.oneShot)) continue;
        if (!Ended(v, now)) ++sounding;
        if (state.backend != nullptr) state.backend->VoiceStopped(v.id);
        v.id = 0;
    }
    std::erase_if(state.voices, [](const AudioVoice& v) { return v.id == 0; });
    return sounding;
}

void Audio::SourceVolumeChanged(const AudioSource& source) noexcept {
    auto& state = State();
    if (state.backend == nullptr) return;
    for (const AudioVoice& v : state.voices) {
        if (v.source == &source) state.backend->VoiceVolumeChanged(v.id, Gain(v));
    }
}

void Audio::SetVoiceLoop(AudioVoiceId id, bool loop) noexcept {
    AudioVoice* v = Find(id);
    if (v == nullptr || v->loop == loop) return;
    const double now = Now();
    if (Ended(*v, now)) return;
    if (!loop) {
        // The current pass finishes: the voice now ends one clip length after this pass began.
        v->start = now - PositionOf(*v, now);
    }
    v->loop = loop;
    if (auto* backend = State().backend) backend->VoiceLoopChanged(id, loop);
}

bool Audio::IsSounding(AudioVoiceId id) noexcept {
    const AudioVoice* v = Find(id);
    return v != nullptr && !Ended(*v, Now());
}

double Audio::Position(AudioVoiceId id) noexcept {
    const AudioVoice* v = Find(id);
    const double now = Now();
    if (v == nullptr || Ended(*v, now)) return 0.0;
    return PositionOf(*v, now);
}

std::size_t Audio::OneShotCount(const AudioSource& source) noexcept {
    const double now = Now();
    std::size_t count = 0;
    for (const AudioVoice& v : State().voices) {
        if (v.source == &source && v.oneShot && !Ended(v, now)) ++count;
    }
    return count;
}

}  // namespace hl
