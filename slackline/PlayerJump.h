#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"

class WalkingPlayer;

// The walker's hop a short way forward along the same rope: it leaves the rope, rises above the
// taut line and lands a little further on, while the rope springs straight below it and catches it
// again. The walker's DoJump starts it after its own checks.
class PlayerJump : public hl::Component {
public:
    static constexpr float kLandingMarkRadius = 0.2f;  // the developer overlay's mark on finalPos

    hl::Curve upwardBehave;           // height over jump time 0..1: 0 on the base path, 1 at the top
    hl::Ref<WalkingPlayer> player;    // the jumping walker
    hl::Vec3 initialPos{0.0f};        // the moving base point of the jump (world)
    hl::Vec3 finalPos{0.0f};          // the landing point
    hl::Vec3 jumpPos{0.0f};           // the top of the jump
    float jumpHeight = 0.0f;          // the top's height over the taut rope at the landing point
    float jumpSpeed = 0.0f;           // seconds of the jump
    float forwardDistance = 0.02f;    // the jump's length, a fraction of the rope
    hl::Vec3 cacheInitial{0.0f};      // the walker's position at take-off

    // Take-off, top and landing for the walker. Advances the rope's progress by forwardDistance.
    void InitJump(WalkingPlayer* jumper);
    // Starts the jump, restarting one under way.
    void JumpNow();
    // The base point slides from take-off to landing: initialPos := lerp(cacheInitial, finalPos, t).
    void UpdateInitialPos(float t) noexcept;

    // A red sphere on the landing point.
    void OnDrawGizmos() override;

private:
    hl::Routine JumpUpward();
};
