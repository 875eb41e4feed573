#pragma once

namespace shell::detail {

// Frames per second for a frame time, as a whole number. The rate is rounded to tenths before it
// is truncated: 1 / 0.016666668f is 59.99998 in float, which must read 60 at a steady 60 Hz,
// while 59.4 still reads 59. A frame time of zero or less (the first frame, or a paused clock)
// reads as 0 rather than dividing by zero.
[[nodiscard]] constexpr int FramesPerSecond(float frameTime) noexcept {
    if (!(frameTime > 0.0f)) return 0;
    const float fps = 1.0f / frameTime;
    if (!(fps < 1.0e9f)) return 1000000000;
    const int tenths = static_cast<int>(fps * 10.0f + 0.5f);
    return tenths / 10;
}

}  // namespace shell::detail
