#pragma once

namespace hl {
class Engine;
}

namespace app {

// What every run of an engine starts with, whatever else it installs: the input state cleared and
// its frame start added (Input::Install), the scene look back at its defaults (fog and sky belong to
// a run, not to the process), and the preference flush at the end of each frame and at shutdown.
// Call it right after making the engine, before any other system: the session does, and tests and
// benchmarks get the same through this one call.
void InstallBaseSystems(hl::Engine& engine);

// The engine systems the game's scenes run on, in their frame order: audio, physics, animation, the
// UI with its keyboard focus, and the screen fader. Call it after InstallBaseSystems and before the
// scenes are registered; the session does, and tests that build the real scenes do the same.
void InstallGameSystems(hl::Engine& engine);

}  // namespace app
