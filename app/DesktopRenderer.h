#pragma once

#include <cstdint>
#include <string>

#include "app/DesktopUiPainter.h"
#include "app/GlSceneRenderer.h"

namespace app {

class DesktopWindow;

// Everything one frame shows: the 3D scene from every camera, then the UI canvases, the GUI labels
// and the screen fader on top. Draws into the bound framebuffer (the window's, or an off-screen
// one for screenshots).
class DesktopRenderer {
public:
    DesktopRenderer() = default;
    ~DesktopRenderer();
    DesktopRenderer(const DesktopRenderer&) = delete;
    DesktopRenderer& operator=(const DesktopRenderer&) = delete;

    // `screenHeight` sizes the font atlas. Empty on success.
    [[nodiscard]] std::string Init(const DesktopWindow& window, int screenHeight);
    void ProcessEvent(const SDL_Event& event) { ui_.ProcessEvent(event); }
    void Render(int width, int height, std::uint64_t frame);

    [[nodiscard]] const GlSceneRenderer& Scene() const noexcept { return scene_; }
    [[nodiscard]] const DesktopUiPainter& Ui() const noexcept { return ui_; }
    [[nodiscard]] DesktopUiPainter& Ui() noexcept { return ui_; }

private:
    GlSceneRenderer scene_;
    DesktopUiPainter ui_;
};

}  // namespace app
