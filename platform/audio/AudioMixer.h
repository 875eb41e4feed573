#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace hl {

// A software mixer: a complete audio back end for a device that pulls buffers of samples (an audio
// callback). The main thread drives it through the AudioBackend calls; the device thread calls Mix.
// Clips of any sample rate are resampled linearly to the output rate; mono clips go to every output
// channel, stereo clips to a mono output are averaged. Volume changes glide over kRampSeconds so a
// change does not click. The sum is clipped to [-1, 1].
//
// The device plays in real time: a non-looping voice leaves the mix when its samples run out, which
// may be before the model ends it in game time.
class AudioMixer final : public AudioBackend {
public:
    static constexpr double kRampSeconds = 0.005;
    static constexpr int kDefaultSampleRate = 48000;

    // `channels` is 1 or 2 (anything else gives 2, with a log line); `sampleRate` above 0 (else the
    // default, with a log line).
    explicit AudioMixer(int sampleRate = kDefaultSampleRate, int channels = 2);

    [[nodiscard]] int SampleRate() const noexcept { return sampleRate_; }
    [[nodiscard]] int Channels() const noexcept { return channels_; }

    // Device thread: overwrites `out` with `frames` frames of interleaved output.
    void Mix(float* out, std::size_t frames) noexcept;
    // Voices still in the mix.
    [[nodiscard]] std::size_t VoiceCount() const;

    // --- AudioBackend (main thread) --------------------------------------------------------------
    void VoiceStarted(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                      double offset) override;
    void VoiceVolumeChanged(AudioVoiceId id, float volume) override;
    void VoiceLoopChanged(AudioVoiceId id, bool loop) override;
    void VoiceStopped(AudioVoiceId id) override;

private:
    struct Voice {
        AudioVoiceId id;
        std::shared_ptr<const AudioClip> clip;
        double position;  // in clip frames
        double step;      // clip frames per output frame
        float gain;       // applied now
        float target;     // where the ramp goes
        bool loop;
        bool done;
    };

    // Adds the voice into `out`; marks it done when a non-looping clip runs out.
    void MixVoice(Voice& voice, float* out, std::size_t frames) const noexcept;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int sampleRate_;
    int channels_;
    float rampStep_;  // largest gain change per output frame
};

}  // namespace hl
