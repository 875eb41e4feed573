#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/core/Debug.h"

namespace hl {

AudioClip::AudioClip(Key, std::string name, int channels, int sampleRate, std::vector<float> samples) noexcept
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                                   std::vector<float> samples) {
    if (channels != 1 && channels != 2) {
        Debug::LogError("audio clip \"" + name + "\": " + std::to_string(channels) +
                        " channels; a clip has 1 (mono) or 2 (stereo)");
        return nullptr;
    }
    if (sampleRate <= 0 || sampleRate > kMaxSampleRate) {
        Debug::LogError("audio clip \"" + name + "\": sample rate " + std::to_string(sampleRate) +
                        " Hz is outside 1.." + std::to_string(kMaxSampleRate));
        return nullptr;
    }
    const std::size_t stray = samples.size() % static_cast<std::size_t>(channels);
    if (stray != 0) {
        Debug::LogWarning("audio clip \"" + name + "\": " + std::to_string(samples.size()) +
                          " samples do not make whole stereo frames; the last one is dropped");
        samples.resize(samples.size() - stray);
    }
    std::size_t broken = 0;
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
