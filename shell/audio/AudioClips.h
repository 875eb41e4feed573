#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "shell/audio/SoundType.h"

// One entry of the sound manager's table: the clips that serve one sound type. Each play picks
// one of them at random.
struct AudioClips {
    SoundType soundType = SoundType::BtnClick;
    std::vector<std::shared_ptr<const hl::AudioClip>> audioClip;
};
