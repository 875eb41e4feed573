/*
 * Update keeps a running average of the unscaled frame time, and OnGUI prints it in milliseconds
 * beside a rate taken from the engine's own smoothed time. The two figures come from different
 * sources, so they need not be exact reciprocals.
 */
#include "shell/ui/FPSDisplay.h"

#include <cstdio>
#include <string_view>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/ui/Gui.h"
#include "shell/ui/FrameRate.h"

void FPSDisplay::Awake() { hl::Application::SetTargetFrameRate(kTargetFrameRate); }

// Moves a tenth of the way to the newest frame: from 0, steady 0.020 s frames give 0.002, then
// 0.0038.
void FPSDisplay::Update() { deltaTime += (hl::Time::UnscaledDeltaTime() - deltaTime) * kSmoothing; }

void FPSDisplay::OnGUI() {
    if (!hl::Application::IsDevelopmentBuild()) return;
    const int stripHeight = hl::Screen::Height() * 2 / 100;
    hl::GuiStyle style;
    style.alignment = static_cast<hl::TextAnchor>(fpsAnchor >= 0 && fpsAnchor <= 8 ? fpsAnchor : 0);
    style.fontSize = fontSize * stripHeight;
    style.textColor = color;
    // NOTE: a fixed buffer; the GUI pass runs every frame and must not allocate.
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.1f ms (%d fps)", static_cast<double>(deltaTime * 1000.0f),
                                     shell::detail::FramesPerSecond(hl::Time::SmoothDeltaTime()));
    if (length <= 0) return;
    hl::Gui::Label(hl::Rect{0.0f, 0.0f, static_cast<float>(hl::Screen::Width()), static_cast<float>(stripHeight)},
                   std::string_view(text, static_cast<std::size_t>(length)), style);
}
