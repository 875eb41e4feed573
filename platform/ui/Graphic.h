#pragma once

#include "platform/math/Color.h"
#include "platform/core/Component.h"

namespace hl {

// Something a UI object draws (an image or a text), filling its UiRect. One graphic per object.
class Graphic : public Component {
public:
    Color color = Color::kWhite;
    // Whether the graphic catches the pointer: a catching graphic receives presses for its object
    // (or the nearest ancestor with a pointer handler) and blocks what lies beneath it.
    bool raycastTarget = true;

    // The colour to draw: `color` times the tint a button lays on it.
    [[nodiscard]] Color DrawColor() const noexcept { return color * tint_; }
    [[nodiscard]] Color Tint() const noexcept { return tint_; }
    // Set by the button that targets this graphic; white means no tint.
    void SetTint(Color tint) noexcept { tint_ = tint; }

private:
    Color tint_ = Color::kWhite;
};

}  // namespace hl
