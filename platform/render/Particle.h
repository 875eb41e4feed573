#pragma once

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace hl {

// One live particle of a ParticleSystem. Position and velocity are in the system's simulation space
// (world, or the emitter's local position and rotation); see ParticleSystem::SimulationToWorld.
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};      // units per second
    Color startColor = Color::kWhite;
    Color color = Color::kWhite;  // startColor times the colour over lifetime, this frame
    float size = 1.0f;        // full width of the camera-facing quad, world units
    float rotation = 0.0f;    // degrees about the view axis, counter-clockwise on screen
    float angularVelocity = 0.0f;  // degrees per second
    float age = 0.0f;         // seconds lived
    float lifetime = 1.0f;    // seconds; the particle dies when age reaches it

    // 0 at birth, 1 at death.
    [[nodiscard]] float NormalizedAge() const noexcept { return lifetime > 0.0f ? Mathf::Clamp01(age / lifetime) : 1.0f; }
};

}  // namespace hl
