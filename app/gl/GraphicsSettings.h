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

// --- the software rasteriser's threads ---
// Mesa's software rasteriser draws on threads of its own, as many as it is told before the GL
// library loads (LP_NUM_THREADS), else one a processor of the machine, however few the game may
// run on. Each thread beyond the cores there are waits for one, and the frame with it.
inline constexpr int kMaxRasterThreads = 8;
inline constexpr int kAutoRasterThreads = -1;  // chosen for the machine
// The auto choice for a process that may run on `cores` cores: one thread a core, at least 1 and at
// most kMaxRasterThreads. The game's own thread mostly waits while they draw (it has handed them the
// frame), so it needs no core of its own: on two cores, two threads draw a run's frame a fifth
// faster than one and keep the slow frames fewer, even with another program busy on one core.
[[nodiscard]] int RasterThreadsFor(int cores) noexcept;
// "auto" (kAutoRasterThreads) or a count from 0 (draw on the game's thread) to kMaxRasterThreads;
// nullopt for anything else.
[[nodiscard]] std::optional<int> ParseRasterThreads(std::string_view text) noexcept;

}  // namespace app
