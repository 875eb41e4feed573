/*
 * Initialises the scene renderer and then the UI painter, and tells hl::ScreenFader that a
 * renderer is attached only once both have succeeded.
 */
#include "app/DesktopRenderer.h"

#include "app/DesktopWindow.h"
#include "platform/ui/ScreenFader.h"

namespace app {

// The body runs before the members are destroyed, so the fader is detached while scene_ and ui_
// still exist.
DesktopRenderer::~DesktopRenderer() { hl::ScreenFader::SetRendererAttached(false); }

std::string DesktopRenderer::Init(const DesktopWindow& window, int screenHeight) {
    if (std::string error = scene_.Init(); !error.empty()) return "cannot build the scene shaders: " + error;
    if (std::string error = ui_.Init(window.Handle(), window.Context(), screenHeight); !error.empty()) return error;
    hl::ScreenFader::SetRendererAttached(true);
    return {};
}

void DesktopRenderer::Render(int width, int height, std::uint64_t frame) {
    scene_.Render(width, height, frame);
    ui_.Render(width, height);
}

}  // namespace app
