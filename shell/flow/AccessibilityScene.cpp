/*
 * Applies the settings on waking and notes in slowed_ that this object set the slower time scale,
 * so that it takes back only its own change.
 */
#include "shell/flow/AccessibilityScene.h"

#include "platform/core/Time.h"
#include "shell/flow/Accessibility.h"

void AccessibilityScene::Awake() {
    Accessibility::ApplyToEngine();
    if (gameSpeed) GameSpeedChanged();
}

void AccessibilityScene::GameSpeedChanged() {
    if (!gameSpeed) return;
    if (Accessibility::SlowGame()) {
        hl::Time::SetTimeScale(Accessibility::kSlowGameSpeed);
        slowed_ = true;
    } else if (slowed_) {
        // Only the speed it set itself: a developer's time-scale preset stays.
        if (hl::Time::TimeScale() == Accessibility::kSlowGameSpeed) hl::Time::SetTimeScale(1.0f);
        slowed_ = false;
    }
}

void AccessibilityScene::OnDestroy() {
    // If the scale was changed to 0.5 meanwhile, it stays 0.5.
    if (slowed_ && hl::Time::TimeScale() == Accessibility::kSlowGameSpeed) hl::Time::SetTimeScale(1.0f);
    slowed_ = false;
}
