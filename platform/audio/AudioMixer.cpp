/*
 * Mixes the sounding voices into interleaved float buffers at the output's rate and channel count.
 * The Voice calls edit the voice list and Mix reads and advances it, all under one mutex, so
 * changes land between buffers and not within one. Each voice keeps a fractional position in its
 * clip, which handles both resampling and looping. A voice leaves the list when it is stopped or
 * when Mix finds it has run out.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"

namespace hl {

namespace {
constexpr std::size_t kVoiceReserve = 64;

float ClampGain(float value) noexcept {
    // Written so that NaN fails the comparison and becomes 0 instead of spreading into the mix.
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}
}  // namespace

AudioMixer::AudioMixer(int sampleRate, int channels) : sampleRate_(sampleRate), channels_(channels) {
    if (channels_ != 1 && channels_ != 2) {
        Debug::LogWarning("audio mixer: " + std::to_string(channels) +
                          " output channels asked for; mixing in stereo");
        channels_ = 2;
    }
    if (sampleRate_ <= 0) {
        Debug::LogWarning("audio mixer: output rate " + std::to_string(sampleRate) +
                          " Hz asked for; mixing at " + std::to_string(kDefaultSampleRate) + " Hz");
        sampleRate_ = kDefaultSampleRate;
    }
    // The gain change allowed per output frame, so that a full move from 0 to 1 takes
    // kRampSeconds. It needs the corrected sample rate from above.
    rampStep_ = static_cast<float>(1.0 / (kRampSeconds * sampleRate_));
    voices_.reserve(kVoiceReserve);
}

std::size_t AudioMixer::VoiceCount() const {
    const std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioMixer::VoiceStarted(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip, float volume,
                              bool loop, double offset) {
    if (!clip) return;
    const float gain = ClampGain(volume);
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output advances 0.5 a frame.
    const double step = static_cast<double>(clip->SampleRate()) / sampleRate_;
    const double position = std::max(0.0, offset) * clip->SampleRate();
    const std::lock_guard lock(mutex_);
    // Gain and target start equal, so a new voice begins at its full volume without a ramp.
    voices_.push_back({id, clip, position, step, gain, gain, loop, false});
}

void AudioMixer::VoiceVolumeChanged(AudioVoiceId id, float volume) {
    const std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // Only the target moves here; MixVoice brings the gain to it step by step, which avoids a
        // click.
        if (v.id == id) v.target = ClampGain(volume);
    }
}

void AudioMixer::VoiceLoopChanged(AudioVoiceId id, bool loop) {
    const std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == id) v.loop = loop;
    }
}

void AudioMixer::VoiceStopped(AudioVoiceId id) {
    const std::lock_guard lock(mutex_);
    // An id that is no longer listed, such as a voice Mix already removed, matches nothing and
    // does no harm.
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::Mix(float* out, std::size_t frames) noexcept {
    const std::size_t count = frames * static_cast<std::size_t>(channels_);
    std::fill(out, out + count, 0.0f);
    const std::lock_guard lock(mutex_);
    for (Voice& v : voices_) MixVoice(v, out, frames);
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
    // Clamped only after all voices are summed, so loud voices can still be cancelled by others of
    // opposite sign.
    for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::MixVoice(Voice& v, float* out, std::size_t frames) const noexcept {
    const AudioClip& clip = *v.clip;
    const std::size_t length = clip.FrameCount();
    const double end = static_cast<double>(length);
    // Makes a deferred clip's samples if they do not exist yet, on the mixing thread and with the
    // mutex held.
    const float* samples = clip.Samples().data();
    const bool stereoClip = clip.Channels() == 2;
    for (std::size_t f = 0; f < frames; ++f) {
        if (v.position >= end) {
            // The empty-clip test also keeps fmod from dividing by zero.
            if (!v.loop || length == 0) {
                v.done = true;
                return;
            }
            // Keeps the fraction past the end so the loop stays in time: position 10.25 in a clip
            // of 10 frames becomes 0.25. It also holds when one step spans several passes.
            v.position = std::fmod(v.position, end);
        }
        const auto i = static_cast<std::size_t>(v.position);
        // The frame after the last one is the first again when looping; otherwise the last one holds.
        const std::size_t j = i + 1 < length ? i + 1 : (v.loop ? 0 : i);
        // Weight of frame j against frame i: position 3.25 gives i = 3 and a quarter of the way to
        // frame 4.
        const auto frac = static_cast<float>(v.position - static_cast<double>(i));
        if (v.gain != v.target) {
            v.gain = v.gain < v.target ? std::min(v.target, v.gain + rampStep_)
                                       : std::max(v.target, v.gain - rampStep_);
        }
        float left;
        float right;
        if (stereoClip) {
            left = samples[2 * i] + (samples[2 * j] - samples[2 * i]) * frac;
            right = samples[2 * i + 1] + (samples[2 * j + 1] - samples[2 * i + 1]) * frac;
        } else {
            left = right = samples[i] + (samples[j] - samples[i]) * frac;
        }
        float* frame = out + f * static_cast<std::size_t>(channels_);
        if (channels_ == 2) {
            frame[0] += left * v.gain;
            frame[1] += right * v.gain;
        } else {
            // The average leaves a mono clip unchanged, since left and right are then equal.
            frame[0] += 0.5f * (left + right) * v.gain;
        }
        v.position += v.step;
    }
}

}  // namespace hl
