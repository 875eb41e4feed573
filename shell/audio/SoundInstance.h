#pragma once

#include "platform/core/Engine.h"
#include "shell/audio/SoundType.h"

// Plays one sound when its object appears, or, on a button, each time the button is pressed.
class SoundInstance : public hl::Component {
public:
    SoundType Sound = SoundType::BtnClick;
    float volume = 1.0f;  // passed to SoundManager.PlaySound

    // On a button: every press plays the sound.
    void Start() override;
    // Without a button: every appearance plays the sound. Enabling comes before the first frame.
    void OnEnable() override;

    // Plays the sound through the live sound manager; nothing when there is none.
    void PlaySound();
};
