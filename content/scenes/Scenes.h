#pragma once

namespace hl {
class Engine;
}

namespace content {

// The scenes by build index: 0 splash, 1 mode menu, 2 gameplay, then developer scenes.
void RegisterScenes(hl::Engine& engine);

}  // namespace content
