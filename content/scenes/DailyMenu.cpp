#include "content/scenes/DailyMenu.h"

#include "content/assets/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/flow/DailyCourse.h"
#include "shell/flow/GameController.h"
#include "shell/ui/DailyLabel.h"
#include "shell/ui/GhostToggle.h"

namespace content {

namespace {
// Canvas units on the 1080 x 1920 reference, by the Play button's anchor. Play is 600 wide at the
// centre: the daily button stands in the margin to its right, clear of it and of the screen's edge.
constexpr hl::Vec2 kAnchor = ui::kPlayAnchor;
constexpr hl::Vec2 kButtonAt{420.0f, 10.0f};
constexpr hl::Vec2 kButtonSize{170.0f, 170.0f};  // smaller than Play, which stays the menu's main button
constexpr hl::Vec2 kCaptionAt{420.0f, -112.0f};
constexpr hl::Vec2 kRecordsAt{0.0f, 150.0f};  // above Play: below it stands the character
// Under the settings card (900 x 1100, its lower edge 550 below the screen's middle), on the panel
// that holds it, so it closes with the card; the card itself is full.
constexpr hl::Vec2 kGhostToggleAt{0.0f, -650.0f};
constexpr hl::Vec2 kGhostToggleSize{560.0f, 120.0f};
}  // namespace

DailyCourse* BuildDailyMenu(hl::Transform* mainMenu, GameController* controller) {
    auto* daily = hl::GameObject::Create("DailyCourse", mainMenu)->AddComponent<DailyCourse>();
    daily->controller = controller;
    hl::Button* button = ui::MakeIconButton("DailyButton", mainMenu, kAnchor, kButtonAt, "Star", ui::kQuietButton,
                                            kButtonSize);
    button->onClick.Bind(daily, "StartDaily");
    ui::MakeLabel("DailyCaption", mainMenu, kAnchor, kCaptionAt, {220.0f, 56.0f}, "Daily", 40, true, true);
    hl::Text* records =
        ui::MakeLabel("DailyLabel", mainMenu, kAnchor, kRecordsAt, {1000.0f, 56.0f}, "", 36, true, true);
    records->GetGameObject().AddComponent<DailyLabel>();
    return daily;
}

void BindDailyAgain() {
    DailyCourse* daily = nullptr;
    for (const auto& object : hl::Engine::Current().Objects()) {
        if (daily == nullptr) daily = object->GetComponent<DailyCourse>();
    }
    if (daily == nullptr) return;
    for (const auto& object : hl::Engine::Current().Objects()) {
        if (object->name != "RestartButton" && object->name != "PauseRestartButton") continue;
        if (auto* button = object->GetComponent<hl::Button>()) button->onClick.Bind(daily, "PlayAgain");
    }
}

void BuildGhostToggle(hl::Transform* settingsCard) {
    hl::Transform* panel = settingsCard->Parent() != nullptr ? settingsCard->Parent() : settingsCard;
    hl::Button* button = ui::MakeButton("GhostButton", panel, {0.5f, 0.5f}, kGhostToggleAt, "Daily ghost: on",
                                        ui::kQuietButton, kGhostToggleSize);
    auto* toggle = button->GetGameObject().AddComponent<GhostToggle>();
    button->onClick.Bind(toggle, "Toggle");
}

}  // namespace content
