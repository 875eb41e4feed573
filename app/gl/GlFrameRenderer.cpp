/*
 * Draws a frame as scene first, UI second, and decides on still screens whether either needs
 * drawing. Init has to succeed before Configure, which picks the anti-aliasing from the renderer
 * name read there. Render has two paths: one draws everything straight into the bound framebuffer,
 * the other keeps the scene in a separate picture and compares signatures and times with those of
 * the last drawing. stillValid_ ties them together: clearing it forces the next still frame to
 * draw its scene again.
 */
#include "app/gl/GlFrameRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/gl/GlApi.h"
#include "platform/core/Application.h"
#include "platform/ui/ScreenFader.h"

namespace app {

GlFrameRenderer::~GlFrameRenderer() { hl::ScreenFader::SetRendererAttached(false); }

std::string GlFrameRenderer::Init(int screenHeight) {
    if (std::string error = scene_.Init(); !error.empty()) return "cannot build the scene shaders: " + error;
    if (std::string error = target_.Init(); !error.empty()) return "cannot build the edge filter: " + error;
    if (std::string error = ui_.Init(screenHeight); !error.empty()) return error;
    const auto* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    rendererName_ = name != nullptr ? name : "an unnamed renderer";
    // Set last, so a failed Init never reports a renderer as attached.
    hl::ScreenFader::SetRendererAttached(true);
    return {};
}

std::string GlFrameRenderer::Configure(const GraphicsSettings& settings) {
    stillValid_ = false;  // a still screen's picture is drawn again with the new settings
    const bool software = IsSoftwareRenderer(rendererName_);
    settings_.antialiasing = ResolveAntialiasing(settings.antialiasing, software);
    // std::clamp would let a NaN through, so any value that is not finite becomes full scale
    // first.
    settings_.renderScale = std::clamp(std::isfinite(settings.renderScale) ? settings.renderScale : 1.0f,
                                       GraphicsSettings::kMinRenderScale, GraphicsSettings::kMaxRenderScale);
    std::string line = "anti-aliasing: ";
    switch (settings_.antialiasing) {
        case Antialiasing::Msaa: line += std::to_string(GraphicsSettings::kMultisamples) + "x multisampling"; break;
        case Antialiasing::EdgeFilter: line += "edge filter"; break;
        default: line += "none"; break;
    }
    if (settings.antialiasing == Antialiasing::Auto) {
        line += software ? " (chosen for the software renderer " : " (chosen for the GPU renderer ";
        line += rendererName_ + ")";
    }
    if (settings_.renderScale < 1.0f) {
        line += "; the scene drawn at " + std::to_string(static_cast<int>(std::lround(settings_.renderScale * 100.0f))) +
                " % of the window";
    }
    return line;
}

void GlFrameRenderer::DrawScene(int width, int height, std::uint64_t frame) {
    const GlSceneTarget::Size size = target_.Begin(width, height, settings_.antialiasing, settings_.renderScale);
    scene_.Render(size.width, size.height, frame, size.scale);
    target_.Finish();
}

bool GlFrameRenderer::Render(int width, int height, std::uint64_t frame, bool mayKeep) {
    if (!mayKeep || !hl::Application::StillScreen()) {
        // A run plays (or the host wants every frame): everything, straight into the output.
        stillValid_ = false;
        DrawScene(width, height, frame);
        ui_.Render(width, height);
        return true;
    }
    const GlSceneRenderer::SceneSignature scene = scene_.Signature();
    const auto now = std::chrono::steady_clock::now();
    const bool sized = stillValid_ && still_.Width() == width && still_.Height() == height;
    // Things moving in a view that stays put (people idling far off) wait longer than a changed view.
    const double period = scene.view != stillScene_.view ? kStillScenePeriod : kStillMotionPeriod;
    // A change that comes too early is not lost: stillScene_ keeps the old signature, so a later
    // call still sees the difference. A view changed 0.2 seconds after the last drawing waits
    // until 0.5.
    const bool due = now - stillDrawn_ >= std::chrono::duration<double>(period);
    const bool drawScene = !sized || (scene != stillScene_ && due);
    const std::uint64_t ui = ui_.Prepare(width, height);
    if (!drawScene && ui == shownUi_) return false;

    GLint output = 0;
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
    if (drawScene) {
        // Create runs only when the picture is missing or has another size, and a non-empty result
        // means failure. stillValid_ then stays false, so the next frame tries again.
        if (!sized && !still_.Create(width, height, 0).empty()) {
            // No picture of its own: drawn whole, as in a run.
            stillValid_ = false;
            DrawScene(width, height, frame);
            ui_.Draw();
            return true;
        }
        // DrawScene draws into whatever is bound, so this sends the scene into the kept picture.
        still_.Bind();
        DrawScene(width, height, frame);
        stillValid_ = true;
        stillScene_ = scene;
        stillDrawn_ = now;
    }
    // Copied even when only the UI changed, because the fresh scene picture covers the old UI
    // before the new one is drawn.
    still_.BlitTo(static_cast<unsigned>(output));
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(output));
    gl::Viewport(0, 0, width, height);
    ui_.Draw();
    shownUi_ = ui;
    return true;
}

}  // namespace app
