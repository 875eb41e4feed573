#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>

// Identical streams everywhere also need identical float rounding: no fused multiply-add may merge
// the products and sums below. GCC in ISO mode (the project's setting) does not contract; clang
// would within an expression, so it is told not to.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace hl {

namespace {

// Draws in a fixed order: argument evaluation order is unspecified, so coordinates are never drawn
// inside one call's argument list.
float Coordinate(Random::Generator& generator) noexcept { return generator.Range(-1.0f, 1.0f); }

}  // namespace

constinit Random::Generator Random::shared_{Random::kDefaultSeed};

int Random::Generator::Range(int min, int max) noexcept {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // Lemire's multiply-and-reject: maps 32 random bits onto [0, span) without modulo bias.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float Random::Generator::Value() noexcept {
    // 24 bits over 2^24 - 1 steps: both 0 and 1 are reachable; IEEE division rounds the same everywhere.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Generator::Range(float min, float max) noexcept {
    const float v = Value();
    // Weighted form: exactly min at v = 0 and exactly max at v = 1 (min + (max - min) * v is not), and
    // no overflow for bounds of opposite sign. Rounding may still step an ulp outside in between.
    const float fromMin = min * (1.0f - v);
    const float fromMax = max * v;
    const float result = fromMin + fromMax;
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

Vec3 Random::Generator::InsideUnitSphere() noexcept {
    // Rejection from the cube keeps the draw free of trigonometry, so it is bit-identical everywhere.
    for (;;) {
        const float x = Coordinate(*this);
        const float y = Coordinate(*this);
        const float z = Coordinate(*this);
        if (x * x + y * y + z * z <= 1.0f) return Vec3(x, y, z);
    }
}

Vec2 Random::Generator::InsideUnitCircle() noexcept {
    for (;;) {
        const float x = Coordinate(*this);
        const float y = Coordinate(*this);
        if (x * x + y * y <= 1.0f) return Vec2(x, y);
    }
}

Vec3 Random::Generator::OnUnitSphere() noexcept {
    for (;;) {
        const float x = Coordinate(*this);
        const float y = Coordinate(*this);
        const float z = Coordinate(*this);
        const float sqrLength = x * x + y * y + z * z;
        if (sqrLength <= 1.0f && sqrLength > 1e-6f) {
            const float inverse = 1.0f / std::sqrt(sqrLength);
            return Vec3(x * inverse, y * inverse, z * inverse);
        }
    }
}

Quat Random::Generator::RotationUniform() noexcept {
    // A point drawn uniformly in the 4-ball, pushed onto the 3-sphere, is a uniform unit quaternion.
    for (;;) {
        const float w = Coordinate(*this);
        const float x = Coordinate(*this);
        const float y = Coordinate(*this);
        const float z = Coordinate(*this);
        const float sqrLength = w * w + x * x + y * y + z * z;
        if (sqrLength <= 1.0f && sqrLength > 1e-6f) {
            const float inverse = 1.0f / std::sqrt(sqrLength);
            return Quat(w * inverse, x * inverse, y * inverse, z * inverse);
        }
    }
}

void Random::Generator::SetState(const State& state) noexcept {
    if ((state[0] | state[1] | state[2] | state[3]) == 0u) {
        Seed(0u);
        return;
    }
    state_ = state;
}

}  // namespace hl
