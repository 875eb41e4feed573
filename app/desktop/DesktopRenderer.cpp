/*
 * Joins the frame renderer and the ImGui platform back end on one window's context.
 */
#include "app/desktop/DesktopRenderer.h"

#include "app/desktop/DesktopWindow.h"

namespace app {

std::string DesktopRenderer::Init(const DesktopWindow& window, int screenHeight) {
    // A failure here returns before platform_ is set up.
    if (std::string error = frame_.Init(screenHeight); !error.empty()) return error;
    return platform_.Init(window.Handle(), window.Context());
}

bool DesktopRenderer::Render(int width, int height, std::uint64_t frame, bool mayKeep) {
    platform_.NewFrame();
    return frame_.Render(width, height, frame, mayKeep);
}

}  // namespace app
