#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hl::test {

// Bone paths of the small rig below.
inline constexpr const char* kHips = "Hips";
inline constexpr const char* kSpine = "Hips/Spine";
inline constexpr const char* kLeftUpper = "Hips/Spine/LeftUpperArm";
inline constexpr const char* kLeftLower = "Hips/Spine/LeftUpperArm/LeftLowerArm";
inline constexpr const char* kLeftHand = "Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand";
inline constexpr const char* kRightUpper = "Hips/Spine/RightUpperArm";
inline constexpr const char* kRightLower = "Hips/Spine/RightUpperArm/RightLowerArm";
inline constexpr const char* kRightHand = "Hips/Spine/RightUpperArm/RightLowerArm/RightHand";

// A character at the origin: hips 1 up, spine 0.3 above them, and two straight arms along x from
// shoulders at (+-0.2, 1.5, 0), 0.3 per bone, so the hands rest at (+-0.8, 1.5, 0).
inline GameObject* BuildRig(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    auto child = [](const char* childName, GameObject* parent, Vec3 local) {
        GameObject* g = GameObject::Create(childName, &parent->GetTransform());
        g->GetTransform().SetLocalPosition(local);
        return g;
    };
    GameObject* hips = child("Hips", root, Vec3(0.0f, 1.0f, 0.0f));
    GameObject* spine = child("Spine", hips, Vec3(0.0f, 0.3f, 0.0f));
    for (float side : {-1.0f, 1.0f}) {
        const std::string prefix = side < 0.0f ? "Left" : "Right";
        GameObject* upper = child((prefix + "UpperArm").c_str(), spine, Vec3(side * 0.2f, 0.2f, 0.0f));
        GameObject* lower = child((prefix + "LowerArm").c_str(), upper, Vec3(side * 0.3f, 0.0f, 0.0f));
        child((prefix + "Hand").c_str(), lower, Vec3(side * 0.3f, 0.0f, 0.0f));
    }
    return root;
}

inline std::shared_ptr<Avatar> RigAvatar() {
    auto avatar = std::make_shared<Avatar>();
    avatar->Limb(AvatarIKGoal::LeftHand, kLeftUpper, kLeftLower, kLeftHand);
    avatar->Limb(AvatarIKGoal::RightHand, kRightUpper, kRightLower, kRightHand);
    return avatar;
}

// A looping one-second clip that holds the hips at x = `hipsX`: the hips' x reads back which clips
// are blended and by how much.
inline std::shared_ptr<AnimationClip> HoldHips(const std::string& name, float hipsX, float length = 1.0f, bool loop = true) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    clip->Position(kHips, {{0.0f, {hipsX, 1.0f, 0.0f}}, {length, {hipsX, 1.0f, 0.0f}}}, Interpolation::Linear);
    return clip;
}

inline float HipsX(const GameObject& rig) { return rig.GetTransform().Find(kHips)->LocalPosition().x; }

inline std::string CurrentState(const Animator& a, int layer = 0) {
    const AnimatorStateInfo info = a.GetCurrentStateInfo(layer);
    return info.name != nullptr ? *info.name : std::string("<none>");
}

// Idle (hips at 1) and Walk (hips at 2) switch at once on the bool "Walk"; "Jump" (hips at 3, a
// half-second one-shot) is reached from Idle by a trigger and returns by exit time.
inline std::shared_ptr<AnimatorController> WalkerController() {
    auto c = std::make_shared<AnimatorController>("Walker");
    c->AddBool("Walk").AddTrigger("Jump");
    AnimatorLayer& base = c->AddLayer("Base");
    AnimatorState& idle = base.AddState("Idle", HoldHips("IdleClip", 1.0f));
    AnimatorState& walk = base.AddState("Walk", HoldHips("WalkClip", 2.0f));
    AnimatorState& jump = base.AddState("Jump", HoldHips("JumpClip", 3.0f, 0.5f, false));
    idle.AddTransition("Walk").If("Walk").Duration(0.0f);
    walk.AddTransition("Idle").IfNot("Walk").Duration(0.0f);
    idle.AddTransition("Jump").If("Jump").Duration(0.0f);
    jump.AddTransition("Idle").ExitTime(1.0f).Duration(0.0f);
    return c;
}

}  // namespace hl::test
