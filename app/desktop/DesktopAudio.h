#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace app {

// The audio model's back end on SDL2_mixer: each sounding voice (a source's clip or a one-shot)
// takes one mixer channel, at the voice's volume (the source's volume times a one-shot's scale,
// changed live). Clips are converted once to the device's format and kept while anything holds them.
//
// A looping voice loops on its channel. SDL_mixer cannot change a playing channel's loop count, so
// switching a loop off lets the channel run out at the end of the current pass (an expiry timed
// from when the pass began), and switching it on restarts the clip when the pass ends (Update). A
// voice asked to start part-way (a back end chosen while voices sound) plays the rest of its clip,
// then loops from the start if it loops.
//
// Without a device (none found, or SDL_AUDIODRIVER=dummy) Open returns false and the caller runs
// silent with no back end.
class DesktopAudio final : public hl::AudioBackend {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBufferFrames = 1024;  // about 21 ms at 48 kHz
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;

    DesktopAudio() = default;
    ~DesktopAudio() override;
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    // Starts SDL audio and the mixer. False, with the reason in `why`, when there is no device.
    bool Open(std::string& why);
    [[nodiscard]] bool IsOpen() const noexcept { return open_; }
    // Main thread, once per frame: restarts voices that should go on looping, frees channels whose
    // voice ran out and clips nothing holds any more; pauses every channel while the time scale is
    // 0 and resumes them when it is not.
    void Update();

    // --- AudioBackend ---
    void VoiceStarted(hl::AudioVoiceId id, const std::shared_ptr<const hl::AudioClip>& clip, float volume, bool loop,
                      double offset) override;
    void VoiceVolumeChanged(hl::AudioVoiceId id, float volume) override;
    void VoiceLoopChanged(hl::AudioVoiceId id, bool loop) override;
    void VoiceStopped(hl::AudioVoiceId id) override;

    // Channels sounding a voice now (tests, diagnostics).
    [[nodiscard]] int ActiveVoices() const noexcept;

private:
    using Clock = std::chrono::steady_clock;

    struct Converted {
        std::shared_ptr<const hl::AudioClip> clip;
        std::vector<std::uint8_t> pcm;  // device format
        Mix_Chunk* chunk = nullptr;     // over pcm, not owning it
        double seconds = 0.0;
    };
    struct Channel {
        hl::AudioVoiceId voice = 0;
        Converted* source = nullptr;
        Mix_Chunk* partial = nullptr;  // owned: the tail of a clip started part-way
        bool loop = false;             // the voice should go on looping
        bool loopingNatively = false;  // the channel itself repeats the clip
        Clock::time_point passStart{};  // when the current pass began, as if from the clip's start
    };

    [[nodiscard]] Converted* Convert(const std::shared_ptr<const hl::AudioClip>& clip);
    [[nodiscard]] int FindChannel(hl::AudioVoiceId id) const noexcept;
    // Starts `chunk` on a free channel (growing the channel count when all are busy); -1 when none.
    int Play(Mix_Chunk* chunk, int loops);
    void ReleaseChannel(int channel) noexcept;
    void SweepClips();

    bool open_ = false;
    bool audioStarted_ = false;
    int frequency_ = 0;
    std::uint16_t format_ = 0;
    int deviceChannels_ = 0;
    int frameBytes_ = 0;
    std::vector<Channel> channels_;
    std::vector<std::unique_ptr<Converted>> clips_;
    std::uint64_t updates_ = 0;
    bool devicePaused_ = false;  // the game's time stands still: every channel holds
    bool warnedFull_ = false;
    bool warnedConvert_ = false;
};

}  // namespace app
