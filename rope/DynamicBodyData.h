#pragma once

#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

// Drives one part of a balancing character from a lean value (-1..1): the whole body, the spine or
// the balance rod. A plain value embedded in its owner (the walker or the zipline rider), filled in
// from the scene; the owner passes its lean late in each frame.
//
// The sign is inverted: a positive curve value rolls the target to negative z angles (or shifts it
// to negative x).
class DynamicBodyData {
public:
    hl::Ref<hl::Transform> targetObject;  // the part rolled or shifted
    hl::Curve Behaviour;                  // lean -> factor
    float ZOffset = 0.0f;                 // rest roll (degrees) or rest sideways position (scene units)
    int LimitAngle = 0;                   // largest magnitude of the result, degrees or scene units; >= 0
    float desiredAngle = 0.0f;            // the last result before ZOffset
    hl::Vec3 initialPos{0.0f};            // the target's stored local position
    hl::Vec3 initialRot{0.0f};            // the target's stored local Euler angles, z = ZOffset

    // Rolls the target about its local z axis for a lean value, keeping its x and y angles.
    void RotateTarget(float lerpedTime) noexcept;
    // Shifts the target along its local x axis for a lean value, keeping its y and z.
    void MoveTarget(float lerpedTime) noexcept;
    // Stores the target's rest pose on first use; later, while the target still sits where it was
    // stored, restores the stored rotation ("Rod Resseted" in the log); a target that moved has its
    // new pose stored instead.
    void ResetTransform();

private:
    // factor x -LimitAngle, clamped to +-LimitAngle (a negative limit counts as 0).
    [[nodiscard]] float Desired(float lerpedTime) const noexcept;

    // NOTE: a flag, not "initialPos equals the position": a target resting at its parent's origin
    // would otherwise be "restored" to a rotation never stored on its first use.
    bool stored_ = false;
};
