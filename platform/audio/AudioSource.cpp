/*
 * Lets a scene object play one clip of its own and overlapping one-shots, with Audio holding the
 * actual voices. The source keeps just the id of its own voice; one-shots are found again through
 * the source itself. Play, PlayOneShot, Stop and volume changes first call Audio::RetireEnded,
 * then act, then write a trace event. The id can outlive the sound, so being non-zero does not
 * prove that the clip still plays.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"

namespace hl {

namespace {
// Gains are linear in [0, 1]; NaN is silence rather than a poisoned mix.
float ClampGain(float value) noexcept {
    // NaN fails the comparison and becomes 0; 1.5 becomes 1 and -0.2 becomes 0.
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}
}  // namespace

AudioSource::~AudioSource() {
    // A source destroyed before it was ever enabled never heard OnDisable.
    (void)Audio::StopVoices(*this, false);
}

void AudioSource::OnDisable() {
    voice_ = 0;
    // A source that had nothing sounding is disabled without a stop event, whereas Stop writes one
    // regardless.
    if (Audio::StopVoices(*this, false) == 0) return;
    auto event = Trace::Event("audio");
    event.Str("op", "stop").Str("source", GetGameObject().name);
    if (clip_) event.Str("clip", clip_->Name());
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    if (voice_ != 0 && Audio::IsSounding(voice_)) {
        (void)Audio::StopVoices(*this, true);
        // Written before clip_ is replaced, so the event names the old clip. clip_ is non-null
        // here, as Play sets voice_ only after checking the clip.
        Trace::Event("audio")
            .Str("op", "stop")
            .Str("source", GetGameObject().name)
            .Str("clip", clip_->Name());
    }
    voice_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) noexcept {
    loop_ = loop;
    if (voice_ != 0) Audio::SetVoiceLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) noexcept {
    const float clamped = ClampGain(volume);
    // Compared after clamping, so asking for 2 at volume 1 changes and traces nothing.
    if (clamped == volume_) return;
    Audio::RetireEnded();
    volume_ = clamped;
    // Passes no gain, so volume_ must already hold the new value.
    Audio::SourceVolumeChanged(*this);
    Trace::Event("audio").Str("op", "volume").Str("source", GetGameObject().name).Num("vol", volume_);
}

bool AudioSource::CanPlay(const AudioClip* clip, const char* what) {
    if (!IsActiveAndEnabled()) {
        // One warning per source and reason, shared by Play and PlayOneShot, so a call repeated
        // each frame does not flood the log.
        if (!warnedInactive_) {
            warnedInactive_ = true;
            Debug::LogWarning(std::string(what) + " on the audio source of \"" + GetGameObject().name +
                              "\" is ignored: the source is disabled or its object inactive");
        }
        return false;
    }
    if (clip == nullptr) {
        if (!warnedNoClip_) {
            warnedNoClip_ = true;
            Debug::LogWarning(std::string(what) + " on the audio source of \"" + GetGameObject().name +
                              "\" is ignored: there is no clip to play");
        }
        return false;
    }
    return true;
}

void AudioSource::Play() {
    Audio::RetireEnded();
    if (!CanPlay(clip_.get(), "Play")) return;
    if (voice_ != 0) (void)Audio::StopVoices(*this, true);
    voice_ = Audio::StartVoice(*this, clip_, 1.0f, loop_, false);
    Trace::Event("audio")
        .Str("op", "play")
        .Str("source", GetGameObject().name)
        .Str("clip", clip_->Name())
        .Bool("loop", loop_)
        .Num("vol", volume_);
}

void AudioSource::Stop() noexcept {
    Audio::RetireEnded();
    (void)Audio::StopVoices(*this, false);
    voice_ = 0;
    auto event = Trace::Event("audio");
    event.Str("op", "stop").Str("source", GetGameObject().name);
    if (clip_) event.Str("clip", clip_->Name());
}

// The new voice's id is dropped, so IsPlaying and Time take no notice of one-shots.
void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    Audio::RetireEnded();
    if (!CanPlay(clip.get(), "PlayOneShot")) return;
    const float scale = ClampGain(volumeScale);
    (void)Audio::StartVoice(*this, clip, scale, false, true);
    Trace::Event("audio")
        .Str("op", "oneshot")
        .Str("source", GetGameObject().name)
        .Str("clip", clip->Name())
        .Num("scale", scale)
        .Num("vol", volume_ * scale);
}

bool AudioSource::IsPlaying() const noexcept {
    return voice_ != 0 && Audio::IsSounding(voice_);
}

float AudioSource::Time() const noexcept {
    return static_cast<float>(Audio::Position(voice_));
}

std::size_t AudioSource::OneShotCount() const noexcept {
    return Audio::OneShotCount(*this);
}

}  // namespace hl
