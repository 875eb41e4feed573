#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "shell/audio/AudioClips.h"
#include "shell/audio/SoundType.h"

// The one audio service of the program: one-shot effects, one looping effect and the background
// music, chosen by sound type and silenced by the sound setting. Survives scene loads.
//
// One-shots play through the music source, so the music's current volume scales them too (for
// example while the music is lowered during a run).
//
// Each request that makes a sound writes a trace line: "sound" for effects and the loop, "music"
// for the music track, with "type" (the sound type's name), "vol" and "action":
//     {"ev":"sound","type":"GlassCrash","vol":0.5,"action":"oneshot"}
//     {"ev":"music","type":"BG","vol":1,"action":"play"}
class SoundManager : public hl::Component {
public:
    // --- scene data ---
    hl::Ref<hl::AudioSource> _AudioSource;      // the music; also carries every one-shot effect
    hl::Ref<hl::AudioSource> _LoopAudioSource;  // the one looping effect
    std::vector<::AudioClips> AudioClips;       // the sound table; the first entry of a type wins for effects

    // The first woken sound manager; a later duplicate destroys its own object.
    static inline hl::Ref<SoundManager> instance;

    void Awake() override;

    // --- requests ---
    // A one-shot effect at volume scale vol.
    void PlaySound(SoundType soundType, float vol);
    // Starts the looping effect or keeps it going, with volume vol; false when sound is off. While
    // the loop plays only its volume follows the request: the clip stays even for another type.
    // Called every frame: on that path it only sets a volume and asks whether the source plays.
    bool PlayLoopSound(SoundType soundType, float vol);
    void StopLoopSound() noexcept;
    // Starts a music track from the beginning at SoundVolume x vol (the last table entry of the type
    // gives the clip); does nothing with sound off.
    void PlayBGGamePlay(SoundType soundType, float vol);
    // Sets the music's volume to SoundVolume x Vol without restarting or changing the track.
    void ChangeBGGamePlayVol(float Vol);

private:
    // A random clip of the first entry of the type, or null when the type has no entry (or no clips).
    [[nodiscard]] std::shared_ptr<const hl::AudioClip> PickFirst(SoundType soundType) const;
    [[nodiscard]] static std::shared_ptr<const hl::AudioClip> PickFrom(const ::AudioClips& entry);

    SoundType musicType_ = SoundType::BG;  // the type of the track last started, for the trace
    SoundType loopType_ = SoundType::ZiplineDrag;
};
