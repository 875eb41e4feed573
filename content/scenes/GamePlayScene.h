#pragma once

namespace content {

// Build index 2: the game controller with its screens and the two levels (0 slackline, 1 zipline).
void BuildGamePlayScene();

}  // namespace content
