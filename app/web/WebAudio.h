#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace app::web {

// The game's sound in the page: the engine's mixer, streamed through OpenAL (emscripten's, on
// Web Audio) in short buffers that each frame tops up to about a tenth of a second ahead. The
// browser starts its audio context suspended until a touch, click or key; Resume is called from
// those events.
class WebAudio {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBufferFrames = 1024;  // about 21 ms
    static constexpr int kBuffers = 5;

    WebAudio() = default;
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // False, with the reason in `why`, when the page has no audio.
    bool Open(std::string& why);
    [[nodiscard]] bool IsOpen() const noexcept { return source_ != 0; }
    [[nodiscard]] hl::AudioMixer& Mixer() noexcept { return mixer_; }
    // Once a frame: refills the buffers OpenAL has played.
    void Update();
    static void Resume();

private:
    void Fill(unsigned buffer);

    hl::AudioMixer mixer_{kSampleRate, 2};
    void* device_ = nullptr;
    void* context_ = nullptr;
    unsigned source_ = 0;
    unsigned buffers_[kBuffers] = {};
    std::vector<float> mixed_;
    std::vector<short> pcm_;
};

}  // namespace app::web
