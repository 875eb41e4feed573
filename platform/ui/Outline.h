#pragma once

#include "platform/math/Color.h"
#include "platform/core/Component.h"

namespace hl {

// Draws the text on the same object over a dark rim, so it stays legible over a bright sky or a
// busy scene. With `shadowOnly` the rim becomes a drop shadow offset down and to the right.
class Outline final : public Component {
public:
    Color effectColor{0.04f, 0.06f, 0.12f, 0.9f};
    float effectDistance = 4.0f;  // canvas units; the front-end keeps it at least one pixel
    bool shadowOnly = false;
};

}  // namespace hl
