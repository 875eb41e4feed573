#pragma once

namespace content {

// Build index 0: the terms consent and start-up routing, the analytics start and the sound manager
// that every later scene uses.
void BuildSplashScene();

}  // namespace content
