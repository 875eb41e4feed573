/*
 * Defines the characters' animation as state graphs over generated clips, and hands each character
 * an Animator that runs one of them. A graph is built the first time it is asked for and then
 * shared, as const, by all characters of its kind. Transitions name their target state by text, so
 * renaming a state means changing each transition that leads to it, along with any code that plays
 * it by name.
 */
#include "content/assets/CharacterAnimation.h"

#include <string>

#include "content/assets/CharacterClips.h"
#include "content/assets/Characters.h"
#include "content/assets/Humanoid.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/GameObject.h"

namespace content {

namespace {

using namespace anim_names;
using hl::AnimatorController;
using hl::AnimatorLayer;
using hl::Vec3;

// --- cross-fade durations (seconds) ---
constexpr float kQuickFade = 0.1f;
constexpr float kFade = 0.25f;
constexpr float kSlowFade = 0.4f;

// Rest position of the hips relative to the root: above it for those who stand, as their root is
// at floor level, and below it for the rider, whose root is at the line. A clip built with the
// wrong one would shift the whole body.
const Vec3 kStandingHips(0.0f, humanoid::kHipHeight, 0.0f);
const Vec3 kHangingHips(0.0f, -rider::kHipsDrop, 0.0f);

std::shared_ptr<const AnimatorController> MakeWalkerController() {
    auto c = std::make_shared<AnimatorController>("Walker");
    c->AddBool(std::string(kWalkOnRope))
        .AddTrigger(std::string(kJump))
        .AddTrigger(std::string(kWalkOnPlatform))
        .AddTrigger(std::string(kSetIdle))
        .AddTrigger(std::string(kPlayerWon))
        .AddTrigger(std::string(kTurnAround));
    // Only the walker's and the rider's base layers ask for the IK pass; the bird and the crowd
    // play their clips as they are.
    AnimatorLayer& base = c->AddLayer("Base").SetIKPass(true);
    hl::AnimatorState& idle = base.AddState("Idle", clips::Idle(kStandingHips));
    hl::AnimatorState& platformWalk = base.AddState("PlatformWalk", clips::PlatformWalk(kStandingHips));
    hl::AnimatorState& ropeWalk = base.AddState("RopeWalk", clips::RopeWalk(kStandingHips));
    hl::AnimatorState& balance = base.AddState("Balance", clips::Balance(kStandingHips));
    // No transition leads into Wobble, so it has to be started by name; the any-state transitions
    // below can still leave it.
    base.AddState("Wobble", clips::Wobble(kStandingHips));
    hl::AnimatorState& jump = base.AddState("Jump", clips::Jump(kStandingHips));
    base.AddAnyStateTransition("Jump").If(std::string(kJump)).Duration(kQuickFade);
    base.AddAnyStateTransition("PlatformWalk").If(std::string(kWalkOnPlatform)).Duration(kFade);
    platformWalk.AddTransition("Idle").If(std::string(kSetIdle)).Duration(kFade);
    // On the rope the bool picks the state: set, it leads from Idle or Balance into RopeWalk;
    // cleared, it drops RopeWalk back to Balance.
    idle.AddTransition("RopeWalk").If(std::string(kWalkOnRope)).Duration(kSlowFade);
    balance.AddTransition("RopeWalk").If(std::string(kWalkOnRope)).Duration(kFade);
    ropeWalk.AddTransition("Balance").IfNot(std::string(kWalkOnRope)).Duration(kFade);
    // A jump has two ways out: into RopeWalk when kWalkOnRope is set, or into Balance once the
    // clip has played through, as an exit time of 1.0 is one full pass. Without the second, a jump
    // made while standing would have no end.
    jump.AddTransition("RopeWalk").If(std::string(kWalkOnRope)).Duration(kFade);
    jump.AddTransition("Balance").ExitTime(1.0f).Duration(kFade);

    // The celebration plays over the base at full weight, so that the base layer's fade after a
    // win changes nothing that shows; until then it idles in a state without a clip.
    AnimatorLayer& celebration = c->AddLayer(std::string(kWalkerCelebrationLayerName));
    // Added first, so the layer starts here and leaves the base visible.
    celebration.AddState("Off");
    hl::AnimatorState& winWalk = celebration.AddState("WinWalk", clips::WinWalk(kStandingHips));
    hl::AnimatorState& turnAround = celebration.AddState("TurnAround", clips::TurnAround(kStandingHips));
    celebration.AddState("Cheer", clips::Cheer(kStandingHips));
    // Nothing leads back to Off: after a win the layer goes from WinWalk to TurnAround on its
    // trigger, then on to Cheer by itself, and keeps covering the base.
    celebration.AddAnyStateTransition("WinWalk").If(std::string(kPlayerWon)).Duration(kFade);
    winWalk.AddTransition("TurnAround").If(std::string(kTurnAround)).Duration(kQuickFade);
    turnAround.AddTransition("Cheer").ExitTime(1.0f).Duration(kFade);
    return c;
}

std::shared_ptr<const AnimatorController> MakeRiderController() {
    auto c = std::make_shared<AnimatorController>("Rider");
    // The first six parameters match the walker's in name and type, so the same calls can drive
    // either character; kIsFinish is the rider's own.
    c->AddBool(std::string(kWalkOnRope))
        .AddTrigger(std::string(kJump))
        .AddTrigger(std::string(kWalkOnPlatform))
        .AddTrigger(std::string(kSetIdle))
        .AddTrigger(std::string(kPlayerWon))
        .AddTrigger(std::string(kTurnAround))
        .AddBool(std::string(kIsFinish));
    AnimatorLayer& base = c->AddLayer("Base").SetIKPass(true);
    hl::AnimatorState& idle = base.AddState("Idle", clips::ZiplineIdle(kHangingHips));
    hl::AnimatorState& walk = base.AddState("ZiplineWalk", clips::ZiplineWalk(kHangingHips));
    hl::AnimatorState& hang = base.AddState("Hang", clips::ZiplineHang(kHangingHips));
    // Like the walker's Wobble, the two lean states have no transition leading in and are started
    // by name.
    base.AddState("HangLeanLeft", clips::ZiplineLeanLeft(kHangingHips));
    base.AddState("HangLeanRight", clips::ZiplineLeanRight(kHangingHips));
    hl::AnimatorState& jump = base.AddState("ZiplineJump", clips::ZiplineJump(kHangingHips));
    // Shares its clip with ZiplineWalk but is a state of its own, because it has to leave into
    // TurnAround where ZiplineWalk leaves into Idle.
    hl::AnimatorState& winWalk = base.AddState("WinWalk", clips::ZiplineWalk(kHangingHips), 1.2f);
    hl::AnimatorState& turnAround = base.AddState("TurnAround", clips::TurnAround(kHangingHips));
    base.AddState("Celebration", clips::ZiplineCelebration(kHangingHips));

    base.AddAnyStateTransition("ZiplineJump").If(std::string(kJump)).Duration(kQuickFade);
    base.AddAnyStateTransition("WinWalk").If(std::string(kPlayerWon)).Duration(kFade);
    base.AddAnyStateTransition("ZiplineWalk").If(std::string(kWalkOnPlatform)).Duration(kFade);
    // A second way to the celebration: kIsFinish reaches it from any state, while kPlayerWon goes
    // through WinWalk and TurnAround first.
    base.AddAnyStateTransition("Celebration").If(std::string(kIsFinish)).Duration(kSlowFade);
    walk.AddTransition("Idle").If(std::string(kSetIdle)).Duration(kFade);
    idle.AddTransition("Hang").If(std::string(kWalkOnRope)).Duration(kSlowFade);
    hang.AddTransition("Idle").IfNot(std::string(kWalkOnRope)).Duration(kSlowFade);
    jump.AddTransition("Hang").If(std::string(kWalkOnRope)).Duration(kFade);
    // The fallback for a jump with kWalkOnRope cleared: after one pass the rider settles in Idle,
    // not in Hang.
    jump.AddTransition("Idle").ExitTime(1.0f).Duration(kFade);
    winWalk.AddTransition("TurnAround").If(std::string(kTurnAround)).Duration(kQuickFade);
    turnAround.AddTransition("Celebration").ExitTime(1.0f).Duration(kFade);

    auto arms = std::make_shared<hl::AvatarMask>();
    arms->Add(BonePath(HumanBone::LeftShoulder)).Add(BonePath(HumanBone::RightShoulder));
    // The layer starts at weight 0, so the grip does not show until code raises the weight; the
    // mask then keeps it to the arms, and the base goes on moving the rest of the body.
    c->AddLayer("Grip", 0.0f).SetMask(arms).AddState("Grip", clips::Grip());
    return c;
}

std::shared_ptr<const AnimatorController> MakeBirdController() {
    auto c = std::make_shared<AnimatorController>("Bird");
    c->AddBool(std::string(kIsSitting));
    AnimatorLayer& base = c->AddLayer("Base");
    hl::AnimatorState& fly = base.AddState("Fly", clips::BirdFly());
    hl::AnimatorState& land = base.AddState("Land", clips::BirdLand());
    hl::AnimatorState& sit = base.AddState("Sit", clips::BirdSit());
    hl::AnimatorState& takeOff = base.AddState("TakeOff", clips::BirdTakeOff());
    // Setting kIsSitting takes the bird from Fly through Land to Sit, and clearing it leads
    // through TakeOff back to Fly. Land and TakeOff also lead to each other, so a change of mind
    // halfway turns the bird round at once instead of playing the whole cycle.
    fly.AddTransition("Land").If(std::string(kIsSitting)).Duration(kQuickFade);
    land.AddTransition("TakeOff").IfNot(std::string(kIsSitting)).Duration(kQuickFade);
    land.AddTransition("Sit").ExitTime(1.0f).Duration(kQuickFade);
    sit.AddTransition("TakeOff").IfNot(std::string(kIsSitting)).Duration(kQuickFade);
    takeOff.AddTransition("Land").If(std::string(kIsSitting)).Duration(kQuickFade);
    takeOff.AddTransition("Fly").ExitTime(1.0f).Duration(kQuickFade);
    return c;
}

std::shared_ptr<const AnimatorController> MakeCrowdController() {
    constexpr float kCheerPasses = 3.0f;  // hops before clapping
    constexpr float kClapPasses = 4.0f;
    auto c = std::make_shared<AnimatorController>("Crowd");
    c->AddTrigger(std::string(kWin));
    AnimatorLayer& base = c->AddLayer("Base");
    base.AddState("Idle", clips::CrowdIdle(kStandingHips));
    hl::AnimatorState& cheer = base.AddState("Cheer", clips::Cheer(kStandingHips));
    hl::AnimatorState& clap = base.AddState("Clap", clips::Clap(kStandingHips));
    base.AddAnyStateTransition("Cheer").If(std::string(kWin)).Duration(kFade);
    // Exit times above 1 count passes of a looping clip: three of Cheer, four of Clap, then Cheer
    // again. No transition returns to Idle, so the crowd celebrates from the win on.
    cheer.AddTransition("Clap").ExitTime(kCheerPasses).Duration(kFade);
    clap.AddTransition("Cheer").ExitTime(kClapPasses).Duration(kFade);
    return c;
}

// Names the three bones of each limb from the body outward, upper, lower and end, so that IK can
// bend the middle joint to bring the hand or foot to its goal. The paths come from BonePath, as
// the rider's arm mask does, so both follow the same skeleton.
std::shared_ptr<const hl::Avatar> MakeAvatar() {
    auto avatar = std::make_shared<hl::Avatar>();
    using B = HumanBone;
    avatar->Limb(hl::AvatarIKGoal::LeftHand, BonePath(B::LeftUpperArm), BonePath(B::LeftLowerArm), BonePath(B::LeftHand));
    avatar->Limb(hl::AvatarIKGoal::RightHand, BonePath(B::RightUpperArm), BonePath(B::RightLowerArm), BonePath(B::RightHand));
    avatar->Limb(hl::AvatarIKGoal::LeftFoot, BonePath(B::LeftUpperLeg), BonePath(B::LeftLowerLeg), BonePath(B::LeftFoot));
    avatar->Limb(hl::AvatarIKGoal::RightFoot, BonePath(B::RightUpperLeg), BonePath(B::RightLowerLeg), BonePath(B::RightFoot));
    return avatar;
}

// The avatar is set only for humanoid rigs; the bird goes without one, having no such limbs to
// name.
hl::Animator* AddAnimator(hl::GameObject& root, const std::shared_ptr<const AnimatorController>& controller, bool humanoid) {
    auto* animator = root.AddComponent<hl::Animator>();
    animator->SetController(controller);
    if (humanoid) animator->SetAvatar(HumanoidAvatar());
    return animator;
}

}  // namespace

// A function-local static is built once, on the first call, even if several threads arrive
// together. The returned reference stays valid for later calls, and the accessors below work the
// same way.
const std::shared_ptr<const AnimatorController>& WalkerController() {
    static const std::shared_ptr<const AnimatorController> controller = MakeWalkerController();
    return controller;
}

const std::shared_ptr<const AnimatorController>& RiderController() {
    static const std::shared_ptr<const AnimatorController> controller = MakeRiderController();
    return controller;
}

const std::shared_ptr<const AnimatorController>& BirdController() {
    static const std::shared_ptr<const AnimatorController> controller = MakeBirdController();
    return controller;
}

const std::shared_ptr<const AnimatorController>& CrowdController() {
    static const std::shared_ptr<const AnimatorController> controller = MakeCrowdController();
    return controller;
}

const std::shared_ptr<const hl::Avatar>& HumanoidAvatar() {
    static const std::shared_ptr<const hl::Avatar> avatar = MakeAvatar();
    return avatar;
}

hl::Animator* AddWalkerAnimator(hl::GameObject& walkerRoot) { return AddAnimator(walkerRoot, WalkerController(), true); }
hl::Animator* AddRiderAnimator(hl::GameObject& riderRoot) { return AddAnimator(riderRoot, RiderController(), true); }
hl::Animator* AddBirdAnimator(hl::GameObject& birdRoot) { return AddAnimator(birdRoot, BirdController(), false); }
hl::Animator* AddCrowdAnimator(hl::GameObject& personRoot) { return AddAnimator(personRoot, CrowdController(), true); }

}  // namespace content
