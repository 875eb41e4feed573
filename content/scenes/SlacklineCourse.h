#pragma once

#include "content/scenes/World.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "shell/input/FixedTouchField.h"

namespace hl {
class GameObject;
class Transform;
}  // namespace hl
class BalanceWalk_MiniGame;
class DynamicRope;

namespace content {

// The slackline level of the gameplay scene, as the scene holds it: the controller with the walker
// models on the start deck, their ragdoll twins, the bird that visits the rod, the crowd and its
// finish view on the far deck, a flock lapping over the valley, the wind and the confetti; and
// the in-run UI (the touch area, the in-run panel with its jump button, the tutorial hints).
// Values are grouped by the object they belong to.
namespace course {

// --- positions on the decks (world units) ---
// A 3.5 s walk to the rope; it starts clear of the rope-start camera zone, which it enters on the way.
inline constexpr hl::Vec3 kWalkerStart{0.0f, world::kPlatformTopY, -3.5f};
inline constexpr hl::Vec3 kWinPosition{0.0f, world::kPlatformTopY, world::kFarPlatformEdgeZ + 2.0f};

// --- the walker's balance ---
// The run: the rope at moveSpeed takes 100 / kMoveSpeed seconds (40 s), plus the stops.
inline constexpr float kMoveSpeed = 2.5f;  // hundredths of the rope per second
inline constexpr float kDrift = 0.22f;     // lean per second away from upright (TiltForce)
// A drag of a third of the screen's shorter side leans all the way (a lean of 1).
inline constexpr float kFullLeanDrag = FixedTouchField::kReferenceShortSide / 3.0f;
inline constexpr float kTouchSens = 1000.0f / kFullLeanDrag;
inline constexpr int kBodyRollLimit = 45;  // degrees of roll at full lean
inline constexpr float kStopAngle = 20.0f;  // halts at this roll (a lean of 0.44) ...
inline constexpr float kFallAngle = 36.0f;  // ... falls past this one (0.8); the hints show at 0.75
inline constexpr int kSpineLimit = 15;     // the upper body leans against the fall by 60 % of this
inline constexpr int kRodLimit = 12;       // the rod tips with the raw lean
inline constexpr float kWobbleSpeed = 0.3f;  // wobble loops per second while halted
inline constexpr float kWobbleAmplitude = 50.0f;

// --- the jump ---
inline constexpr float kJumpHeight = 0.7f;   // over the taut rope at the landing point
inline constexpr float kJumpSeconds = 0.9f;  // the jump clip's length

// --- the bird ---
inline constexpr float kBirdArrival = 2.0f;    // seconds of the approach
inline constexpr float kBirdDeparture = 2.5f;  // seconds of the flight away

// --- the crowd ---
inline constexpr int kCrowdCount = 4;
inline constexpr float kCrowdZ = world::kFarPlatformEdgeZ + 4.0f;
inline constexpr float kCrowdSpacing = 1.05f;

// --- the flock ---
inline constexpr int kFlockBirds = 5;
inline constexpr float kFlockSegmentSeconds = 7.0f;

}  // namespace course

// What the controller shows of itself in the run's UI; built by BuildSlacklineUi.
struct SlacklineUi {
    hl::GameObject* gamePanel = nullptr;
    hl::GameObject* leftTutorial = nullptr;
    hl::GameObject* rightTutorial = nullptr;
    hl::GameObject* jumpButton = nullptr;
};

// The touch area (under everything else of the run's screen), the in-run panel with its jump
// button and the two tutorial hints, under `gamePlayScreen`. Wire the jump button's click to the
// controller with WireSlacklineUi once the controller exists.
SlacklineUi BuildSlacklineUi(hl::Transform* gamePlayScreen);

// The slackline mini-game's controller object ("SlacklineMiniGame") and everything it owns, on
// the given rope, wired with WireSlacklineCourse. Hand the controller to the level's task.
BalanceWalk_MiniGame* BuildSlacklineCourse(DynamicRope* rope, const SlacklineUi& ui);

// Hands each walker of the controller's Players (with its animation handler) and the bird the
// controller, and connects their reports to it: arrival, fall, on the rope, celebration over.
void WireSlacklineCourse(BalanceWalk_MiniGame& controller);

}  // namespace content
