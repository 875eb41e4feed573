#pragma once

#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"

namespace hl {
class Button;
class Text;
}  // namespace hl

class AccessibilityScene;

// The accessibility screen, opened from the settings: one wide button per setting, reading
// "Reduced motion: On" and so on, in the on or the off colour. A press switches the setting in the
// store and puts it in force at once.
class AccessibilityPanel : public hl::Component {
public:
    struct Toggle {
        hl::Ref<hl::Button> button;
        hl::Ref<hl::Text> label;
        std::string caption;  // "Reduced motion"
    };

    Toggle ReducedMotion;
    Toggle SlowGame;
    Toggle LargeText;
    Toggle HighContrast;
    Toggle Captions;
    hl::Color OnColor{0.10f, 0.50f, 0.22f, 1.0f};
    hl::Color OffColor{0.20f, 0.36f, 0.62f, 1.0f};
    hl::Ref<AccessibilityScene> scene;  // the gameplay scene's speed follows the slower game
    hl::Ref<hl::GameObject> Beneath;    // the screen it opens from, hidden while it is open

    void OnEnable() override;

    // --- buttons ---
    void Open();
    void Close();
    void ReducedMotionBtn();
    void SlowGameBtn();
    void LargeTextBtn();
    void HighContrastBtn();
    void CaptionsBtn();

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    void Refresh();
    void Show(const Toggle& toggle, bool on) const;
};
