/*
 * Fills the engine's scene table, pairing each build index and name with a builder that is passed
 * as a function, not called here.
 */
#include "content/scenes/Scenes.h"

#include "content/labs/CharacterLabScene.h"
#include "content/scenes/DeveloperTools.h"
#include "content/scenes/GamePlayScene.h"
#include "content/scenes/ModeSelectionScene.h"
#include "content/labs/RopeLabScene.h"
#include "content/scenes/SplashScene.h"
#include "platform/core/Engine.h"

namespace content {

void RegisterScenes(hl::Engine& engine) {
    // The builders' headers state these indices too (1 mode menu, 2 gameplay), so keep both in
    // step.
    engine.RegisterScene(0, "Splash", BuildSplashScene);
    engine.RegisterScene(1, "ModeSelection", BuildModeSelectionScene);
    engine.RegisterScene(2, "GamePlay", BuildGamePlayScene);
    engine.RegisterScene(3, "RopeLab", BuildRopeLab);
    engine.RegisterScene(4, "CharacterLab", BuildCharacterLab);
    engine.RegisterScene(5, "ToolsLab", BuildToolsLab);
}

}  // namespace content
