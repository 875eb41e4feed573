#include "platform/render/RenderSettings.h"

#include <cmath>

namespace hl {

namespace {
// NOTE: a NaN setting would otherwise flow through the clamp and blacken the whole scene.
float Clean(float factor) noexcept { return std::isnan(factor) ? 1.0f : Mathf::Clamp01(factor); }
}  // namespace

float RenderSettings::FogFactor(FogMode mode, float density, float start, float end, float distance) noexcept {
    const float d = distance > 0.0f ? distance : 0.0f;
    switch (mode) {
        case FogMode::Linear:
            // NOTE: end == start would divide by zero; treat it as a wall of fog at `end`.
            if (end <= start) return d < end ? 1.0f : 0.0f;
            return Clean((end - d) / (end - start));
        case FogMode::Exponential:
            return Clean(std::exp(-density * d));
        case FogMode::ExponentialSquared: {
            const float x = density * d;
            return Clean(std::exp(-x * x));
        }
    }
    return 1.0f;
}

float RenderSettings::FogFactor(float distance) noexcept {
    if (!s_.fog) return 1.0f;
    return FogFactor(s_.fogMode, s_.fogDensity, s_.fogStartDistance, s_.fogEndDistance, distance);
}

Color RenderSettings::SkyColorAt(const Vec3& direction) noexcept {
    if (s_.skyMode == SkyMode::SolidColor) return s_.skyColor;
    const Vec3 unit = Mathf::Normalize(direction);
    return Color::Lerp(s_.skyHorizonColor, s_.skyColor, unit.y);
}

}  // namespace hl
