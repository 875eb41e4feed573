#pragma once

#include <cstdint>
#include <string>

#include "app/gl/DesktopUiPainter.h"
#include "app/gl/GlSceneRenderer.h"
#include "app/gl/GlSceneTarget.h"
#include "app/gl/GraphicsSettings.h"

namespace app {

class DesktopWindow;

// Everything one frame shows: the 3D scene from every camera (through the scene target, which
// smooths its edges and scales it), then the UI canvases, the GUI labels and the screen fader on
// top at full size. Draws into the bound framebuffer (the window's, or an off-screen one for
// screenshots).
class DesktopRenderer {
public:
    DesktopRenderer() = default;
    ~DesktopRenderer();
    DesktopRenderer(const DesktopRenderer&) = delete;
    DesktopRenderer& operator=(const DesktopRenderer&) = delete;

    // `screenHeight` sizes the font atlas. Empty on success. Draws without anti-aliasing at full
    // scale until Configure says otherwise.
    [[nodiscard]] std::string Init(const DesktopWindow& window, int screenHeight);
    // Applies quality settings, Auto resolved for this renderer; returns a line for the log that
    // says what was chosen and why.
    std::string Configure(const GraphicsSettings& settings);
    void ProcessEvent(const SDL_Event& event) { ui_.ProcessEvent(event); }
    void Render(int width, int height, std::uint64_t frame);

    [[nodiscard]] const GlSceneRenderer& Scene() const noexcept { return scene_; }
    [[nodiscard]] const DesktopUiPainter& Ui() const noexcept { return ui_; }
    [[nodiscard]] DesktopUiPainter& Ui() noexcept { return ui_; }
    // The settings in force, Auto resolved.
    [[nodiscard]] const GraphicsSettings& Settings() const noexcept { return settings_; }
    // The GL_RENDERER string of the context.
    [[nodiscard]] const std::string& RendererName() const noexcept { return rendererName_; }

private:
    GlSceneRenderer scene_;
    GlSceneTarget target_;
    DesktopUiPainter ui_;
    GraphicsSettings settings_{Antialiasing::None, 1.0f};
    std::string rendererName_;
};

}  // namespace app
