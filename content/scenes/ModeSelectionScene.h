#pragma once

namespace content {

// Build index 1: the mode menu, slackline or zipline.
void BuildModeSelectionScene();

}  // namespace content
