#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hl {

// A sound in memory: interleaved float PCM, one or two channels, nominally in [-1, 1]. Clips are made
// by code (the game synthesises its sounds), never change once made, and are shared between the
// sources that play them and the audio back end that mixes them.
class AudioClip {
public:
    static constexpr int kMaxSampleRate = 384000;

    // A clip of `samples` (frames of `channels` values each). Returns null, with one log line, for a
    // channel count other than 1 or 2 or a sample rate outside 1..kMaxSampleRate. A trailing partial
    // frame is dropped and samples that are not finite become silence, each with a log line.
    [[nodiscard]] static std::shared_ptr<const AudioClip> Create(std::string name, int channels,
                                                                 int sampleRate, std::vector<float> samples);

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] int Channels() const noexcept { return channels_; }
    [[nodiscard]] int SampleRate() const noexcept { return sampleRate_; }
    // Interleaved: frame i holds Samples()[i * Channels() + c].
    [[nodiscard]] std::span<const float> Samples() const noexcept { return samples_; }
    [[nodiscard]] std::size_t FrameCount() const noexcept {
        return samples_.size() / static_cast<std::size_t>(channels_);
    }
    // Seconds.
    [[nodiscard]] float Length() const noexcept { return static_cast<float>(LengthAsDouble()); }
    [[nodiscard]] double LengthAsDouble() const noexcept {
        return static_cast<double>(FrameCount()) / static_cast<double>(sampleRate_);
    }

private:
    struct Key {};

public:
    // Only Create makes clips; the key keeps the constructor usable by std::make_shared alone.
    AudioClip(Key, std::string name, int channels, int sampleRate, std::vector<float> samples) noexcept;

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace hl
