/*
 * Builds the accessibility screen and the caption bar, both hidden at first, and wires them to the
 * components that run them. The panel component sits on the screen object and receives the clicks
 * of its toggles, its close button and the opening button on the settings card. Clicks are bound
 * by operation name, so those strings have to match names the panel knows. The two builders share
 * no state and can be called separately.
 */
#include "content/scenes/AccessibilityScreen.h"

#include <algorithm>
#include <array>
#include <limits>

#include "content/assets/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ui/AccessibilityPanel.h"
#include "shell/flow/AccessibilityScene.h"
#include "shell/ui/Captions.h"

namespace content {

namespace {
// --- layout, canvas units on the 1080 x 1920 reference ---
constexpr hl::Vec2 kCardSize{940.0f, 1300.0f};
constexpr hl::Vec2 kToggleSize{820.0f, 150.0f};
// Rows 0 to 4 land at -300, -490, -680, -870 and -1060, with 40 units between neighbouring
// buttons. A sixth row would be at -1250, only 50 above the bottom edge of the 1300 high card.
constexpr float kFirstToggleY = -300.0f;  // from the card's top
constexpr float kToggleSpacing = 190.0f;

// Makes one row's button and returns the record the panel keeps for it. The bare caption is stored
// apart from the button's text, which starts with ": Off" added, so the state can be rewritten
// without taking the text apart.
AccessibilityPanel::Toggle MakeToggle(const char* name, hl::Transform* card, int row, const char* caption, const char* operation,
                                      AccessibilityPanel* panel) {
    hl::Button* button = ui::MakeButton(name, card, {0.5f, 1.0f}, {0.0f, kFirstToggleY - kToggleSpacing * static_cast<float>(row)},
                                        std::string(caption) + ": Off", ui::kQuietButton, kToggleSize);
    button->onClick.Bind(panel, operation);
    AccessibilityPanel::Toggle toggle;
    toggle.button = button;
    toggle.label = button->GetGameObject().GetComponentInChildren<hl::Text>();
    toggle.caption = caption;
    return toggle;
}
}  // namespace

void BuildAccessibilityScreen(hl::Transform* canvasRoot, hl::GameObject* settingsScreen, hl::Transform* settingsCard,
                              AccessibilityScene* scene) {
    hl::GameObject* screen = ui::MakeScreen("AccessibilityScreen", canvasRoot, ui::kDim);
    auto* panel = screen->AddComponent<AccessibilityPanel>();
    panel->scene = scene;
    panel->Beneath = settingsScreen;
    panel->OnColor = ui::kGoodButton;
    panel->OffColor = ui::kQuietButton;
    hl::GameObject* card = ui::MakePanel("AccessibilityCard", &screen->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
    ui::AddEntry(card, 0.3f, 0.85f);
    hl::Transform* face = &card->GetTransform();
    ui::MakeLabel("AccessibilityTitle", face, {0.5f, 1.0f}, {0.0f, -60.0f}, {600.0f, 130.0f}, "Accessibility", 76, true);
    hl::Button* close = ui::MakeIconButton("AccessibilityBackButton", face, {1.0f, 1.0f}, {-45.0f, -45.0f}, "Close",
                                           ui::kButton, ui::kCornerButtonSize);
    close->onClick.Bind(panel, "Close");
    // The field, the caption and the operation name in each of these calls belong together. The
    // compiler does not check the name, so a mixed-up string would leave a button working another
    // setting's toggle.
    panel->ReducedMotion = MakeToggle("ReducedMotionButton", face, 0, "Reduced motion", "ReducedMotionBtn", panel);
    panel->SlowGame = MakeToggle("SlowGameButton", face, 1, "Slower game (0.75x)", "SlowGameBtn", panel);
    panel->LargeText = MakeToggle("LargeTextButton", face, 2, "Larger text", "LargeTextBtn", panel);
    panel->HighContrast = MakeToggle("HighContrastButton", face, 3, "High-contrast hints", "HighContrastBtn", panel);
    panel->Captions = MakeToggle("CaptionsButton", face, 4, "Captions", "CaptionsBtn", panel);
    // One size for the whole list: the one the longest caption fits at.
    const std::array toggles = {&panel->ReducedMotion, &panel->SlowGame, &panel->LargeText, &panel->HighContrast, &panel->Captions};
    // Starts above any real font size so the first label found replaces it: sizes 48, 40 and 44
    // end at 40. With no labels at all the value stays at the maximum, but then the second loop
    // has nothing to write it to.
    int listSize = std::numeric_limits<int>::max();
    for (const AccessibilityPanel::Toggle* toggle : toggles) {
        if (const hl::Text* label = toggle->label) listSize = std::min(listSize, label->fontSize);
    }
    for (const AccessibilityPanel::Toggle* toggle : toggles) {
        if (hl::Text* label = toggle->label) label->fontSize = listSize;
    }
    screen->SetActive(false);

    // The opening button goes on the settings card and not on the screen built above, because a
    // child of that screen would be hidden along with it.
    hl::Button* open = ui::MakeButton("AccessibilityButton", settingsCard, {0.5f, 0.5f}, {0.0f, -460.0f}, "Accessibility",
                                      ui::kQuietButton, {560.0f, 140.0f});
    open->onClick.Bind(panel, "Open");
}

void BuildCaptions(hl::Transform* canvasRoot) {
    // Above the drag hint, in the run's bottom row's left part.
    hl::GameObject* bar = ui::MakePanel("CaptionBar", canvasRoot, {0.0f, 0.0f}, ui::hud::kCaptionCorner, ui::hud::kCaptionSize,
                                        hl::Color{0.0f, 0.0f, 0.0f, 0.8f}, "Pill");
    bar->GetComponent<hl::Image>()->raycastTarget = false;  // words over the play field catch no finger
    // The text box is centred and smaller than the bar, which leaves a margin of 30 units at each
    // side and 5 above and below.
    hl::Text* text = ui::MakeLabel("CaptionText", &bar->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                   ui::hud::kCaptionSize - hl::Vec2(60.0f, 10.0f), "", 40, true);
    bar->SetActive(false);
    // Captions gets an object of its own, so hiding the bar does not deactivate the component that
    // has to show it again.
    auto* captions = hl::GameObject::Create("Captions")->AddComponent<Captions>();
    captions->CaptionBar = bar;
    captions->CaptionText = text;
}

}  // namespace content
