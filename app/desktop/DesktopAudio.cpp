#include "app/desktop/DesktopAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <SDL.h>
#include <SDL_mixer.h>

#include "app/gl/HostLog.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace app {

namespace {

constexpr std::uint64_t kSweepEveryUpdates = 300;

int MixerVolume(float volume) noexcept {
    return static_cast<int>(std::lround(std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Keeps the sound library's own chatter off the terminal while it lives: ALSA prints a screenful of
// configuration errors to standard error when a machine has no sound card, before the device
// open fails and we say so in one line. Standard error is pointed at /dev/null meanwhile.
class QuietStandardError {
public:
    QuietStandardError() noexcept {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

DesktopAudio::~DesktopAudio() {
    const QuietStandardError quiet;
    if (open_) {
        Mix_HaltChannel(-1);
        for (std::size_t c = 0; c < channels_.size(); ++c) ReleaseChannel(static_cast<int>(c));
        for (auto& converted : clips_) Mix_FreeChunk(converted->chunk);
        clips_.clear();
        Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool DesktopAudio::Open(std::string& why) {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no audio (") + SDL_GetError() + "): the game runs silent";
        return false;
    }
    audioStarted_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver != nullptr && std::strcmp(driver, "dummy") == 0) {
        why = "the audio driver is \"dummy\": the game runs silent";
        return false;
    }
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        why = std::string("no audio device (") + Mix_GetError() + "): the game runs silent";
        return false;
    }
    open_ = true;
    int channels = 0;
    Mix_QuerySpec(&frequency_, &format_, &channels);
    deviceChannels_ = channels;
    frameBytes_ = static_cast<int>(SDL_AUDIO_BITSIZE(format_) / 8) * deviceChannels_;
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)));
    return true;
}

DesktopAudio::Converted* DesktopAudio::Convert(const std::shared_ptr<const hl::AudioClip>& clip) {
    for (auto& converted : clips_) {
        if (converted->clip == clip) return converted.get();
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->Channels()), clip->SampleRate(), format_,
                          static_cast<Uint8>(deviceChannels_), frequency_) < 0) {
        if (!warnedConvert_) HostLog("cannot convert the clip \"" + clip->Name() + "\" for the audio device: " + SDL_GetError());
        warnedConvert_ = true;
        return nullptr;
    }
    const std::size_t sourceBytes = clip->Samples().size() * sizeof(float);
    if (sourceBytes == 0 || sourceBytes > static_cast<std::size_t>(INT32_MAX / std::max(1, cvt.len_mult))) return nullptr;
    auto converted = std::make_unique<Converted>();
    converted->clip = clip;
    converted->pcm.resize(sourceBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted->pcm.data(), clip->Samples().data(), sourceBytes);
    cvt.len = static_cast<int>(sourceBytes);
    cvt.buf = converted->pcm.data();
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        if (!warnedConvert_) HostLog("cannot convert the clip \"" + clip->Name() + "\": " + SDL_GetError());
        warnedConvert_ = true;
        return nullptr;
    }
    const int bytes = cvt.needed != 0 ? cvt.len_cvt : cvt.len;
    // Whole frames only: a partial frame at the end would make SDL_mixer misalign the next pass.
    converted->pcm.resize(static_cast<std::size_t>(bytes - bytes % frameBytes_));
    converted->pcm.shrink_to_fit();
    if (converted->pcm.empty()) return nullptr;
    converted->chunk = Mix_QuickLoad_RAW(converted->pcm.data(), static_cast<Uint32>(converted->pcm.size()));
    if (converted->chunk == nullptr) return nullptr;
    converted->seconds = static_cast<double>(converted->pcm.size() / static_cast<std::size_t>(frameBytes_)) / frequency_;
    clips_.push_back(std::move(converted));
    return clips_.back().get();
}

int DesktopAudio::FindChannel(hl::AudioVoiceId id) const noexcept {
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        if (channels_[c].voice == id) return static_cast<int>(c);
    }
    return -1;
}

void DesktopAudio::ReleaseChannel(int channel) noexcept {
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    if (c.partial != nullptr) Mix_FreeChunk(c.partial);  // frees the chunk header only; the samples are the clip's
    c = Channel{};
}

int DesktopAudio::Play(Mix_Chunk* chunk, int loops) {
    // A channel is free when no voice owns it: one whose voice ran out but still waits for Update
    // (to loop again) is not taken.
    int channel = -1;
    for (std::size_t i = 0; i < channels_.size() && channel < 0; ++i) {
        if (channels_[i].voice == 0 && Mix_Playing(static_cast<int>(i)) == 0) channel = static_cast<int>(i);
    }
    if (channel < 0 && static_cast<int>(channels_.size()) < kMaxChannels) {
        channel = static_cast<int>(channels_.size());
        channels_.resize(static_cast<std::size_t>(
            Mix_AllocateChannels(std::min(kMaxChannels, static_cast<int>(channels_.size()) * 2))));
        if (channel >= static_cast<int>(channels_.size())) channel = -1;
    }
    if (channel < 0) {
        if (!warnedFull_) HostLog("every audio channel is busy: a sound is dropped");
        warnedFull_ = true;
        return -1;
    }
    ReleaseChannel(channel);
    return Mix_PlayChannel(channel, chunk, loops);
}

void DesktopAudio::VoiceStarted(hl::AudioVoiceId id, const std::shared_ptr<const hl::AudioClip>& clip, float volume,
                                bool loop, double offset) {
    if (!open_ || !clip) return;
    Converted* converted = Convert(clip);
    if (converted == nullptr) return;

    Mix_Chunk* partial = nullptr;
    if (offset > 0.0) {
        const std::size_t frames = converted->pcm.size() / static_cast<std::size_t>(frameBytes_);
        const auto skip = static_cast<std::size_t>(offset * frequency_);
        if (skip >= frames && !loop) return;  // already over
        if (skip > 0 && skip < frames) {
            const std::size_t at = skip * static_cast<std::size_t>(frameBytes_);
            partial = Mix_QuickLoad_RAW(converted->pcm.data() + at, static_cast<Uint32>(converted->pcm.size() - at));
        }
    }
    // The whole clip loops on the channel; a tail plays once and Update loops the clip after it.
    const int channel = Play(partial != nullptr ? partial : converted->chunk, loop && partial == nullptr ? -1 : 0);
    if (channel < 0) {
        if (partial != nullptr) Mix_FreeChunk(partial);
        return;
    }
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c.voice = id;
    c.source = converted;
    c.partial = partial;
    c.loop = loop;
    c.loopingNatively = loop && partial == nullptr;
    c.passStart = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(partial != nullptr ? offset : 0.0));
    Mix_Volume(channel, MixerVolume(volume));
}

void DesktopAudio::VoiceVolumeChanged(hl::AudioVoiceId id, float volume) {
    if (const int channel = FindChannel(id); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

void DesktopAudio::VoiceLoopChanged(hl::AudioVoiceId id, bool loop) {
    const int channel = FindChannel(id);
    if (channel < 0) return;
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    if (c.loop == loop) return;
    c.loop = loop;
    if (!loop && c.loopingNatively) {
        // Let the current pass finish: the channel expires where the clip next comes round.
        const double length = c.source->seconds;
        const double played = std::chrono::duration<double>(Clock::now() - c.passStart).count();
        const double left = length - std::fmod(played, length);
        Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::ceil(left * 1000.0))));
    } else if (loop && c.loopingNatively) {
        Mix_ExpireChannel(channel, -1);  // a loop turned off and on again within one pass
    }
    // Turned on for a voice playing one pass: Update restarts the clip, looping, when the pass ends.
}

void DesktopAudio::VoiceStopped(hl::AudioVoiceId id) {
    const int channel = FindChannel(id);
    if (channel < 0) return;  // ended on the device already, or never started
    Mix_HaltChannel(channel);
    ReleaseChannel(channel);
}

int DesktopAudio::ActiveVoices() const noexcept {
    return static_cast<int>(std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.voice != 0; }));
}

void DesktopAudio::Update() {
    if (!open_) return;
    // The audio model stands still at a time scale of 0 (a pause): so does the device. Sounds
    // started while it stands (a button's click) play; they are newer than the pause.
    if (const bool still = hl::Time::TimeScale() == 0.0f; still != devicePaused_) {
        devicePaused_ = still;
        if (still) {
            Mix_Pause(-1);
        } else {
            Mix_Resume(-1);
        }
    }
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        if (c.voice == 0 || Mix_Playing(static_cast<int>(i)) != 0) continue;
        if (!c.loop) {
            ReleaseChannel(static_cast<int>(i));  // ran out by itself
            continue;
        }
        // A tail or a single pass has ended and the voice should loop: go on with the whole clip.
        const hl::AudioVoiceId voice = c.voice;
        Converted* source = c.source;
        const int volume = Mix_Volume(static_cast<int>(i), -1);
        ReleaseChannel(static_cast<int>(i));
        const int channel = Play(source->chunk, -1);
        if (channel < 0) continue;
        Channel& next = channels_[static_cast<std::size_t>(channel)];
        next.voice = voice;
        next.source = source;
        next.loop = true;
        next.loopingNatively = true;
        next.passStart = Clock::now();
        Mix_Volume(channel, volume);
    }
    if (++updates_ % kSweepEveryUpdates == 0) SweepClips();
}

void DesktopAudio::SweepClips() {
    std::erase_if(clips_, [&](const std::unique_ptr<Converted>& converted) {
        if (converted->clip.use_count() > 1) return false;  // the game still holds it
        for (std::size_t i = 0; i < channels_.size(); ++i) {
            if (channels_[i].source == converted.get()) return false;
            if (Mix_Playing(static_cast<int>(i)) != 0 && Mix_GetChunk(static_cast<int>(i)) == converted->chunk) return false;
        }
        Mix_FreeChunk(converted->chunk);
        return true;
    });
}

}  // namespace app
