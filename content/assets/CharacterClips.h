#pragma once

#include <memory>

#include "platform/math/Math.h"

namespace hl {
class AnimationClip;
}

namespace content {

using ClipPtr = std::shared_ptr<const hl::AnimationClip>;

// The characters' animation clips, keyed in code on the bones of Humanoid.h and the bird of
// Characters.h. Humanoid clips that move the hips take where the hips rest (the walker stands on
// its soles, the rider hangs under its trolley). Rotations are local Euler degrees from the rest
// pose: on the left arm a negative z lifts it sideways, a negative x swings it forward; on a leg a
// negative x swings it forward and a positive x on the lower leg bends the knee.
namespace clips {

// --- the slackline walker ---
// Standing at ease with the rod held level in front, breathing.
[[nodiscard]] ClipPtr Idle(const hl::Vec3& hips);
// An ordinary walk along the platform, the rod held in front.
[[nodiscard]] ClipPtr PlatformWalk(const hl::Vec3& hips);
// Careful steps on the rope: knees bent, feet set one before the other on the line, the rod held
// out level. The events "LeftFoot" and "RightFoot" fire as each foot is set down.
[[nodiscard]] ClipPtr RopeWalk(const hl::Vec3& hips);
// Standing on the rope in the balance stance, knees bent, a slow sway.
[[nodiscard]] ClipPtr Balance(const hl::Vec3& hips);
// One frozen pose of a walker about to lose it: twisted, a leg kicked out, head thrown aside.
[[nodiscard]] ClipPtr Wobble(const hl::Vec3& hips);
// A crouch, a spring upward with the knees tucked, and a soft landing (the height itself comes
// from moving the character).
[[nodiscard]] ClipPtr Jump(const hl::Vec3& hips);
// A bouncy walk with the loose rod carried in the right hand and the left fist pumping.
[[nodiscard]] ClipPtr WinWalk(const hl::Vec3& hips);
// Quick steps on the spot while the body turns half round.
[[nodiscard]] ClipPtr TurnAround(const hl::Vec3& hips);
// Arms up in a V, hopping.
[[nodiscard]] ClipPtr Cheer(const hl::Vec3& hips);

// --- the crowd ---
// Standing, shifting weight and looking about.
[[nodiscard]] ClipPtr CrowdIdle(const hl::Vec3& hips);
// Clapping in front of the chest with a little bounce.
[[nodiscard]] ClipPtr Clap(const hl::Vec3& hips);

// --- the zipline rider ---
// Hanging from the handle bar, legs dangling and swinging a little.
[[nodiscard]] ClipPtr ZiplineHang(const hl::Vec3& hips);
// Hanging, leaning into a turn: the body swung out to the side, legs trailing.
[[nodiscard]] ClipPtr ZiplineLeanLeft(const hl::Vec3& hips);
[[nodiscard]] ClipPtr ZiplineLeanRight(const hl::Vec3& hips);
// The walk to the line, arms swinging (the grip layer raises them to the bar).
[[nodiscard]] ClipPtr ZiplineWalk(const hl::Vec3& hips);
// Standing under the line, arms at rest.
[[nodiscard]] ClipPtr ZiplineIdle(const hl::Vec3& hips);
// A hop up to the bar, knees tucked.
[[nodiscard]] ClipPtr ZiplineJump(const hl::Vec3& hips);
// Hanging on at the finish, legs kicking and the body bouncing.
[[nodiscard]] ClipPtr ZiplineCelebration(const hl::Vec3& hips);
// Both arms up on the handle bar: the grip layer's only pose.
[[nodiscard]] ClipPtr Grip();

// --- the bird ---
// Flapping in place above its spot, legs tucked.
[[nodiscard]] ClipPtr BirdFly();
// Wings spread to brake, feet forward, down onto the spot, wings folded.
[[nodiscard]] ClipPtr BirdLand();
// Sitting with folded wings, looking about.
[[nodiscard]] ClipPtr BirdSit();
// A crouch and hard flaps up off the spot.
[[nodiscard]] ClipPtr BirdTakeOff();

}  // namespace clips

}  // namespace content
