#pragma once

namespace hl {
class GameObject;
}

namespace content {

// The developer tools a scene carries in development builds: the frame-time overlay in the top
// right corner, the time-scale presets on their keys, F2 and F3 to end the run (complete, fail)
// and the depth-of-field focus slider (the main
// camera gets a depth-of-field effect, off until a developer turns it on). Returns the tools'
// object, or nullptr in a release build, where nothing is added.
hl::GameObject* BuildDeveloperTools();

// Build index 4: a bench for the developer tools: the frames-per-second label, the timing test,
// the key logger and a cube carried by the mover, with the depth-of-field effect on.
void BuildToolsLab();

}  // namespace content
