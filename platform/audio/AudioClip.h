#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace hl {

// A sound in memory: interleaved float PCM, one or two channels, nominally in [-1, 1]. Clips are made
// by code (the game synthesises its sounds), never change once made, and are shared between the
// sources that play them and the audio back end that mixes them.
//
// A deferred clip knows its name, shape and length at once and makes its samples the first time
// they are asked for, on whichever thread asks first (others asking meanwhile wait for them): a
// run that never mixes a sound (headless, tests) never pays for making it, and a front-end that
// does can have them made in the background.
class AudioClip {
public:
    static constexpr int kMaxSampleRate = 384000;

    // A clip of `samples` (frames of `channels` values each). Returns null, with one log line, for a
    // channel count other than 1 or 2 or a sample rate outside 1..kMaxSampleRate. A trailing partial
    // frame is dropped and samples that are not finite become silence, each with a log line.
    [[nodiscard]] static std::shared_ptr<const AudioClip> Create(std::string name, int channels,
                                                                 int sampleRate, std::vector<float> samples);
    // A clip of `frames` frames whose samples `make` returns when first needed. `make` must give
    // exactly frames x channels samples (a programming error otherwise: asserted, then cut or padded
    // with silence); samples that are not finite become silence. Null as for Create.
    [[nodiscard]] static std::shared_ptr<const AudioClip> CreateDeferred(std::string name, int channels, int sampleRate,
                                                                         std::size_t frames,
                                                                         std::function<std::vector<float>()> make);

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] int Channels() const noexcept { return channels_; }
    [[nodiscard]] int SampleRate() const noexcept { return sampleRate_; }
    // Interleaved: frame i holds Samples()[i * Channels() + c]. Makes a deferred clip's samples.
    [[nodiscard]] std::span<const float> Samples() const noexcept;
    // Whether the samples exist yet (always, for a clip that was not deferred).
    [[nodiscard]] bool Ready() const noexcept;
    [[nodiscard]] std::size_t FrameCount() const noexcept { return frames_; }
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
    AudioClip(Key, std::string name, int channels, int sampleRate, std::size_t frames,
              std::function<std::vector<float>()> make) noexcept;

private:
    void Make() const;

    std::string name_;
    int channels_;
    int sampleRate_;
    std::size_t frames_;
    // A deferred clip's samples come from make_, once; ready_ says they are there.
    mutable std::function<std::vector<float>()> make_;
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_{true};
    mutable std::vector<float> samples_;
};

}  // namespace hl
