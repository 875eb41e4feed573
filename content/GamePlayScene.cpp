#include "content/GamePlayScene.h"

#include "content/RopeRig.h"
#include "content/UiKit.h"
#include "content/World.h"
#include "platform/ui/Button.h"
#include "platform/math/Curve.h"
#include "platform/ui/Text.h"
#include "shell/ABDependent.h"
#include "shell/GameController.h"
#include "shell/LevelProperties.h"

namespace content {

namespace {

// The counters' curves: the count eases in and out over its second; the score text pops to 1.3x
// half way and settles back.
hl::Curve ScoreCountCurve() {
    return hl::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}
hl::Curve ScorePopCurve() {
    return hl::Curve{{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.3f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}

// Restart and home, as the complete and fail screens both offer them.
void AddEndButtons(hl::Transform* screen, GameController* controller) {
    hl::Button* restart = ui::MakeButton("RestartButton", screen, {0.5f, 0.3f}, {0.0f, 0.0f}, "Play again");
    restart->onClick.Bind(controller, "Restart");
    hl::Button* home =
        ui::MakeButton("HomeButton", screen, {0.5f, 0.2f}, {0.0f, 0.0f}, "Home", ui::kQuietButton);
    home->onClick.Bind(controller, "RestartGame");
    // The home button leads to the mode menu, which a remote scenario skips.
    home->GetGameObject().AddComponent<ABDependent>();
}

LevelProperties* BuildLevel(const char* name) {
    return hl::GameObject::Create(name)->AddComponent<LevelProperties>();
}

}  // namespace

void BuildGamePlayScene() {
    // The scenery, the slackline rope and the camera rig; the default camera only stands in when
    // the rig brought none.
    BuildGameplayWorld();
    BuildSlacklineRope();
    BuildCameraRig();
    BuildDefaultCamera();

    auto* controller = hl::GameObject::Create("GameController")->AddComponent<GameController>();
    controller->CurveForScore = ScoreCountCurve();
    controller->PopBehavior = ScorePopCurve();

    hl::GameObject* canvas = ui::MakeCanvas("GameCanvas");
    hl::Transform* root = &canvas->GetTransform();

    // Main menu: the level idles behind it.
    hl::GameObject* mainMenu = ui::MakeScreen("MainMenuScreen", root);
    ui::MakeLabel("Title", &mainMenu->GetTransform(), {0.5f, 0.8f}, {0.0f, 0.0f}, {900.0f, 200.0f},
                  "HIGHLINE", 140, true);
    hl::Button* play =
        ui::MakeButton("PlayButton", &mainMenu->GetTransform(), {0.5f, 0.3f}, {0.0f, 0.0f}, "Play");
    play->onClick.Bind(controller, "StartGame");
    hl::Button* settings = ui::MakeButton("SettingsButton", &mainMenu->GetTransform(), {1.0f, 1.0f},
                                          {-40.0f, -40.0f}, "Settings", ui::kQuietButton, {300.0f, 110.0f});
    settings->onClick.Bind(controller, "SettingsBtn", true);

    // In the run: the play area stays free for the finger.
    hl::GameObject* gamePlay = ui::MakeScreen("GamePlayScreen", root);
    gamePlay->GetComponent<hl::Graphic>()->raycastTarget = false;

    hl::GameObject* complete = ui::MakeScreen("LevelCompleteScreen", root, ui::kBackdrop);
    ui::MakeLabel("CompleteText", &complete->GetTransform(), {0.5f, 0.7f}, {0.0f, 0.0f}, {900.0f, 220.0f},
                  "Level complete!", 100, true);
    AddEndButtons(&complete->GetTransform(), controller);

    hl::GameObject* fail = ui::MakeScreen("LevelFailScreen", root, ui::kBackdrop);
    ui::MakeLabel("FailText", &fail->GetTransform(), {0.5f, 0.75f}, {0.0f, 0.0f}, {900.0f, 220.0f},
                  "Level failed", 100, true);
    hl::GameObject* scorePanel =
        ui::MakePanel("ScorePanle", &fail->GetTransform(), {0.5f, 0.55f}, {0.0f, 0.0f}, {700.0f, 260.0f});
    ui::MakeLabel("ScoreTitle", &scorePanel->GetTransform(), {0.5f, 0.75f}, {0.0f, 0.0f}, {700.0f, 100.0f},
                  "Score", 56);
    ui::MakeLabel("ScoreText", &scorePanel->GetTransform(), {0.5f, 0.35f}, {0.0f, 0.0f}, {700.0f, 140.0f},
                  "0", 96, true);
    AddEndButtons(&fail->GetTransform(), controller);

    hl::GameObject* settingsScreen = ui::MakeScreen("SettingsScreen", root, ui::kBackdrop);
    ui::MakeLabel("SettingsTitle", &settingsScreen->GetTransform(), {0.5f, 0.8f}, {0.0f, 0.0f},
                  {900.0f, 200.0f}, "Settings", 100, true);
    hl::Button* back = ui::MakeButton("SettingsBackButton", &settingsScreen->GetTransform(), {0.5f, 0.2f},
                                      {0.0f, 0.0f}, "Back", ui::kQuietButton);
    back->onClick.Bind(controller, "SettingsBtn", false);

    controller->MainMenuScreen = mainMenu;
    controller->GamePlayScreen = gamePlay;
    controller->LevelCompleteScreen = complete;
    controller->LevelFailScreen = fail;
    controller->SettingsScreen = settingsScreen;
    controller->ScorePanle = scorePanel;

    // Index 0 the slackline level, index 1 the zipline level; their tasks come with the mini-games.
    controller->levels = {BuildLevel("SlacklineLevel"), BuildLevel("ZiplineLevel")};
}

}  // namespace content
