#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace hl {
class Animator;
class AnimatorController;
class Avatar;
class GameObject;
}  // namespace hl

namespace content {

// The characters' animator controllers and avatars. Each controller holds exactly the parameters
// the game's code writes for that character, by these names:
//   walker: "WalkOnRope" (bool); "Jump", "WalkOnPlatform", "SetIdle", "PlayerWon", "TurnAround"
//           (triggers)
//   rider:  the walker's six, and "IsFinish" (bool); layer 1 ("Grip") raises the arms to the
//           handle bar and starts at weight 0
//   bird:   "IsSitting" (bool)
//   crowd:  "Win" (trigger)
// Controllers and avatars are built once and shared by every copy of a character.
namespace anim_names {

inline constexpr std::string_view kWalkOnRope = "WalkOnRope";
inline constexpr std::string_view kJump = "Jump";
inline constexpr std::string_view kWalkOnPlatform = "WalkOnPlatform";
inline constexpr std::string_view kSetIdle = "SetIdle";
inline constexpr std::string_view kPlayerWon = "PlayerWon";
inline constexpr std::string_view kTurnAround = "TurnAround";
inline constexpr std::string_view kIsFinish = "IsFinish";
inline constexpr std::string_view kIsSitting = "IsSitting";
inline constexpr std::string_view kWin = "Win";

inline constexpr int kRiderGripLayer = 1;
inline constexpr int kWalkerCelebrationLayer = 1;
inline constexpr std::string_view kWalkerCelebrationLayerName = "Celebration";

}  // namespace anim_names

// Layer 0 ("Base", with the inverse-kinematics pass for the hands on the rod):
//   Idle -> (WalkOnRope) RopeWalk <-> (not WalkOnRope) Balance; from any state: Jump -> Jump,
//   which lands in RopeWalk as soon as WalkOnRope is set again or ends in Balance; WalkOnPlatform
//   -> PlatformWalk -> (SetIdle) Idle. Wobble, the frozen stance, is reached by playing it.
// Layer 1 ("Celebration", full weight over the whole body): Off, a state without a clip that
//   leaves the base showing; from any state PlayerWon -> WinWalk -> (TurnAround) TurnAround ->
//   Cheer. Kept apart so that fading layer 0 out after a win leaves the celebration as it is.
[[nodiscard]] const std::shared_ptr<const hl::AnimatorController>& WalkerController();
// Layer 0 ("Base"): Idle -> (WalkOnRope) Hang -> (not WalkOnRope) Idle; from any state: Jump ->
//   ZiplineJump (-> Hang on WalkOnRope, else back to Idle), WalkOnPlatform -> ZiplineWalk ->
//   (SetIdle) Idle, PlayerWon -> WinWalk -> (TurnAround) TurnAround -> Celebration, IsFinish ->
//   Celebration. HangLeanLeft and HangLeanRight are reached by playing them.
// Layer 1 ("Grip", arms only, weight 0 at start): both hands up on the handle bar.
[[nodiscard]] const std::shared_ptr<const hl::AnimatorController>& RiderController();
// Fly -> (IsSitting) Land -> Sit -> (not IsSitting) TakeOff -> Fly.
[[nodiscard]] const std::shared_ptr<const hl::AnimatorController>& BirdController();
// Idle; from any state "Win" -> Cheer, then Clap and Cheer in turn.
[[nodiscard]] const std::shared_ptr<const hl::AnimatorController>& CrowdController();

// The humanoid's limbs (hands and feet) for the inverse kinematics.
[[nodiscard]] const std::shared_ptr<const hl::Avatar>& HumanoidAvatar();

// An animator on a character's root playing that character's controller.
hl::Animator* AddWalkerAnimator(hl::GameObject& walkerRoot);
hl::Animator* AddRiderAnimator(hl::GameObject& riderRoot);
hl::Animator* AddBirdAnimator(hl::GameObject& birdRoot);
hl::Animator* AddCrowdAnimator(hl::GameObject& personRoot);

}  // namespace content
