#pragma once

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace hl {
class Transform;
}
class CameraControll;
class DynamicRope;

namespace content {

// The slackline rope between the gameplay scene's two decks and the gameplay camera rig, as the
// scene would hold them. Values are grouped by the object they belong to.
namespace rope {

// --- rope object: at the world origin, unrotated, so its local space is the world's ---
inline constexpr float kRadius = 0.04f;  // webbing seen from the camera rig: about 10 px near, 3 px far
inline constexpr int kSides = 8;
inline constexpr int kRings = 64;
// The collider's own tube: coarse, since its shape is rebuilt whenever the rope moves.
inline constexpr int kCollisionSides = 3;
inline constexpr int kCollisionRings = 8;
inline constexpr hl::Color kColor{0.96f, 0.55f, 0.12f, 1.0f};  // bright orange webbing
// The rope at rest, before anyone walks it: each handle a third of the way along and this far down,
// a sag of 3/4 of it at the middle.
inline constexpr float kRestHandleDrop = 0.8f;

// --- the traveller's mid point ---
// Height of the mid point above the traveller at set-up (negative: below its feet). The rope bends
// its handles toward the mid point and the traveller rides the rope, so the two settle with the
// traveller a little under 3 x this below the taut line at the middle of the rope, less toward the
// ends: the dip under the walker.
inline constexpr float kMidPointOffset = -0.35f;

// --- motion ---
inline constexpr float kSwaySeconds = 0.8f;  // one sway after each step
inline constexpr float kSwayAmplitude = 0.12f;
inline constexpr int kLeanPerShift = 250;  // degrees of lean per unit of sideways shift
// The traveller rests on the curve (above 10: no blend) until a jump lands and starts one.
inline constexpr float kBlendAtRest = 11.0f;

}  // namespace rope

namespace camera_rig {

// The rig stands behind the start deck, above head height; the walker should start about
// kBehindWalker in front of it so the follow keeps that distance.
inline constexpr float kHeightAboveDeck = 4.0f;
inline constexpr float kBehindStartEdge = 9.0f;
inline constexpr float kBehindWalker = 6.0f;
inline constexpr float kPitchAtStart = 14.0f;  // degrees down at progress 0 ...
inline constexpr float kPitchAtEnd = 22.0f;    // ... and at the end of the rope
// The aim at the mid point looks this far ahead of it and above it, along the rope (world units):
// the walker in the lower third of the view and the rope ahead in the middle.
inline constexpr hl::Vec3 kAimOffset{0.0f, 1.0f, 4.0f};
inline constexpr float kTransitionSpeed = 1.0f;  // transitions last 1 s
inline constexpr float kFieldOfView = 60.0f;

}  // namespace camera_rig

// The slackline rope hanging between the start deck's and the far deck's anchors: a rope object
// (named "SlacklineRope") with its spline, a tube mesh drawn by a mesh renderer, the collider
// keeper and the DynamicRope with its curves and tuning. Hand the returned rope to the slackline
// controller's allRopes; its traveller's ropeMidPoint must be a child of the traveller (the rope
// places it at set-up).
DynamicRope* BuildSlacklineRope(hl::Transform* parent = nullptr);

// The gameplay camera rig ("CameraRig") behind the start deck, with its CameraControll, and its
// camera child ("Main Camera", tagged MainCamera) as child 0. Build it before
// content::BuildDefaultCamera, which then finds this camera and makes none of its own.
CameraControll* BuildCameraRig(hl::Transform* parent = nullptr);

}  // namespace content
