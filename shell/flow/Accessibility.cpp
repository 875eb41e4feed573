/*
 * Sends both settings on each call, so one switched off is undone too.
 */
#include "shell/flow/Accessibility.h"

#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Text.h"

void Accessibility::ApplyToEngine() {
    hl::ScreenTransition::SetReducedMotion(ReducedMotion());
    hl::Text::SetSizeScale(LargeText() ? kLargeTextScale : 1.0f);
}
