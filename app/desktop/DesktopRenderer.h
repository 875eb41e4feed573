#pragma once

#include <cstdint>
#include <string>

#include <SDL.h>

#include "app/desktop/DesktopImGuiPlatform.h"
#include "app/gl/GlFrameRenderer.h"

namespace app {

class DesktopWindow;

// The GL frame renderer in an SDL window: the frame renderer on the window's context, with Dear
// ImGui's SDL2 platform back end feeding the UI painter the window's size and the mouse.
class DesktopRenderer {
public:
    DesktopRenderer() = default;
    DesktopRenderer(const DesktopRenderer&) = delete;
    DesktopRenderer& operator=(const DesktopRenderer&) = delete;

    // `screenHeight` sizes the font atlas. Empty on success. Draws without anti-aliasing at full
    // scale until Configure says otherwise.
    [[nodiscard]] std::string Init(const DesktopWindow& window, int screenHeight);
    // Applies quality settings, Auto resolved for this renderer; returns a line for the log that
    // says what was chosen and why.
    std::string Configure(const GraphicsSettings& settings) { return frame_.Configure(settings); }
    void ProcessEvent(const SDL_Event& event) { platform_.ProcessEvent(event); }
    // See GlFrameRenderer::Render: false when a still screen's frame was kept.
    bool Render(int width, int height, std::uint64_t frame, bool mayKeep = false);

    [[nodiscard]] const GlSceneRenderer& Scene() const noexcept { return frame_.Scene(); }
    [[nodiscard]] const UiPainter& Ui() const noexcept { return frame_.Ui(); }
    [[nodiscard]] UiPainter& Ui() noexcept { return frame_.Ui(); }
    // The settings in force, Auto resolved.
    [[nodiscard]] const GraphicsSettings& Settings() const noexcept { return frame_.Settings(); }
    // The GL_RENDERER string of the context.
    [[nodiscard]] const std::string& RendererName() const noexcept { return frame_.RendererName(); }

private:
    GlFrameRenderer frame_;
    DesktopImGuiPlatform platform_;  // after frame_: ends before the painter's ImGui context does
};

}  // namespace app
