/*
 * Turns sound requests into work for two audio sources, one for music and one-shots, the other for
 * the loop. The sound setting is read afresh at each request that starts a sound, and clips are
 * picked from the table by type. Music already playing is not stopped by the setting; it falls
 * silent when ChangeBGGamePlayVol next runs.
 */
#include "shell/audio/SoundManager.h"

#include "platform/math/Random.h"
#include "platform/core/Trace.h"
#include "shell/flow/GameData.h"

namespace {
void TraceSound(std::string_view ev, SoundType type, float vol, std::string_view action) noexcept {
    hl::Trace::Event(ev).Str("type", SoundTypeName(type)).Num("vol", vol).Str("action", action);
}
}  // namespace

void SoundManager::Awake() {
    if (instance) {
        hl::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    hl::DontDestroyOnLoad(&GetGameObject());
}

std::shared_ptr<const hl::AudioClip> SoundManager::PickFrom(const ::AudioClips& entry) {
    if (entry.audioClip.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: with three clips the index must be 0, 1 or 2.
    const int index = hl::Random::Range(0, static_cast<int>(entry.audioClip.size()));
    return entry.audioClip[static_cast<std::size_t>(index)];
}

std::shared_ptr<const hl::AudioClip> SoundManager::PickFirst(SoundType soundType) const {
    for (const ::AudioClips& entry : AudioClips) {
        // The first match decides even when it has no clips; a later entry of the type is not
        // tried.
        if (entry.soundType == soundType) return PickFrom(entry);
    }
    return nullptr;
}

void SoundManager::PlaySound(SoundType soundType, float vol) {
    if (GameData::SoundVolume() == 0.0f) return;
    hl::AudioSource* source = _AudioSource;
    if (source == nullptr) return;
    std::shared_ptr<const hl::AudioClip> clip = PickFirst(soundType);
    if (!clip) return;
    source->PlayOneShot(std::move(clip), vol);
    TraceSound("sound", soundType, vol, "oneshot");
}

bool SoundManager::PlayLoopSound(SoundType soundType, float vol) {
    hl::AudioSource* source = _LoopAudioSource;
    if (GameData::SoundVolume() == 0.0f) {
        if (source != nullptr) source->Stop();
        return false;
    }
    // True tells the caller that sound is on, not that a loop is playing.
    if (source == nullptr) return true;
    // Set before the test below, so a loop already playing follows the new volume.
    source->SetVolume(vol);
    if (source->IsPlaying()) return true;
    source->SetLoop(true);
    // NOTE: only reached when the loop starts, never on the per-frame path while it plays.
    if (std::shared_ptr<const hl::AudioClip> clip = PickFirst(soundType)) source->SetClip(std::move(clip));
    source->Play();
    // Kept for the trace line in StopLoopSound, which is given no type.
    loopType_ = soundType;
    TraceSound("sound", soundType, vol, "loop");
    return true;
}

void SoundManager::StopLoopSound() noexcept {
    hl::AudioSource* source = _LoopAudioSource;
    if (source == nullptr) return;
    // Comes before Stop, as the test needs the source still playing.
    if (source->IsPlaying()) TraceSound("sound", loopType_, source->Volume(), "stop");
    source->Stop();
}

void SoundManager::PlayBGGamePlay(SoundType soundType, float vol) {
    // A track refused here is not remembered: once sound is on again, it takes a new request to
    // start it.
    if (GameData::SoundVolume() == 0.0f) return;
    hl::AudioSource* source = _AudioSource;
    if (source == nullptr) return;
    source->SetLoop(true);
    // Every entry of the type in turn: with several, the last one's clip stays.
    for (const ::AudioClips& entry : AudioClips) {
        if (entry.soundType != soundType) continue;
        if (std::shared_ptr<const hl::AudioClip> clip = PickFrom(entry)) source->SetClip(std::move(clip));
    }
    const float volume = GameData::SoundVolume() * vol;
    source->SetVolume(volume);
    source->Play();
    musicType_ = soundType;
    TraceSound("music", soundType, volume, "play");
}

void SoundManager::ChangeBGGamePlayVol(float Vol) {
    hl::AudioSource* source = _AudioSource;
    if (source == nullptr) return;
    // The setting is a factor here, not a gate: at 0 the music's volume becomes 0 without a stop,
    // and a later call with the setting at 1 and Vol 0.4 sets 0.4.
    const float volume = GameData::SoundVolume() * Vol;
    source->SetVolume(volume);
    TraceSound("music", musicType_, volume, "volume");
}
