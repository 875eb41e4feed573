/*
 * Builds clips from finished samples or from a function that makes them on demand. Both factories
 * check the shape before constructing, and both paths turn samples that are not finite into
 * silence. A deferred clip runs its function inside the first Samples call; the once flag and the
 * atomic ready flag let several threads ask at the same time.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>
#include <cmath>

#include "platform/core/Debug.h"

namespace hl {

namespace {

bool ValidShape(const std::string& name, int channels, int sampleRate) {
    if (channels != 1 && channels != 2) {
        Debug::LogError("audio clip \"" + name + "\": " + std::to_string(channels) +
                        " channels; a clip has 1 (mono) or 2 (stereo)");
        return false;
    }
    if (sampleRate <= 0 || sampleRate > AudioClip::kMaxSampleRate) {
        Debug::LogError("audio clip \"" + name + "\": sample rate " + std::to_string(sampleRate) +
                        " Hz is outside 1.." + std::to_string(AudioClip::kMaxSampleRate));
        return false;
    }
    return true;
}

}  // namespace

// The channel count must already be checked, since it divides here. frames_ is declared before
// samples_, so the size is read before the vector is moved away.
AudioClip::AudioClip(Key, std::string name, int channels, int sampleRate, std::vector<float> samples) noexcept
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(samples.size() / static_cast<std::size_t>(channels)),
      samples_(std::move(samples)) {}

// The length is taken on trust from the caller, so FrameCount and Length answer without making a
// sample.
AudioClip::AudioClip(Key, std::string name, int channels, int sampleRate, std::size_t frames,
                     std::function<std::vector<float>()> make) noexcept
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames),
      make_(std::move(make)),
      ready_(false) {}

std::shared_ptr<const AudioClip> AudioClip::CreateDeferred(std::string name, int channels, int sampleRate,
                                                           std::size_t frames,
                                                           std::function<std::vector<float>()> make) {
    // An empty function is refused here because Make calls it without looking.
    if (!ValidShape(name, channels, sampleRate) || !make) return nullptr;
    return std::make_shared<const AudioClip>(Key{}, std::move(name), channels, sampleRate, frames, std::move(make));
}

// Runs at most once to completion, under the once flag in Samples. It is const because clips are
// shared as const; the members it fills are mutable.
void AudioClip::Make() const {
    std::vector<float> samples = make_();
    const std::size_t expected = frames_ * static_cast<std::size_t>(channels_);
    // NOTE: no log here: this may run on a thread of its own, and the log feeds the trace.
    assert(samples.size() == expected && "a deferred clip made another length than it promised");
    samples.resize(expected, 0.0f);
    for (float& s : samples) {
        if (!std::isfinite(s)) s = 0.0f;
    }
    samples_ = std::move(samples);
    // Releases whatever the function captured, which is not needed again.
    make_ = nullptr;
}

std::span<const float> AudioClip::Samples() const noexcept {
    // Once the samples exist, this load alone suffices. Its acquire pairs with the release store
    // below, so a thread that reads true also sees the finished samples_.
    if (!ready_.load(std::memory_order_acquire)) {
        std::call_once(made_, [this] {
            Make();
            // Must come after Make: set earlier, it would let another thread read samples_ while
            // it is being filled.
            ready_.store(true, std::memory_order_release);
        });
    }
    return samples_;
}

bool AudioClip::Ready() const noexcept { return ready_.load(std::memory_order_acquire); }

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                                   std::vector<float> samples) {
    if (!ValidShape(name, channels, sampleRate)) return nullptr;
    // Five samples in stereo leave a stray of 1, so four are kept and the clip has two frames. In
    // mono the remainder is always 0.
    const std::size_t stray = samples.size() % static_cast<std::size_t>(channels);
    if (stray != 0) {
        Debug::LogWarning("audio clip \"" + name + "\": " + std::to_string(samples.size()) +
                          " samples do not make whole stereo frames; the last one is dropped");
        samples.resize(samples.size() - stray);
    }
    std::size_t broken = 0;
    // Cleaned once here, so that a NaN or an infinity does not reach the sums of a mixer.
    for (float& s : samples) {
        if (!std::isfinite(s)) {
            s = 0.0f;
            ++broken;
        }
    }
    if (broken != 0) {
        Debug::LogWarning("audio clip \"" + name + "\": " + std::to_string(broken) +
                          " samples were not finite numbers and are silent");
    }
    return std::make_shared<const AudioClip>(Key{}, std::move(name), channels, sampleRate,
                                             std::move(samples));
}

}  // namespace hl
