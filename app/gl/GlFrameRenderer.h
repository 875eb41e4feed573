#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "app/gl/GlFramebuffer.h"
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
//
// On a still screen (Application::StillScreen: a menu, an end screen, the pause panel)
// a host that presents frames itself may let frames be kept (Render's `mayKeep`): the 3D scene,
// drawn with its edge filter into a picture of its own, is drawn again only when what it shows
// has changed (GlSceneRenderer::Signature), and then at most every kStillScenePeriod, or every
// kStillMotionPeriod where only things within an unchanged view moved; the UI goes over that
// picture each frame it changes, and a frame where neither changed is not drawn at all.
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
    // Draws the frame; with `mayKeep`, a still screen's frame that would show the same picture as
    // the last one drawn is left out: false then, and the host presents nothing new.
    bool Render(int width, int height, std::uint64_t frame, bool mayKeep = false);

    static constexpr double kStillScenePeriod = 0.5;  // seconds: a still screen's changed view at 2 Hz
    static constexpr double kStillMotionPeriod = 1.0;  // seconds: motion within an unchanged view

    [[nodiscard]] const GlSceneRenderer& Scene() const noexcept { return scene_; }
    [[nodiscard]] const UiPainter& Ui() const noexcept { return ui_; }
    [[nodiscard]] UiPainter& Ui() noexcept { return ui_; }
    // The settings in force, Auto resolved.
    [[nodiscard]] const GraphicsSettings& Settings() const noexcept { return settings_; }
    // The GL_RENDERER string of the context.
    [[nodiscard]] const std::string& RendererName() const noexcept { return rendererName_; }

private:
    void DrawScene(int width, int height, std::uint64_t frame);

    GlSceneRenderer scene_;
    GlSceneTarget target_;
    GlFramebuffer still_;  // a still screen's scene, smoothed, at the output's size
    bool stillValid_ = false;
    GlSceneRenderer::SceneSignature stillScene_;  // its scene's signature
    std::chrono::steady_clock::time_point stillDrawn_;
    std::uint64_t shownUi_ = 0;  // the UI's digest on the last frame drawn over it
    UiPainter ui_;
    GraphicsSettings settings_{Antialiasing::None, 1.0f};
    std::string rendererName_;
};

}  // namespace app
