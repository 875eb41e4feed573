#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "shell/audio/AudioClips.h"
#include "shell/audio/SoundType.h"

namespace content {

// The game's sounds, synthesised in code: short, deterministic (the same samples on every run and
// machine) and each recognisable for what it is. Mono at kSoundRate, except the footsteps, which are
// stereo and panned to their side.
inline constexpr int kSoundRate = 22050;  // samples per second

// One clip for a sound type, made at once; the same samples every call.
[[nodiscard]] std::shared_ptr<const hl::AudioClip> SynthesiseClip(SoundType type);

// The sound manager's table: one entry with one clip for every sound type, in type order. The clips
// are deferred (hl::AudioClip::CreateDeferred): each is synthesised when its samples are first
// needed, so building the table costs next to nothing.
[[nodiscard]] std::vector<AudioClips> MakeSoundTable();

}  // namespace content
