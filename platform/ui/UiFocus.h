#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/math/Rect.h"
#include "platform/ui/UiSystem.h"

namespace hl {

class Button;

// Playing without a pointer: one button of the screen has the focus, the arrow keys (a pad's
// D-pad) and Tab move it, and Return (a pad's A) presses it as a click would.
//
// The buttons that can take the focus are those a press could reach: active and interactable,
// with the press at their centre going to the button itself (a dimmed screen over a menu keeps
// the menu's buttons out). The arrows move to the nearest such button that way; Tab and Shift+Tab
// go through them in reading order (top to bottom, then left to right).
//
// The focus is seen only while the player uses keys: the first arrow, Tab or Return shows it on
// the screen's main button (the largest; the first in reading order among equals) rather than
// pressing anything, and a pointer press hides it again. While it is seen and its button goes
// away (another screen came), the focus moves to the new screen's main button. A game that leans
// with the left and right arrows while they mean nothing to the menus (a run's touch field) calls
// LeaveHorizontalArrows each frame; the up and down arrows and Tab still move the focus then.
//
// Traces {"ev":"focus","obj":NAME} each time the seen focus moves to a button.
class UiFocus final : public EngineSystem {
public:
    [[nodiscard]] static UiFocus& Instance() noexcept;
    // Adds the system to `engine` after the UI system, with no focus.
    static void Install(Engine& engine);
    static void Uninstall(Engine& engine) noexcept;

    // The focused button's object while the focus is seen, else nullptr.
    [[nodiscard]] GameObject* Shown() const noexcept;
    [[nodiscard]] bool Visible() const noexcept { return visible_; }
    // This frame and the next, the left and right arrows belong to the game.
    void LeaveHorizontalArrows() noexcept;

    void OnFrameStart() override;

private:
    struct Candidate {
        Button* button;
        Rect rect;
    };
    UiFocus() = default;
    void Collect();
    void Show(GameObject* object);
    [[nodiscard]] const Candidate* Current() const noexcept;
    [[nodiscard]] GameObject* MainButton() const noexcept;
    [[nodiscard]] GameObject* Towards(Vec2 direction) const noexcept;
    [[nodiscard]] GameObject* InReadingOrder(int step) const;

    std::vector<Candidate> candidates_;
    std::vector<UiElement> elements_;
    Ref<GameObject> focused_;
    bool visible_ = false;
    std::uint64_t horizontalLeftUntil_ = 0;  // frame count up to which the game has the arrows
};

}  // namespace hl
