#pragma once

#include <cstddef>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace hl {

class AudioClip;

// A sound emitter on a scene object: one clip of its own, played with Play and stopped with Stop,
// and any number of overlapping one-shot voices. Everything it plays is in game time (see Audio).
//
// The source's volume scales all its voices at once, including one-shots still sounding: a one-shot
// sounds at volume × its own scale, and a later volume change reaches it. A disabled source, or one
// on an inactive object, plays nothing; disabling a source stops all its voices.
//
// Each play, one-shot, stop, volume change (when the value changes) and clip end is a trace event
// "audio" with "op" play, oneshot, stop, volume or end, "source" (the object's name) and "clip":
//     {"frame":3,"t":0.05,"ev":"audio","op":"play","source":"Sound","clip":"MM","loop":true,"vol":0.5}
//     {"frame":9,"t":0.15,"ev":"audio","op":"oneshot","source":"Sound","clip":"Click","scale":0.5,"vol":0.25}
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    // --- settings --------------------------------------------------------------------------------
    // A different clip stops the source's own clip if it sounds; one-shots go on.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    [[nodiscard]] const std::shared_ptr<const AudioClip>& Clip() const noexcept { return clip_; }
    // Changing it while the clip sounds takes effect at once: off lets the current pass finish.
    void SetLoop(bool loop) noexcept;
    [[nodiscard]] bool Loop() const noexcept { return loop_; }
    // Linear gain, clamped to [0, 1]; NaN counts as 0.
    void SetVolume(float volume) noexcept;
    [[nodiscard]] float Volume() const noexcept { return volume_; }

    // --- playback --------------------------------------------------------------------------------
    // Plays the clip from the beginning, restarting it if it sounds.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop() noexcept;
    // One more voice of `clip`, overlapping everything else, at volume × volumeScale (scale clamped
    // to [0, 1]). It ends after the clip's length.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    // Whether the source's own clip sounds (one-shots do not count).
    [[nodiscard]] bool IsPlaying() const noexcept;
    // Seconds into the source's own clip; 0 when it is not playing.
    // NOTE: inside a class derived from AudioSource this hides hl::Time; write hl::Time::DeltaTime().
    [[nodiscard]] float Time() const noexcept;
    // One-shot voices of this source still sounding.
    [[nodiscard]] std::size_t OneShotCount() const noexcept;

    void OnDisable() override;

private:
    friend class Audio;

    [[nodiscard]] bool CanPlay(const AudioClip* clip, const char* what);

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    AudioVoiceId voice_ = 0;  // the own clip's voice; 0 when none was started or it was stopped
    bool warnedNoClip_ = false;
    bool warnedInactive_ = false;
};

}  // namespace hl
