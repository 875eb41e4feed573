#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"

// How far the walker has come along the rope being walked, 0 at the start and 1 at the end: the rope
// (a weak handle, so a destroyed rope reads as no rope) and its progress value, a field of that rope.
// The camera does not know the rope's type; whoever sets the follow up names the field, as in
// RopeProgress::Of(rope, &DynamicRope::distanceCovered).
struct RopeProgress {
    hl::Ref<hl::Component> rope;
    const float* value = nullptr;  // read only while `rope` lives

    template <class Rope>
    [[nodiscard]] static RopeProgress Of(Rope* rope, float Rope::*field) noexcept {
        if (rope == nullptr) return {};
        return {rope, &(rope->*field)};
    }
    [[nodiscard]] float Read() const noexcept { return rope && value != nullptr ? *value : 0.0f; }
};

// The slackline follow of a camera rig, shared by the gameplay camera (CameraControll) and the
// stand-alone rope camera (CameraController): the rig tracks the walker along the rope and pitches
// with its progress; the rig's first child, the camera, aims at the rope's mid point, at the jumping
// walker or straight ahead. The rig carries position and pitch, the camera the aim.
struct SlacklineFollow {
    bool RotateCamera = false;         // aim at the rope's mid point (the walk on the rope)
    bool IsJumping = false;            // aim at the walker (during a jump)
    hl::Ref<hl::Transform> targetObj;  // the walker
    hl::Vec2 angleLimit{0.0f};         // rig pitch in degrees at blend 0 (x) and 1 (y), 0..90
    hl::Vec3 midPointOffset{0.0f};     // world offset added to the mid point when aiming
    hl::Curve xAngleBehave;            // progress along the rope 0..1 -> pitch blend
    hl::Ref<hl::Transform> _cam;       // the rig's first child
    hl::Ref<hl::Transform> _midPoint;  // the rope's moving mid point
    RopeProgress currentRope;          // the rope walked; its progress drives the pitch
    hl::Vec3 offset{0.0f};             // (rig x, rig y, rig z - walker z) at set-up, world axes
    hl::Vec3 desiredPos{0.0f};         // rig position of the last follow step
    hl::Vec3 desiredAngle{0.0f};       // rig world Euler angles: (pitch, yaw at set-up, roll at set-up)
    bool canWork = false;              // the follow is on

    // Starts following a walker along a rope: names them, runs Init, turns the follow on, pitches
    // the rig to angleLimit.x at once and points the camera straight along the rig.
    void Setup(hl::Transform& rig, hl::Transform* walker, hl::Transform* ropeMidPoint,
               RopeProgress rope) noexcept;
    // Captures the rig's offset from the walker and its yaw and roll, finds the camera child and ends
    // the follow. Without a walker the offset keeps its last value.
    void Init(hl::Transform& rig) noexcept;
    // One follow step, late in the frame: the rig's z follows the walker, its pitch follows the
    // progress along the rope, and the camera eases its aim.
    void Step(hl::Transform& rig) noexcept;
};
