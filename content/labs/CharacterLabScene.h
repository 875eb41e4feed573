#pragma once

namespace content {

// Build index 4, a developer scene: every character on one stage playing its clips in turn, its
// ragdoll twin waiting hidden. Keys choose the character and the state, R drops the chosen one's
// ragdoll from its current pose (see CharacterLabDriver). Reached with `--scene 4`.
void BuildCharacterLab();

}  // namespace content
