/*
 * Streams the mixer's sound through one OpenAL source and a ring of buffers. Open fills and queues
 * all of them and starts the source; each Update then refills the ones already played and puts
 * them back at the end of the queue. Fill does the mixing for both, through two scratch arrays
 * that Open sizes.
 */
#include "app/web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace app::web {

WebAudio::~WebAudio() {
    // The source goes first, because OpenAL refuses to delete buffers still attached to one.
    if (source_ != 0) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
        alDeleteBuffers(kBuffers, buffers_);
    }
    if (context_ != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_ != nullptr) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool WebAudio::Open(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        why = "no audio in this browser: the game plays silent";
        return false;
    }
    // Kept at once, so that the destructor closes the device even if no context can be made.
    device_ = device;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        why = "the browser refused an audio context: the game plays silent";
        return false;
    }
    context_ = context;
    alGenBuffers(kBuffers, buffers_);
    alGenSources(1, &source_);
    mixed_.resize(static_cast<std::size_t>(kBufferFrames) * 2);
    pcm_.resize(mixed_.size());
    for (unsigned buffer : buffers_) Fill(buffer);
    alSourceQueueBuffers(source_, kBuffers, buffers_);
    alSourcePlay(source_);
    return true;
}

void WebAudio::Fill(unsigned buffer) {
    mixer_.Mix(mixed_.data(), kBufferFrames);
    // Clamped before scaling, since a mix louder than 1.0 would not fit a short: 1.5 becomes 32767
    // and -1.0 becomes -32767.
    for (std::size_t i = 0; i < mixed_.size(); ++i) {
        pcm_[i] = static_cast<short>(std::lround(std::clamp(mixed_[i], -1.0f, 1.0f) * 32767.0f));
    }
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(), static_cast<ALsizei>(pcm_.size() * sizeof(short)), kSampleRate);
}

void WebAudio::Update() {
    if (source_ == 0) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // A buffer must leave the queue before its data may be replaced.
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        Fill(buffer);
        alSourceQueueBuffers(source_, 1, &buffer);
    }
    // A source that ran dry (the tab was in the background) starts again.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);
}

void WebAudio::Resume() {
    EM_ASM({
        if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx &&
            AL.currentCtx.audioCtx.state === 'suspended') {
            AL.currentCtx.audioCtx.resume();
        }
    });
}

}  // namespace app::web
