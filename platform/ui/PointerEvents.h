#pragma once

#include "platform/math/Math.h"

namespace hl {

// What a UI pointer handler hears about one press or release.
struct PointerEventData {
    int pointerId = -1;          // the mouse is -1 (Input::kMouse), fingers their ids
    Vec2 position{0.0f};         // screen pixels, origin bottom left, where it happened
    Vec2 pressPosition{0.0f};    // where the pointer went down
};

// Pointer handlers: interfaces a component implements to hear the UI system. The system sends a
// press to the topmost element under the pointer and then up the hierarchy to the first object with
// a component implementing any of them; the release goes to that same object wherever the pointer
// is then, and a click follows when the release lands on that object again. Only enabled
// components on active objects are called.
class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& event) = 0;

protected:
    ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& event) = 0;

protected:
    ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& event) = 0;

protected:
    ~IPointerClickHandler() = default;
};

}  // namespace hl
