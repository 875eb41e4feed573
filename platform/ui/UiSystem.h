#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/core/Object.h"
#include "platform/math/Rect.h"
#include "platform/ui/UiRect.h"

namespace hl {

class Canvas;
class GameObject;

// One active UI object of an enabled root canvas, as drawn this frame.
struct UiElement {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;   // the root canvas it draws in
    Rect screenRect;            // pixels, origin bottom left
    Vec2 pixelsPerUnit{1.0f};   // canvas scale times the objects' local scales: font sizes use .y
};

// The UI's engine service: routes the frame's pointer events to UI objects, answers scripts'
// `click NAME`, and starts each frame's GUI pass with an empty label list.
//
// Installing: UiSystem::Install(engine) once after creating an engine (the session does it at start,
// tests after making theirs). It adds the one instance to the engine's systems (OnFrameStart runs
// after the frame's input, Input::BeginFrame) and sets Input's named-point locator.
//
// Pointer routing, per pointer event of the frame in the order they happened:
//   press:   the topmost element under the point that catches the pointer (an enabled Graphic with
//            raycastTarget, or an enabled pointer handler component) is hit; the press goes to the
//            first object from there up to its canvas that has a handler (IPointerDownHandler,
//            IPointerUpHandler or IPointerClickHandler) and every enabled down handler on it hears
//            OnPointerDown. A hit with no handler above it swallows the press.
//   release: every enabled up handler of the object that got that pointer's press hears OnPointerUp,
//            wherever the pointer now is; when the release lands on that same object (hit and
//            bubbled the same way, checked before OnPointerUp runs) its click handlers then hear
//            OnPointerClick.
// Topmost means drawn last: root canvases by sortOrder (ties by creation), then hierarchy order.
class UiSystem final : public EngineSystem {
public:
    [[nodiscard]] static UiSystem& Instance() noexcept;
    // Adds the system to `engine` with no presses in flight, sets the locator and clears the GUI labels.
    static void Install(Engine& engine);
    static void Uninstall(Engine& engine) noexcept;

    // Every active object of every enabled root canvas, in drawing order (first drawn first).
    void CollectElements(std::vector<UiElement>& out);
    // The topmost element under a screen point that catches the pointer, or nullptr.
    [[nodiscard]] GameObject* Raycast(Vec2 screenPoint);
    // The object a press at the point would go to (the hit or its nearest ancestor with a pointer
    // handler), or nullptr.
    [[nodiscard]] GameObject* PressTarget(Vec2 screenPoint);
    // The centre of the active UI object called `name`, the topmost one when several are; scripts'
    // `click NAME` goes through this (Input::LocateNamed).
    [[nodiscard]] std::optional<Vec2> Locate(std::string_view name);

    // Number of pointers holding a UI object now.
    [[nodiscard]] std::size_t PressCount() const noexcept { return presses_.size(); }

    void OnFrameStart() override;
    void OnBeforeGui() override;

private:
    struct Hit {
        GameObject* object = nullptr;
        Canvas* canvas = nullptr;
    };
    struct Press {
        int pointerId;
        Ref<GameObject> target;
        Vec2 pressPosition;
    };

    UiSystem();
    [[nodiscard]] Hit HitTest(Vec2 screenPoint);
    void PointerDown(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    void Visit(const Transform& transform, const detail::UiFrame& frame, Canvas* canvas, std::vector<UiElement>& out);

    std::vector<Press> presses_;
    std::vector<UiElement> elements_;  // scratch for hit tests and look-ups
    std::vector<Canvas*> roots_;       // scratch: root canvases in drawing order
};

}  // namespace hl
