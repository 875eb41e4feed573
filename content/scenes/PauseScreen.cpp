/*
 * Assembles the pause objects and joins them through one RunPause, which receives the button
 * presses and holds the run's screen and the panel. The pause button is a child of the run's
 * screen, so it is shown and hidden with it. The finished panel is handed over last, already
 * inactive.
 */
#include "content/scenes/PauseScreen.h"

#include "content/assets/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "shell/flow/FrameCap.h"
#include "shell/flow/RunPause.h"

namespace content {

namespace {
// --- layout, canvas units on the 1080 x 1920 reference ---
constexpr hl::Vec2 kCardSize{820.0f, 860.0f};
constexpr float kSideButtonsY = -560.0f;  // from the card's top
// Restart sits at plus this and Home at minus this, evenly about the card's middle.
constexpr float kSideButtonsX = 180.0f;
}  // namespace

RunPause* BuildPause(hl::GameObject* gamePlayScreen, hl::Transform* canvasRoot) {
    auto* pause = hl::GameObject::Create("RunPause")->AddComponent<RunPause>();
    pause->GamePlayScreen = gamePlayScreen;
    // Menus and the pause run at a capped frame rate, a run at the display's.
    auto* cap = pause->GetGameObject().AddComponent<FrameCap>();
    cap->GamePlayScreen = gamePlayScreen;
    cap->Pause = pause;

    // The run's own pause button, top left, clear of the coins and the settings corner of the menu.
    hl::Button* button = ui::MakeIconButton("PauseButton", &gamePlayScreen->GetTransform(), {0.0f, 1.0f}, {110.0f, -110.0f},
                                            "Pause", ui::kQuietButton, ui::kCornerButtonSize);
    // The handler is named by a string, so renaming a RunPause method means changing its binding
    // here too.
    button->onClick.Bind(pause, "Pause");

    // Parented to the canvas root, not the run's screen, so hiding that screen does not hide the
    // panel.
    hl::GameObject* panel = ui::MakeScreen("PausePanel", canvasRoot, ui::kDim);
    hl::GameObject* card = ui::MakePanel("PauseCard", &panel->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
    ui::AddEntry(card, 0.25f, 0.9f);
    hl::Transform* face = &card->GetTransform();
    ui::MakeLabel("PauseTitle", face, {0.5f, 1.0f}, {0.0f, -130.0f}, {700.0f, 140.0f}, "Paused", 96, true);
    hl::Button* resume = ui::MakeButton("ResumeButton", face, {0.5f, 1.0f}, {0.0f, -330.0f}, "Resume", ui::kButton,
                                        {600.0f, 180.0f}, "Play");
    resume->onClick.Bind(pause, "Resume");
    hl::Button* restart = ui::MakeIconButton("PauseRestartButton", face, {0.5f, 1.0f}, {kSideButtonsX, kSideButtonsY},
                                             "Restart", ui::kQuietButton);
    restart->onClick.Bind(pause, "RestartRun");
    // The label is anchored like its button but 190 lower: -560 - 190 = -750 from the top of a
    // card 860 high.
    ui::MakeLabel("PauseRestartLabel", face, {0.5f, 1.0f}, {kSideButtonsX, kSideButtonsY - 190.0f}, {300.0f, 70.0f},
                  "Restart", 46, true);
    hl::Button* home = ui::MakeIconButton("PauseHomeButton", face, {0.5f, 1.0f}, {-kSideButtonsX, kSideButtonsY}, "Home",
                                          ui::kQuietButton);
    home->onClick.Bind(pause, "GoHome");
    ui::MakeLabel("PauseHomeLabel", face, {0.5f, 1.0f}, {-kSideButtonsX, kSideButtonsY - 190.0f}, {300.0f, 70.0f}, "Home", 46,
                  true);
    // Starts hidden, so the scene opens on the run's screen without the pause card over it.
    panel->SetActive(false);
    pause->PausePanel = panel;
    return pause;
}

}  // namespace content
