#include "content/Scenes.h"

#include "content/CharacterLabScene.h"
#include "content/DeveloperTools.h"
#include "content/GamePlayScene.h"
#include "content/ModeSelectionScene.h"
#include "content/RopeLabScene.h"
#include "content/SplashScene.h"
#include "platform/core/Engine.h"

namespace content {

void RegisterScenes(hl::Engine& engine) {
    engine.RegisterScene(0, "Splash", BuildSplashScene);
    engine.RegisterScene(1, "ModeSelection", BuildModeSelectionScene);
    engine.RegisterScene(2, "GamePlay", BuildGamePlayScene);
    engine.RegisterScene(3, "RopeLab", BuildRopeLab);
    engine.RegisterScene(4, "CharacterLab", BuildCharacterLab);
    engine.RegisterScene(5, "ToolsLab", BuildToolsLab);
}

}  // namespace content
