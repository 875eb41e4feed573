#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class CanvasGroup;

// Eases a screen or panel in each time it is shown: it fades from clear and grows from
// `startScale` to its full size over `duration` seconds of real time (so a paused game still
// animates its menus). It needs a CanvasGroup on its object and adds one when there is none.
class ScreenTransition final : public Component {
public:
    float duration = 0.25f;   // seconds, real time
    float startScale = 0.92f; // fraction of the full size at the start
    bool fade = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // 0 at the showing .. 1 once settled.
    [[nodiscard]] float Progress() const noexcept { return progress_; }

    // Reduced motion (an accessibility setting): every transition fades without growing, over a
    // softer, longer ease (kCalmStretch times its duration).
    static constexpr float kCalmStretch = 1.5f;
    static void SetReducedMotion(bool reduced) noexcept { reducedMotion_ = reduced; }
    [[nodiscard]] static bool ReducedMotion() noexcept { return reducedMotion_; }

private:
    void Apply() noexcept;

    Ref<CanvasGroup> group_;
    float progress_ = 1.0f;
    static inline bool reducedMotion_ = false;
};

}  // namespace hl
