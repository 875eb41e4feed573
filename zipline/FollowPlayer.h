#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class ZipLine_miniGame;

// Keeps the camera rig at a fixed world offset from the rider, so the camera travels down the chain
// of lines with the rider without turning with it; optionally spins the rig slowly about its
// vertical axis. The offset is what the scene gives on the rig's first frame.
class FollowPlayer : public hl::Component {
public:
    static constexpr float kSpinDegreesPerSecond = 2.0f;

    hl::Ref<ZipLine_miniGame> controller;  // taken from the registry on the first frame
    hl::Vec3 offset{0.0f};                 // the rig's world position minus the rider's, on the first frame
    bool AutoRotate = false;               // scene: spin the rig about its vertical axis

    void Start() override;
    // Late, after the rider (and the finish drag) moved it for the frame.
    void LateUpdate() override;

private:
    [[nodiscard]] const hl::Transform* Rider() const noexcept;
};
