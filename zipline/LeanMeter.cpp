/*
 * Each frame it times how long the hints have been hidden, switches the track by that time, and
 * only while the track is due to show moves and colours the marker.
 */
#include "zipline/LeanMeter.h"

#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"
#include "zipline/ZipLineTrigger.h"
#include "zipline/ZiplinePlayer.h"

void LeanMeter::LateUpdate() {
    const bool left = leftHint && leftHint->ActiveSelf();
    const bool right = rightHint && rightHint->ActiveSelf();
    if (left || right) {
        side_ = left ? -1.0f : 1.0f;
        hiddenFor_ = 0.0f;
    } else {
        hiddenFor_ += hl::Time::DeltaTime();
    }
    const bool show = hiddenFor_ <= linger;
    // NOTE: set only when it changes; the meter's object is plain UI, not traced.
    if (hl::GameObject* track = shown; track != nullptr && track->ActiveSelf() != show) track->SetActive(show);
    const ZiplinePlayer* who = rider;
    if (!show || who == nullptr) return;
    const float lean = hl::Mathf::Clamp(who->smoothTimer, -1.0f, 1.0f);
    if (hl::UiRect* at = marker) at->anchoredPosition.x = lean * halfWidth;
    // Multiplying by side_ lets one test serve both sides: a lean of -0.5 gives 0.5 when left was
    // asked, which counts, and -0.5 when right was.
    if (hl::Graphic* look = markerLook) look->color = lean * side_ > ZipLineTrigger::kLeanNeeded ? counts : plain;
}
