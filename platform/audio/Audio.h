#pragma once

#include <cstddef>
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace hl {

class AudioClip;
class AudioSource;
class Engine;

// The audio model: every voice that sounds, in game time. A voice started at game time t0 sounds
// while the game clock is below t0 + its clip's length (forever when looping), so the state follows
// the time scale: at scale 0 nothing advances, and a clip ends exactly when its length has passed.
//
// Installing the model's system into the running engine retires ended voices at the start of each
// frame: their "end" events go to the trace and the back end hears VoiceStopped. Sessions and tests
// call Install right after making their engine. Queries (IsPlaying, Time) never depend on it; without
// it, ended voices are retired at the next play, stop or volume change instead.
//
// The back end is what makes a sound on a device; with none (the headless runner, tests) the model
// alone runs. Main thread only.
class Audio {
public:
    Audio() = delete;

    // Adds the frame system to `engine`; calling it again for the same engine does nothing. Call it
    // outside a frame (right after making the engine), not from a callback of a running frame.
    static void Install(Engine& engine);

    // nullptr: no device. The old back end hears VoiceStopped for every sounding voice and the new
    // one VoiceStarted with their current positions. A back end must be unset before it is destroyed.
    static void SetBackend(AudioBackend* backend);
    [[nodiscard]] static AudioBackend* Backend() noexcept;

    // Voices sounding now (sources' clips and one-shots of every source).
    [[nodiscard]] static std::size_t VoiceCount() noexcept;

    // Traces "end" for each voice whose clip has run out by now, tells the back end and forgets it.
    // The installed system does this at the start of every frame.
    static void RetireEnded() noexcept;

private:
    friend class AudioSource;

    static AudioVoiceId StartVoice(AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
                                   float scale, bool loop, bool oneShot);
    // Every voice of `source`, or only its own clip's voice; returns how many were sounding.
    static std::size_t StopVoices(const AudioSource& source, bool mainOnly) noexcept;
    static void SourceVolumeChanged(const AudioSource& source) noexcept;
    static void SetVoiceLoop(AudioVoiceId id, bool loop) noexcept;
    [[nodiscard]] static bool IsSounding(AudioVoiceId id) noexcept;
    // Seconds into the clip; 0 when the voice is not sounding.
    [[nodiscard]] static double Position(AudioVoiceId id) noexcept;
    [[nodiscard]] static std::size_t OneShotCount(const AudioSource& source) noexcept;
};

}  // namespace hl
