#include "content/scenes/ModeSelectionScene.h"

#include "content/assets/UiKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/flow/AccessibilityScene.h"
#include "shell/flow/FrameCap.h"
#include "shell/ui/ModeSelection.h"

namespace content {

namespace {
constexpr int kSlacklineMode = 1;
constexpr int kZiplineMode = 2;

// --- layout, canvas units on the 1080 x 1920 reference ---
constexpr hl::Vec2 kCardSize{900.0f, 360.0f};
constexpr hl::Vec2 kCardShadow{10.0f, -14.0f};  // the card stands a little off the backdrop
constexpr hl::Vec2 kSlacklineCardAt{0.5f, 0.58f};
constexpr hl::Vec2 kZiplineCardAt{0.5f, 0.31f};
constexpr hl::Color kGlow{0.78f, 0.42f, 0.16f, 0.45f};
constexpr hl::Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};

// A mode's card: a raised panel with its shadow, the mode's button and a line on what it asks of
// the player. The card is the shadow's child, so the two stay together.
hl::Button* ModeCard(const std::string& mode, hl::Transform* root, hl::Vec2 anchor, const std::string& buttonName,
                     const std::string& line) {
    hl::GameObject* shadow = ui::MakeIcon(mode + "CardShadow", root, anchor, kCardShadow, kCardSize, "Panel", kShadow);
    hl::GameObject* card = ui::MakeIcon(mode + "Card", &shadow->GetTransform(), {0.5f, 0.5f}, -kCardShadow, kCardSize, "Panel",
                                        ui::kPanel);
    hl::Transform* face = &card->GetTransform();
    hl::Button* button = ui::MakeButton(buttonName, face, {0.5f, 1.0f}, {0.0f, -45.0f}, mode, ui::kButton, {600.0f, 160.0f});
    ui::MakeLabel(mode + "Line", face, {0.5f, 0.0f}, {0.0f, 40.0f}, {820.0f, 80.0f}, line, 44, false);
    return button;
}
}  // namespace

void BuildModeSelectionScene() {
    auto* modes = hl::GameObject::Create("ModeSelection")->AddComponent<ModeSelection>();
    hl::GameObject::Create("FrameCap")->AddComponent<FrameCap>();  // a menu all along
    hl::GameObject::Create("Accessibility")->AddComponent<AccessibilityScene>();

    hl::GameObject* canvas = ui::MakeCanvas("ModeCanvas");
    hl::Transform* root = &canvas->GetTransform();
    // Night blue above, warming toward the bottom, as the valley at dusk.
    ui::MakeScreen("Backdrop", root, ui::kBackdrop);
    hl::GameObject* glow = ui::MakeScreen("Glow", root, kGlow);
    glow->GetComponent<hl::Image>()->sprite = "Gradient";
    ui::MakeIcon("Logo", root, {0.5f, 0.88f}, {0.0f, 0.0f}, {200.0f, 200.0f}, "Logo");
    ui::MakeLabel("Title", root, {0.5f, 0.75f}, {0.0f, 0.0f}, {900.0f, 150.0f}, "Choose your line", 96, true, true);

    hl::Button* slackline = ModeCard("Slackline", root, kSlacklineCardAt, "SlackLineButton", "Walk the rope, keep your balance");
    slackline->onClick.Bind(modes, "NextScene", kSlacklineMode);
    slackline->onClick.Bind(modes, "MoveToNext");
    hl::Button* zipline = ModeCard("Zipline", root, kZiplineCardAt, "ZiplineButton", "Ride the lines, lean past the hurdles");
    zipline->onClick.Bind(modes, "NextScene", kZiplineMode);
    zipline->onClick.Bind(modes, "MoveToNext");

    // Over everything while the gameplay scene is about to load; it also blocks further presses.
    hl::GameObject* loading = ui::MakeScreen("LoadingObj", root, ui::kBackdrop);
    ui::MakeLabel("LoadingText", &loading->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 180.0f},
                  "Loading...", 64);
    modes->LoadingObj = loading;
}

}  // namespace content
