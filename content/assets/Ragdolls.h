#pragma once

#include <span>
#include <string>
#include <vector>

#include "content/assets/Characters.h"
#include "content/assets/Humanoid.h"

namespace hl {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace hl
class RagdollSetup;

namespace content {

// The ragdoll twin of a character: a copy of its bones and meshes, built in the rest pose, with
// rigid bodies and joints on its main bones, hidden until a RagdollSetup on the twin's root swaps
// it in for the character (RagdollSetup::ActivateRagdoll). The twin's RagdollSetup is wired to the
// character: playerObj is the character's root, its bone list names the character's bones in the
// order of the twin's bodies.
struct RagdollTwin {
    hl::GameObject* root = nullptr;    // inactive until the swap
    RagdollSetup* setup = nullptr;     // on the root
    std::vector<hl::Rigidbody*> bodies;         // in the setup's order, parents before children
    std::vector<hl::Transform*> characterBones;  // the character's bone that each body stands for
};

namespace ragdoll {

// --- a person's ragdoll: eleven bodies, about 60 kg ---
inline constexpr float kBodyFriction = 0.8f;
inline constexpr float kLinearDrag = 0.1f;
inline constexpr float kAngularDrag = 2.0f;  // limbs stop flailing soon after landing
// A bird's wings weigh a tenth of its body: damped harder, they stop fluttering against their
// limits once it lies on the ground, so that it comes to rest and sleeps.
inline constexpr float kWingAngularDrag = 5.0f;

}  // namespace ragdoll

// The humanoid bones that carry a body in a person's ragdoll, parents before children. Spine, neck,
// shoulders, hands and feet ride on the body of the bone above them.
[[nodiscard]] std::span<const HumanBone> RagdollBones() noexcept;
// The bird's bones that carry a body: body, head and wings.
[[nodiscard]] std::span<const BirdBone> BirdRagdollBones() noexcept;

// The walker's twin; its copy of the rod is the setup's Joint, which flies off at the swap.
RagdollTwin BuildWalkerRagdoll(const WalkerRig& walker, hl::Transform* parent = nullptr);
// The rider's twin; its copy of the trolley stays on the line while the body falls.
RagdollTwin BuildRiderRagdoll(const RiderRig& rider, hl::Transform* parent = nullptr);
// A crowd person's (or any humanoid's) twin.
RagdollTwin BuildHumanoidRagdoll(const Humanoid& person, hl::Transform* parent = nullptr);
RagdollTwin BuildBirdRagdoll(const BirdRig& bird, hl::Transform* parent = nullptr);

}  // namespace content
