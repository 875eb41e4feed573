#pragma once

#include <cstdint>
#include <memory>

namespace hl {

class AudioClip;

// Names one sounding voice: a source's clip started by Play, or one PlayOneShot. Never 0; never reused
// within a run.
using AudioVoiceId = std::uint32_t;

// What plays the sound on a machine. The audio model (Audio, AudioSource) keeps the exact state in
// game time and tells the back end each change as it happens, on the main thread:
//
//   - VoiceStarted: a voice begins `offset` seconds into `clip` (0 for every Play and PlayOneShot; a
//     back end selected while voices sound gets them with their current positions). Keep the
//     shared pointer for as long as the voice needs the samples.
//   - VoiceVolumeChanged: the voice's gain changed (its source's volume was set; a one-shot keeps
//     its own scale on top).
//   - VoiceLoopChanged: the source's loop flag changed while the voice sounds. Turned off, the voice
//     finishes its current pass and ends.
//   - VoiceStopped: the voice ends now. The model also sends it when a non-looping voice reaches the
//     end of its clip in game time, which a device playing in real time may have reached already (or,
//     under a time scale below 1, earlier still): stopping a voice that has already ended must do
//     nothing.
//
// Volumes are linear gains in [0, 1]. AudioMixer is a complete back end for a device that pulls
// sample buffers; a back end over a mixing library maps voices onto its channels.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void VoiceStarted(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip, float volume,
                              bool loop, double offset) = 0;
    virtual void VoiceVolumeChanged(AudioVoiceId id, float volume) = 0;
    virtual void VoiceLoopChanged(AudioVoiceId id, bool loop) = 0;
    virtual void VoiceStopped(AudioVoiceId id) = 0;
};

}  // namespace hl
