#include "content/scenes/ModeSelectionScene.h"

#include "content/assets/UiKit.h"
#include "platform/ui/Button.h"
#include "shell/flow/AccessibilityScene.h"
#include "shell/flow/FrameCap.h"
#include "shell/ui/ModeSelection.h"

namespace content {

namespace {
constexpr int kSlacklineMode = 1;
constexpr int kZiplineMode = 2;
}  // namespace

void BuildModeSelectionScene() {
    auto* modes = hl::GameObject::Create("ModeSelection")->AddComponent<ModeSelection>();
    hl::GameObject::Create("FrameCap")->AddComponent<FrameCap>();  // a menu all along
    hl::GameObject::Create("Accessibility")->AddComponent<AccessibilityScene>();

    hl::GameObject* canvas = ui::MakeCanvas("ModeCanvas");
    hl::Transform* root = &canvas->GetTransform();
    ui::MakeScreen("Backdrop", root, ui::kBackdrop);
    ui::MakeLabel("Title", root, {0.5f, 0.8f}, {0.0f, 0.0f}, {900.0f, 200.0f}, "Choose your line", 96, true, true);

    hl::Button* slackline = ui::MakeButton("SlackLineButton", root, {0.5f, 0.55f}, {0.0f, 0.0f}, "Slackline");
    slackline->onClick.Bind(modes, "NextScene", kSlacklineMode);
    slackline->onClick.Bind(modes, "MoveToNext");
    hl::Button* zipline = ui::MakeButton("ZiplineButton", root, {0.5f, 0.4f}, {0.0f, 0.0f}, "Zipline");
    zipline->onClick.Bind(modes, "NextScene", kZiplineMode);
    zipline->onClick.Bind(modes, "MoveToNext");

    // Over everything while the gameplay scene is about to load; it also blocks further presses.
    hl::GameObject* loading = ui::MakeScreen("LoadingObj", root, ui::kBackdrop);
    ui::MakeLabel("LoadingText", &loading->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 180.0f},
                  "Loading...", 64);
    modes->LoadingObj = loading;
}

}  // namespace content
