#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// How edges are smoothed: multisampling (cheap where a GPU does it), a post-process edge filter
// (one pass over the picture, cheap in a software renderer), or not at all. Auto picks by the
// renderer: the edge filter for software rasterisers, multisampling otherwise.
enum class Antialiasing { Auto, Msaa, EdgeFilter, None };

// The desktop renderer's quality settings: from the preference store ("Antialiasing",
// "RenderScale"), overridden by the command line (--antialiasing, --render-scale).
struct GraphicsSettings {
    static constexpr float kMinRenderScale = 0.25f;
    static constexpr float kMaxRenderScale = 1.0f;
    static constexpr int kMultisamples = 4;

    Antialiasing antialiasing = Antialiasing::Auto;
    // The 3D scene is drawn at this fraction of the window's pixels and scaled up; the UI is
    // always drawn at full size.
    float renderScale = 1.0f;
};

// "auto", "msaa", "edge", "none" (any case); nullopt for anything else.
[[nodiscard]] std::optional<Antialiasing> ParseAntialiasing(std::string_view text) noexcept;
[[nodiscard]] const char* AntialiasingName(Antialiasing mode) noexcept;
// A GL_RENDERER string of a software rasteriser (Mesa's llvmpipe, softpipe, swrast).
[[nodiscard]] bool IsSoftwareRenderer(std::string_view renderer) noexcept;
// Auto made definite for the renderer; the other modes stay as they are.
[[nodiscard]] Antialiasing ResolveAntialiasing(Antialiasing mode, bool softwareRenderer) noexcept;
// A render scale read from the store or the command line: nullopt outside kMinRenderScale..kMaxRenderScale.
[[nodiscard]] std::optional<float> ParseRenderScale(std::string_view text) noexcept;

}  // namespace app
