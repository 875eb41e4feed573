#pragma once

#include "platform/math/Math.h"

namespace hl {

// A half-line in world space. The direction is kept unit length (a zero direction stays zero).
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vec3& rayOrigin, const Vec3& rayDirection) noexcept
        : origin(rayOrigin), direction(Mathf::Normalize(rayDirection)) {}

    // The point `distance` units along the ray.
    [[nodiscard]] Vec3 GetPoint(float distance) const noexcept { return origin + direction * distance; }
};

}  // namespace hl
