#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class ZipLine_miniGame;

// Keeps the camera rig at a fixed world offset from the rider, so the camera travels down the chain
// of lines with the rider without turning with it; optionally spins the rig slowly about its
// vertical axis. The offset is what the scene gives on the rig's first frame. With reduced motion
// (an accessibility setting) the rig follows the line's sideways sway only slowly, so the view
// does not rock with it.
class FollowPlayer : public hl::Component {
public:
    static constexpr float kSpinDegreesPerSecond = 2.0f;
    static constexpr float kCalmSeconds = 0.8f;  // reduced motion: how slowly the sideways sway is followed
    static constexpr float kFallSeconds = 0.35f;  // after a crash: how closely the falling ragdoll is followed

    hl::Ref<ZipLine_miniGame> controller;  // handed in by the scene's builder
    hl::Vec3 offset{0.0f};                 // the rig's world position minus the rider's, on the first frame
    bool AutoRotate = false;               // scene: spin the rig about its vertical axis

    void Start() override;
    // Late, after the rider (and the finish drag) moved it for the frame.
    void LateUpdate() override;

private:
    [[nodiscard]] const hl::Transform* Rider() const noexcept;
    // The rider's ragdoll (its first body) once a crash has swapped it in, else nullptr.
    [[nodiscard]] const hl::Transform* Fallen() const noexcept;

    bool falling_ = false;  // following the ragdoll, from the offset it had at the crash
    hl::Vec3 fallOffset_{0.0f};
    hl::Vec3 fallVelocity_{0.0f};
    bool calm_ = false;  // the calm follow has its starting point
    float calmX_ = 0.0f;
    float calmVelocity_ = 0.0f;
};
