#pragma once

#include "platform/core/Component.h"

namespace hl {

// Fades a UI object and everything below it: each graphic draws with its alpha times the alpha of
// every group above it. Pointer routing is unaffected.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;  // 0 transparent .. 1 opaque
};

}  // namespace hl
