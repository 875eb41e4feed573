#pragma once

namespace hl {

// The float trigonometry of every build. The C libraries' float sine, cosine, tangent and arcus
// functions differ in the last bit between the desktop and the WebAssembly build, and those bits
// reach the simulation and its trace; these are computed the same way everywhere, in double
// precision, and round once to float (so they are within one unit in the last place, and nearly
// always correctly rounded). FloatTrig.cpp also defines the C library's names (sinf, cosf, ...)
// on them, so that GLM, Bullet and the standard library's float overloads use them too.
struct FloatTrig {
    [[nodiscard]] static float Sin(float x) noexcept;
    [[nodiscard]] static float Cos(float x) noexcept;
    static void SinCos(float x, float& sine, float& cosine) noexcept;
    [[nodiscard]] static float Tan(float x) noexcept;
    [[nodiscard]] static float Atan(float x) noexcept;
    [[nodiscard]] static float Atan2(float y, float x) noexcept;
    [[nodiscard]] static float Asin(float x) noexcept;
    [[nodiscard]] static float Acos(float x) noexcept;
};

}  // namespace hl
