/*
 * Switches a button's sprite between two states, skipping whatever is not wired.
 */
#include "shell/ui/BttonsOnOff.h"

#include "platform/ui/Image.h"

void BttonsOnOff::Show(bool on) const {
    const hl::Button* button = btn.Get();
    if (button == nullptr) return;
    if (hl::Image* image = button->GetImage()) image->sprite = on ? OnState : OffState;
}
