#pragma once

namespace shell::detail {

// Frames per second for a frame time, truncated to a whole number. A frame time of zero or less
// (the first frame, or a paused clock) reads as 0 rather than dividing by zero.
[[nodiscard]] constexpr int FramesPerSecond(float frameTime) noexcept {
    if (!(frameTime > 0.0f)) return 0;
    const float fps = 1.0f / frameTime;
    return fps < 1.0e9f ? static_cast<int>(fps) : 1000000000;
}

}  // namespace shell::detail
