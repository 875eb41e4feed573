#include "content/Scenes.h"

#include "platform/Engine.h"

namespace content {

namespace {
// Each scene is a function that builds its objects; the shell and the mini-games fill them in.
void BuildSplash() { hl::GameObject::Create("Splash"); }
void BuildModeSelection() { hl::GameObject::Create("ModeSelection"); }
void BuildGamePlay() { hl::GameObject::Create("GamePlay"); }
}  // namespace

void RegisterScenes(hl::Engine& engine) {
    engine.RegisterScene(0, "Splash", BuildSplash);
    engine.RegisterScene(1, "ModeSelection", BuildModeSelection);
    engine.RegisterScene(2, "GamePlay", BuildGamePlay);
}

}  // namespace content
