/*
 * Gives each slackline component a callback that binds names to the members of one live instance,
 * so an edit in the overlay acts on the running component. Numbers that may be tuned carry a
 * lowest and highest value, while state that the components compute is marked read-only.
 * ReadOnly() names no field, so it has to stay directly behind the Add it belongs to.
 */
#include "slackline/SlacklineFields.h"

#include "platform/core/Fields.h"
#include "rope/DynamicRope.h"
#include "slackline/PlayerJump.h"
#include "slackline/SittingBird.h"
#include "slackline/WalkingPlayer.h"

namespace slackline {

void RegisterFields() {
    using hl::FieldList;
    hl::Fields::Register<DynamicRope>("DynamicRope", [](DynamicRope& c, FieldList& f) {
        f.Add("shouldUpdateMesh", c.shouldUpdateMesh);
        f.Add("ropeSpeed", c.ropeSpeed, 0.0f, 5.0f);
        f.Add("ropeAmp", c.ropeAmp, 0.0f, 1.0f);
        f.Add("ropeShakeYOffset", c.ropeShakeYOffset, -2.0f, 2.0f);
        f.Add("ReduceXShake", c.ReduceXShake, 0.0f, 1000.0f);
        f.Add("CanWork", c.CanWork);
        f.Add("distanceCovered", c.distanceCovered);
        f.ReadOnly();
        f.Add("shakeOnX", c.shakeOnX);
        f.ReadOnly();
    });
    hl::Fields::Register<WalkingPlayer>("WalkingPlayer", [](WalkingPlayer& c, FieldList& f) {
        f.Add("CanRotate", c.CanRotate);
        f.Add("moveSpeed", c.moveSpeed, 0.0f, 10.0f);
        // An edit lasts until SetupPlayer or SetWeightOnRod next writes TiltForce; the undisturbed
        // value they restore was saved in Awake.
        f.Add("TiltForce", c.TiltForce, 0.0f, 2.0f);
        f.Add("touchSens", c.touchSens, 0.0f, 5.0f);
        f.Add("behaviourAngles", c.behaviourAngles);
        f.Add("shakeSpeed", c.shakeSpeed, 0.0f, 2.0f);
        f.Add("shakeAmplitude", c.shakeAmplitude, 0.0f, 90.0f);
        f.Add("IsStable", c.IsStable);
        f.ReadOnly();
        f.Add("IsJumping", c.IsJumping);
        f.ReadOnly();
        f.Add("IsDead", c.IsDead);
        f.ReadOnly();
        // The lean is recomputed by each lean step, so it is shown and not offered for tuning.
        f.Add("timer", c.timer);
        f.ReadOnly();
        f.Add("smoothTimer", c.smoothTimer);
        f.ReadOnly();
        f.Add("playerZAngle", c.playerZAngle);
        f.ReadOnly();
    });
    hl::Fields::Register<SittingBird>("SittingBird", [](SittingBird& c, FieldList& f) {
        f.Add("sitDuration", c.sitDuration, 0.0f, 10.0f);
        f.Add("flyDuration", c.flyDuration, 0.0f, 10.0f);
        f.Add("isSitting", c.isSitting);
        f.ReadOnly();
        f.Add("sittingSide", c.sittingSide);
        f.ReadOnly();
    });
    hl::Fields::Register<PlayerJump>("PlayerJump", [](PlayerJump& c, FieldList& f) {
        f.Add("jumpHeight", c.jumpHeight, 0.0f, 3.0f);
        // The one range here that starts above zero, which keeps a jump from being tuned to no
        // speed.
        f.Add("jumpSpeed", c.jumpSpeed, 0.1f, 3.0f);
        f.Add("forwardDistance", c.forwardDistance, 0.0f, 0.2f);
    });
}

}  // namespace slackline
