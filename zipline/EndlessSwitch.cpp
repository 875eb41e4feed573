#include "zipline/EndlessSwitch.h"

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "shell/flow/GameController.h"
#include "zipline/ZipLine_miniGame.h"

void EndlessSwitch::OnEnable() {
    ShowLabel();
}

void EndlessSwitch::Update() {
    if (!hl::Application::IsDevelopmentBuild() || !hl::Input::GetKeyDown(hl::Key::E)) return;
    ZipLine_miniGame* game = controller;
    const GameController* shell = GameController::instance;
    // Only before a run: a run laid out for one variant cannot change to the other half way.
    const bool onMenu = shell != nullptr && shell->MainMenuScreen && shell->MainMenuScreen->ActiveSelf();
    if (game == nullptr || !onMenu) return;
    game->IsEndLess = !game->IsEndLess;
    hl::Debug::Log(game->IsEndLess ? "Zipline: endless lines" : "Zipline: the course with its finish");
    ShowLabel();
}

void EndlessSwitch::ShowLabel() const {
    const ZipLine_miniGame* game = controller;
    if (label) hl::Ui::SetActive(label, game != nullptr && game->IsEndLess);
}
