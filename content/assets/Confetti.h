#pragma once

#include <optional>

#include "platform/math/Gradient.h"
#include "platform/render/ParticleSystem.h"

namespace hl {
class GameObject;
class Transform;
}  // namespace hl

namespace content {

// How a win's confetti bursts: each mini-game throws its own.
struct ConfettiLook {
    float seconds = 0.2f;  // of emission, after the burst
    hl::ParticleSystem::MinMax lifetime;  // seconds
    hl::ParticleSystem::MinMax speed;     // units per second, up the cone
    hl::ParticleSystem::MinMax size;      // world units
    float spin = 360.0f;                  // degrees per second, either way at most
    hl::Gradient colours;                 // each piece takes one at random
    std::optional<hl::Gradient> fade;     // over a piece's life, if it fades
    float gravity = 0.25f;                // multiples of world gravity
    float drag = 1.0f;                    // per second
    float coneAngle = 40.0f;              // degrees from straight up
    float coneRadius = 0.3f;
    float perSecond = 0.0f;               // during `seconds`
    int burst = 0;                        // pieces at once
    int maxPieces = 100;
};

// A one-shot confetti emitter ("Confetti") under `parent`, throwing up and hidden: showing it
// bursts. Pieces stay where they were born in the world.
hl::GameObject* BuildConfetti(hl::Transform* parent, const ConfettiLook& look);

}  // namespace content
