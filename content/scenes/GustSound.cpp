/*
 * Turns the emitter's state into start and stop events: the caption and the sound calls go out
 * only in a frame where blowing_ changes, and OnDisable ends a loop still marked as running.
 */
#include "content/scenes/GustSound.h"

#include "shell/ui/Captions.h"
#include "shell/audio/SoundManager.h"

namespace content {

void GustSound::LateUpdate() {
    const hl::ParticleSystem* system = gust;
    const bool blowing = system != nullptr && system->IsActiveAndEnabled() && system->emission.enabled;
    if (blowing == blowing_) return;
    // Stored before the sound manager is looked up, so a gust that begins without one isn't
    // retried later.
    blowing_ = blowing;
    if (blowing) Captions::Say(Captions::Cue::Wind);  // heard or not
    SoundManager* sound = SoundManager::instance;
    if (sound == nullptr) return;
    if (blowing) {
        sound->PlayLoopSound(SoundType::Wind, kVolume);
    } else {
        sound->StopLoopSound();
    }
}

void GustSound::OnDisable() {
    if (!blowing_) return;
    blowing_ = false;
    if (SoundManager* sound = SoundManager::instance) sound->StopLoopSound();
}

}  // namespace content
