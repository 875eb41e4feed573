#pragma once

namespace hl {

class Engine;

// Saves the preference store at the fixed points of a run: last in every frame of `engine`, after
// the other systems' end of frame, and once more when the engine shuts down, after its objects'
// OnDisable and OnDestroy (which may still set preferences). A store with nothing changed writes
// nothing (PlayerPrefs::FlushIfDirty).
class PreferenceFlush {
public:
    PreferenceFlush() = delete;

    // Adds the flush to `engine`; calling it again for the same engine does nothing.
    static void Install(Engine& engine);
};

}  // namespace hl
