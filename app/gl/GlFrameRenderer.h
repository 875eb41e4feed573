#pragma once

#include <cstdint>
#include <string>

#include "app/gl/GlSceneRenderer.h"
#include "app/gl/GlSceneTarget.h"
#include "app/gl/GraphicsSettings.h"
#include "app/gl/UiPainter.h"

namespace app {

// Everything one frame shows, for any host with a GL context: the 3D scene from every camera
// (through the scene target, which smooths its edges and scales it), then the UI canvases, the GUI
// labels and the screen fader on top at full size. Draws into the bound framebuffer (the window's,
// a canvas's, or an off-screen one for screenshots). The host loads the GL functions first and
// runs the UI painter's platform back end around it.
class GlFrameRenderer {
public:
    GlFrameRenderer() = default;
    ~GlFrameRenderer();
    GlFrameRenderer(const GlFrameRenderer&) = delete;
    GlFrameRenderer& operator=(const GlFrameRenderer&) = delete;

    // `screenHeight` sizes the font atlas. Empty on success. Draws without anti-aliasing at full
    // scale until Configure says otherwise.
    [[nodiscard]] std::string Init(int screenHeight);
    // Applies quality settings, Auto resolved for this renderer; returns a line for the log that
    // says what was chosen and why.
    std::string Configure(const GraphicsSettings& settings);
    void Render(int width, int height, std::uint64_t frame);

    [[nodiscard]] const GlSceneRenderer& Scene() const noexcept { return scene_; }
    [[nodiscard]] const UiPainter& Ui() const noexcept { return ui_; }
    [[nodiscard]] UiPainter& Ui() noexcept { return ui_; }
    // The settings in force, Auto resolved.
    [[nodiscard]] const GraphicsSettings& Settings() const noexcept { return settings_; }
    // The GL_RENDERER string of the context.
    [[nodiscard]] const std::string& RendererName() const noexcept { return rendererName_; }

private:
    GlSceneRenderer scene_;
    GlSceneTarget target_;
    UiPainter ui_;
    GraphicsSettings settings_{Antialiasing::None, 1.0f};
    std::string rendererName_;
};

}  // namespace app
