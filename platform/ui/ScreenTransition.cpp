/*
 * Each enable restarts the progress, Update advances it in unscaled time, and Apply turns it into
 * a scale and a group alpha. OnEnable applies the starting look at once instead of waiting for the
 * first Update.
 */
#include "platform/ui/ScreenTransition.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/ui/CanvasGroup.h"

namespace hl {

namespace {
// Ease-out cubic: quick at first, settling softly.
constexpr float EaseOut(float t) noexcept {
    const float u = 1.0f - t;
    // Halfway through, t 0.5 gives 1 - 0.125 = 0.875.
    return 1.0f - u * u * u;
}
}  // namespace

void ScreenTransition::Awake() {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (group == nullptr) group = GetGameObject().AddComponent<CanvasGroup>();
    group_ = group;
}

void ScreenTransition::OnEnable() {
    // With no positive duration the progress starts at 1, so Update returns before dividing by the
    // length.
    progress_ = duration > 0.0f ? 0.0f : 1.0f;
    Apply();
}

void ScreenTransition::Update() {
    if (progress_ >= 1.0f) return;
    const float length = reducedMotion_ ? duration * kCalmStretch : duration;
    progress_ = Mathf::Clamp01(progress_ + Time::UnscaledDeltaTime() / length);
    Apply();
}

void ScreenTransition::Apply() noexcept {
    // Reduced motion: a plain linear fade, nothing grows.
    const float e = reducedMotion_ ? progress_ : EaseOut(progress_);
    const float scale = reducedMotion_ ? 1.0f : Mathf::Lerp(startScale, 1.0f, e);
    GetTransform().SetLocalScale(Vec3(scale, scale, 1.0f));
    if (CanvasGroup* group = group_) group->alpha = fade ? e : 1.0f;
}

}  // namespace hl
