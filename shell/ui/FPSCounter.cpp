/*
 * Draws a whole-number rate from the engine's smoothed frame time on each GUI pass, through the
 * rounding helper FPSDisplay also uses, so both show the same rate.
 */
#include "shell/ui/FPSCounter.h"

#include <cstdio>
#include <string_view>

#include "platform/core/Time.h"
#include "shell/ui/FrameRate.h"

void FPSCounter::OnGUI() {
    guiStyle.fontSize = kFontSize;
    guiStyle.textColor = TextColor;
    char text[32];
    const int length = std::snprintf(text, sizeof text, "FPS: %d", shell::detail::FramesPerSecond(hl::Time::SmoothDeltaTime()));
    if (length <= 0) return;
    hl::Gui::Label(hl::Rect{0.0f, 0.0f, kLabelSize, kLabelSize}, std::string_view(text, static_cast<std::size_t>(length)),
                   guiStyle);
}
