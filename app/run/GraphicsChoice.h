#pragma once

#include <string>
#include <vector>

#include "app/gl/GraphicsSettings.h"
#include "app/run/RunOptions.h"

namespace app {

// The preference keys of the quality settings.
inline constexpr const char* kAntialiasingKey = "Antialiasing";  // stored: "auto", "msaa", "edge" or "none"
inline constexpr const char* kRenderScaleKey = "RenderScale";    // stored: 0.25 to 1

// The stored quality settings, then the command line over them. Call once the session has opened
// the preference store. A stored value that makes no sense leaves the default in force and adds a
// line for the host's log to `complaints`.
[[nodiscard]] GraphicsSettings ChooseGraphics(const RunOptions& options, std::vector<std::string>& complaints);

}  // namespace app
