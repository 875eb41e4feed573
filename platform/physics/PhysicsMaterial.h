#pragma once

#include <cstdint>

namespace hl {

// How the values of two touching colliders' materials make the value of their contact. When the two
// colliders ask for different modes, the later one in this list wins (Maximum over Multiply over
// Minimum over Average).
enum class PhysicsCombine : std::uint8_t { Average, Minimum, Multiply, Maximum };

// Surface of a collider: how it slides and how it bounces. A plain value: set it on a collider with
// Collider::SetMaterial; colliders that were never given one use these defaults.
struct PhysicsMaterial {
    float friction = 0.6f;    // Coulomb coefficient, 0 is ice; one value for sliding and sticking
    float bounciness = 0.0f;  // restitution in [0, 1]: 0 keeps nothing of the speed into the contact, 1 all
    PhysicsCombine frictionCombine = PhysicsCombine::Average;
    PhysicsCombine bounceCombine = PhysicsCombine::Average;

    friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

}  // namespace hl
