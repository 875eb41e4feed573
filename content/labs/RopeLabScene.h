#pragma once

namespace content {

// Build index 3, a developer scene: a traveller crosses the slackline rope between the gameplay
// scenery's decks with the gameplay camera following it. Drag to lean (the rope shifts sideways);
// F, J and R for the spring-backs and a restart (see RopeLabDriver). Reached with `--scene 3`.
void BuildRopeLab();

}  // namespace content
