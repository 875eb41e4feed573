#include "app/gl/GlFrameRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/gl/GlApi.h"
#include "platform/ui/ScreenFader.h"

namespace app {

GlFrameRenderer::~GlFrameRenderer() { hl::ScreenFader::SetRendererAttached(false); }

std::string GlFrameRenderer::Init(int screenHeight) {
    if (std::string error = scene_.Init(); !error.empty()) return "cannot build the scene shaders: " + error;
    if (std::string error = target_.Init(); !error.empty()) return "cannot build the edge filter: " + error;
    if (std::string error = ui_.Init(screenHeight); !error.empty()) return error;
    const auto* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    rendererName_ = name != nullptr ? name : "an unnamed renderer";
    hl::ScreenFader::SetRendererAttached(true);
    return {};
}

std::string GlFrameRenderer::Configure(const GraphicsSettings& settings) {
    const bool software = IsSoftwareRenderer(rendererName_);
    settings_.antialiasing = ResolveAntialiasing(settings.antialiasing, software);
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

void GlFrameRenderer::Render(int width, int height, std::uint64_t frame) {
    const GlSceneTarget::Size size = target_.Begin(width, height, settings_.antialiasing, settings_.renderScale);
    scene_.Render(size.width, size.height, frame, size.scale);
    target_.Finish();
    ui_.Render(width, height);
}

}  // namespace app
