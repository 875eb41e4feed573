/*
 * Shows five settings as on/off buttons and flips them when pressed. The panel keeps no copy of a
 * setting: each handler stores the opposite of the current value, and Refresh then repaints every
 * button from the settings. Handlers differ in what comes between: some apply the settings to the
 * engine, one tells the gameplay scene, and the others only store.
 */
#include "shell/ui/AccessibilityPanel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "shell/flow/Accessibility.h"
#include "shell/flow/AccessibilityScene.h"

// Repaints on each appearance, so a setting changed while the panel was hidden shows correctly.
void AccessibilityPanel::OnEnable() { Refresh(); }

// Label, button and image are each optional; a missing one leaves the rest working. The caption
// holds no state text, since ": On" or ": Off" is appended here.
void AccessibilityPanel::Show(const Toggle& toggle, bool on) const {
    if (hl::Text* label = toggle.label) label->text = toggle.caption + (on ? ": On" : ": Off");
    if (const hl::Button* button = toggle.button) {
        if (hl::Image* image = button->GetImage()) image->color = on ? OnColor : OffColor;
    }
}

void AccessibilityPanel::Refresh() {
    Show(ReducedMotion, Accessibility::ReducedMotion());
    Show(SlowGame, Accessibility::SlowGame());
    Show(LargeText, Accessibility::LargeText());
    Show(HighContrast, Accessibility::HighContrastHints());
    Show(Captions, Accessibility::Captions());
}

// Hides the screen beneath before showing this one, and Close goes the other way round. No Refresh
// is needed here, because OnEnable does it.
void AccessibilityPanel::Open() {
    if (hl::GameObject* beneath = Beneath) hl::Ui::SetActive(beneath, false);
    hl::Ui::SetActive(&GetGameObject(), true);
}

void AccessibilityPanel::Close() {
    hl::Ui::SetActive(&GetGameObject(), false);
    if (hl::GameObject* beneath = Beneath) hl::Ui::SetActive(beneath, true);
}

void AccessibilityPanel::ReducedMotionBtn() {
    // Stored first, because ApplyToEngine is handed no value and has to work from the settings.
    Accessibility::Set(game_keys::ReducedMotion, !Accessibility::ReducedMotion());
    Accessibility::ApplyToEngine();
    Refresh();
}

void AccessibilityPanel::SlowGameBtn() {
    Accessibility::Set(game_keys::SlowGame, !Accessibility::SlowGame());
    // The call carries no value either, so the setting is stored before it. Without a scene the
    // choice is still kept.
    if (AccessibilityScene* speed = scene) speed->GameSpeedChanged();
    Refresh();
}

void AccessibilityPanel::LargeTextBtn() {
    Accessibility::Set(game_keys::LargeText, !Accessibility::LargeText());
    Accessibility::ApplyToEngine();
    Refresh();
}

void AccessibilityPanel::HighContrastBtn() {
    // Nothing is pushed from here; the new value is only stored.
    Accessibility::Set(game_keys::HighContrastHints, !Accessibility::HighContrastHints());
    Refresh();
}

void AccessibilityPanel::CaptionsBtn() {
    Accessibility::Set(game_keys::Captions, !Accessibility::Captions());
    Refresh();
}

const hl::Operation* AccessibilityPanel::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&AccessibilityPanel::Open>("Open"),
        hl::Op<&AccessibilityPanel::Close>("Close"),
        hl::Op<&AccessibilityPanel::ReducedMotionBtn>("ReducedMotionBtn"),
        hl::Op<&AccessibilityPanel::SlowGameBtn>("SlowGameBtn"),
        hl::Op<&AccessibilityPanel::LargeTextBtn>("LargeTextBtn"),
        hl::Op<&AccessibilityPanel::HighContrastBtn>("HighContrastBtn"),
        hl::Op<&AccessibilityPanel::CaptionsBtn>("CaptionsBtn"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
