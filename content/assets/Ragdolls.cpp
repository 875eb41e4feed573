/*
 * Builds a hidden physics double of a walker, rider, plain person or bird. Each public builder
 * makes a root at the character, recreates the bones with the character's own meshes, adds bodies,
 * colliders and joints, copies any prop, and calls Finish last to wire up RagdollSetup and switch
 * the twin off. The twin's bodies and the character's bones are two parallel lists: entry i of one
 * belongs to entry i of the other. That pairing rests on the bone order in the constant arrays
 * below, which the rigging code has to follow.
 */
#include "content/assets/Ragdolls.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "character/RagdollSetup.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

namespace {

using hl::Vec3;
using B = HumanBone;
using Capsule = hl::CapsuleCollider;

// The order is a contract: RigHumanoid must push bodies in this sequence, and parents come before
// their children so that a joint can find its parent's body. Spine, neck, shoulders, hands and
// feet get no body.
constexpr std::array<HumanBone, 11> kRagdollBones{B::Hips,         B::Chest,        B::Head,          B::LeftUpperArm,
                                                  B::LeftLowerArm, B::RightUpperArm, B::RightLowerArm, B::LeftUpperLeg,
                                                  B::LeftLowerLeg, B::RightUpperLeg, B::RightLowerLeg};
// The same contract for birds: BuildBirdRagdoll pushes its bodies in this order.
constexpr std::array<BirdBone, 4> kBirdRagdollBones{BirdBone::Body, BirdBone::Head, BirdBone::LeftWing, BirdBone::RightWing};

const hl::PhysicsMaterial kSkin{ragdoll::kBodyFriction, 0.0f};
constexpr float kShoulderSwing = 88.0f;
constexpr float kStandingArmLift = 80.0f;  // degrees, see RigHumanoid
constexpr float kHangingArmLift = 150.0f;

// Returns null for an object without a mesh filter. Callers rely on that: CopyProp then leaves out
// the renderer, and BuildTwin passes the null on as a bone that shows nothing.
hl::MeshPtr MeshOf(const hl::Transform& t) {
    const auto* filter = t.GetGameObject().GetComponent<hl::MeshFilter>();
    return filter != nullptr ? filter->mesh : nullptr;
}

// Copies one object without its children, sharing its mesh. The pose is copied relative to the
// parent, so `parent` has to correspond to the original's own parent for the copy to land in the
// same place. Scale is not carried over.
hl::GameObject* CopyProp(const hl::Transform& original, hl::Transform* parent) {
    hl::GameObject* copy = hl::GameObject::Create(original.GetGameObject().name, parent);
    copy->GetTransform().SetLocalPosition(original.LocalPosition());
    copy->GetTransform().SetLocalRotation(original.LocalRotation());
    if (hl::MeshPtr mesh = MeshOf(original)) {
        copy->AddComponent<hl::MeshFilter>(mesh);
        copy->AddComponent<hl::MeshRenderer>(hl::Material::Lit(hl::Color::kWhite));
    }
    return copy;
}

hl::GameObject* MakeRoot(const hl::GameObject& character, hl::Transform* parent) {
    hl::GameObject* root = hl::GameObject::Create(character.name + "Ragdoll", parent);
    // Uses the world pose, since the twin may hang under a different parent than the character.
    root->GetTransform().SetPositionAndRotation(character.GetTransform().Position(), character.GetTransform().Rotation());
    return root;
}

// Gives each body the common drag values; a caller that needs others, as the bird's wings do, sets
// them afterwards.
hl::Rigidbody* AddBody(hl::Transform& bone, float mass) {
    auto* body = bone.GetGameObject().AddComponent<hl::Rigidbody>();
    body->SetMass(mass);
    body->SetDrag(ragdoll::kLinearDrag);
    body->SetAngularDrag(ragdoll::kAngularDrag);
    return body;
}

// The extra arguments go to the collider's constructor (its dimensions), while the centre is set
// separately, in the bone's local space.
template <class C, class... Args>
C* AddCollider(hl::Transform& bone, const Vec3& centre, Args&&... args) {
    auto* collider = bone.GetGameObject().AddComponent<C>(std::forward<Args>(args)...);
    collider->SetCenter(centre);
    collider->SetMaterial(kSkin);
    return collider;
}

// A ball joint twisting about `twist` (a local axis of the child), swinging about `swing` and the
// axis across both.
void Ball(hl::Transform& child, hl::Rigidbody* parent, const Vec3& anchor, const Vec3& twist, const Vec3& swing,
          float lowTwist, float highTwist, float swing1, float swing2) {
    auto* joint = child.GetGameObject().AddComponent<hl::CharacterJoint>();
    joint->SetAnchor(anchor);
    joint->SetAxis(twist);
    joint->SetSwingAxis(swing);
    joint->SetTwistLimits(lowTwist, highTwist);
    joint->SetSwingLimits(swing1, swing2);
    joint->SetConnectedBody(parent);
}

// A hinge about the child's local x axis (elbows and knees), within [min, max] degrees of the pose
// the twin is built in, positive as a positive turn about x.
void Hinge(hl::Transform& child, hl::Rigidbody* parent, float minAngle, float maxAngle) {
    auto* joint = child.GetGameObject().AddComponent<hl::HingeJoint>();
    joint->SetAxis(Vec3(1.0f, 0.0f, 0.0f));
    joint->SetLimits(true, minAngle, maxAngle);
    joint->SetConnectedBody(parent);
}

// Bodies, colliders and joints on a humanoid twin's bones, in kRagdollBones order. The joints take
// the pose the bones stand in as their rest, and a shoulder swings at most 88 degrees from it
// either way, so the arms are raised `armLift` degrees sideways first: lifted 80, a cone reaches
// from hanging down to cheering; a rider, who hangs from its hands, is built with them higher.
std::vector<hl::Rigidbody*> RigHumanoid(const Humanoid& twin, float armLift) {
    using namespace humanoid;
    std::vector<hl::Rigidbody*> bodies;
    auto bone = [&](HumanBone b) -> hl::Transform& { return twin.Bone(b); };
    // Finds a body by the bone's position in kRagdollBones, which works only once that body has
    // been pushed: the chest is entry 1, so it can be asked for after the second push. A bone
    // outside the list would index past the end.
    auto body = [&](HumanBone b) { return bodies[static_cast<std::size_t>(std::find(kRagdollBones.begin(), kRagdollBones.end(), b) - kRagdollBones.begin())]; };

    // --- trunk and head ---
    bodies.push_back(AddBody(bone(B::Hips), 11.0f));
    AddCollider<hl::BoxCollider>(bone(B::Hips), Vec3(0.0f, -0.02f, 0.0f), Vec3(0.32f, 0.18f, 0.21f));
    // The spine has no body of its own; its box fills the trunk between hips and chest.
    AddCollider<hl::BoxCollider>(bone(B::Spine), Vec3(0.0f, 0.07f, 0.0f), Vec3(0.32f, 0.16f, 0.21f));
    bodies.push_back(AddBody(bone(B::Chest), 15.0f));
    AddCollider<hl::BoxCollider>(bone(B::Chest), Vec3(0.0f, 0.11f, 0.0f), Vec3(0.40f, 0.26f, 0.23f));
    Ball(bone(B::Chest), body(B::Hips), Vec3(0.0f, -0.15f, 0.0f), Vec3(0, 1, 0), Vec3(1, 0, 0), -25.0f, 25.0f, 35.0f, 25.0f);
    bodies.push_back(AddBody(bone(B::Head), 5.0f));
    AddCollider<hl::SphereCollider>(bone(B::Head), Vec3(0.0f, 0.19f, 0.0f), kHeadRadius);
    Ball(bone(B::Head), body(B::Chest), Vec3(0.0f, -0.05f, 0.0f), Vec3(0, 1, 0), Vec3(1, 0, 0), -45.0f, 45.0f, 35.0f, 30.0f);

    // --- arms: the lower arm's capsule takes in the hand ---
    for (const auto& [upper, lower] : {std::pair{B::LeftUpperArm, B::LeftLowerArm}, std::pair{B::RightUpperArm, B::RightLowerArm}}) {
        // The left arm points to -x when lifted, which takes a negative turn about z; the right
        // arm mirrors it. This has to come before the joint is added. With a lift of 80, the 88
        // degree swing spans -8 to 168 degrees from hanging straight down; with 150 it spans 62 to
        // 238.
        bone(upper).SetLocalEulerAngles(Vec3(0.0f, 0.0f, upper == B::LeftUpperArm ? -armLift : armLift));
        bodies.push_back(AddBody(bone(upper), 2.2f));
        AddCollider<Capsule>(bone(upper), Vec3(0.0f, -kUpperArmLength * 0.5f, 0.0f), 0.07f, kUpperArmLength + 0.1f);
        // The bone's local -y runs down the arm, so the twist turns the arm about its own length.
        Ball(bone(upper), body(B::Chest), Vec3(0.0f), Vec3(0, -1, 0), Vec3(0, 0, 1), -45.0f, 45.0f, kShoulderSwing, kShoulderSwing);
        bodies.push_back(AddBody(bone(lower), 1.6f));
        // Centred 0.16 below the elbow instead of at half the forearm's length (0.105), so the
        // capsule reaches past the wrist at 0.21.
        AddCollider<Capsule>(bone(lower), Vec3(0.0f, -0.16f, 0.0f), 0.055f, kLowerArmLength + 0.13f);
        // A negative turn about x brings a hanging forearm towards +z, the way the character
        // faces. The upper limit of 0 keeps the elbow from bending backwards.
        Hinge(bone(lower), body(upper), -140.0f, 0.0f);  // the forearm folds forward
    }

    // --- legs: the foot's box rides on the lower leg ---
    for (const auto& [upper, lower, foot] : {std::tuple{B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot},
                                             std::tuple{B::RightUpperLeg, B::RightLowerLeg, B::RightFoot}}) {
        bodies.push_back(AddBody(bone(upper), 7.0f));
        AddCollider<Capsule>(bone(upper), Vec3(0.0f, -kUpperLegLength * 0.5f, 0.0f), 0.09f, kUpperLegLength + 0.14f);
        Ball(bone(upper), body(B::Hips), Vec3(0.0f), Vec3(0, -1, 0), Vec3(1, 0, 0), -20.0f, 20.0f, 80.0f, 35.0f);
        bodies.push_back(AddBody(bone(lower), 4.2f));
        AddCollider<Capsule>(bone(lower), Vec3(0.0f, -kLowerLegLength * 0.5f, 0.0f), 0.07f, kLowerLegLength + 0.1f);
        AddCollider<hl::BoxCollider>(bone(foot), Vec3(0.0f, -0.04f, 0.045f), Vec3(0.12f, 0.08f, 0.25f));
        // The range is the elbow's mirrored: a positive turn about x takes the shin towards -z,
        // and 0 stops the knee at straight.
        Hinge(bone(lower), body(upper), 0.0f, 140.0f);  // the shin folds back
    }
    return bodies;
}

// A humanoid twin of `character` with bodies on its main bones, under a new root at the character.
RagdollTwin BuildTwin(const Humanoid& character, hl::Transform* parent, float armLift) {
    RagdollTwin twin;
    twin.root = MakeRoot(*character.root, parent);
    HumanoidParts parts;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        // Collects the character's existing meshes instead of building new ones, so the twin
        // matches its look without being told which look that is.
        parts.meshes[static_cast<std::size_t>(i)] = MeshOf(*character.bones[static_cast<std::size_t>(i)]);
    }
    // The hips offset comes from the character because a rider's hips do not sit at the standing
    // height. It is read at the time of the call; the other bones start in the rest pose, whatever
    // pose the character is in.
    const Humanoid bones = BuildHumanoidOn(*twin.root, parts, character.Bone(B::Hips).LocalPosition());
    twin.bodies = RigHumanoid(bones, armLift);
    // Filled from the same array that orders the bodies, so both lists hold 11 entries that match
    // by index.
    for (HumanBone b : kRagdollBones) twin.characterBones.push_back(&character.Bone(b));
    return twin;
}

// Wires the twin's RagdollSetup to the character and hides the twin.
void Finish(RagdollTwin& twin, const hl::GameObject& character, hl::Transform* joint) {
    twin.setup = twin.root->AddComponent<RagdollSetup>();
    twin.setup->playerObj = &character.GetTransform();
    twin.setup->ragdollObj = &twin.root->GetTransform();
    twin.setup->Joint = joint;
    // SetRig takes lists of hl::Ref, so these are built from the twin's plain pointer lists. The
    // new lists are moved away and the twin keeps its own for the caller.
    std::vector<hl::Ref<hl::Transform>> bones(twin.characterBones.begin(), twin.characterBones.end());
    std::vector<hl::Ref<hl::Rigidbody>> bodies(twin.bodies.begin(), twin.bodies.end());
    twin.setup->SetRig(std::move(bones), std::move(bodies));
    // Comes last, once bones, bodies and setup are all in place.
    twin.root->SetActive(false);
}

}  // namespace

// Views of constant arrays with static storage, so they stay valid for the whole run. Their order
// is that of RagdollTwin::bodies.
std::span<const HumanBone> RagdollBones() noexcept { return kRagdollBones; }
std::span<const BirdBone> BirdRagdollBones() noexcept { return kBirdRagdollBones; }

RagdollTwin BuildWalkerRagdoll(const WalkerRig& walker, hl::Transform* parent) {
    RagdollTwin twin = BuildTwin(walker.body, parent, kStandingArmLift);
    // The rod is copied before Finish because its transform is handed over as the setup's Joint.
    // It hangs under the twin's root, not under a hand, and gets no body here.
    hl::GameObject* rod = CopyProp(*walker.rod, &twin.root->GetTransform());
    Finish(twin, *walker.body.root, &rod->GetTransform());
    return twin;
}

RagdollTwin BuildRiderRagdoll(const RiderRig& rider, hl::Transform* parent) {
    RagdollTwin twin = BuildTwin(rider.body, parent, kHangingArmLift);
    // The trolley copy is there to be seen: it gets no body, and the setup receives a null Joint.
    CopyProp(*rider.trolley, &twin.root->GetTransform());
    Finish(twin, *rider.body.root, nullptr);
    return twin;
}

RagdollTwin BuildHumanoidRagdoll(const Humanoid& person, hl::Transform* parent) {
    RagdollTwin twin = BuildTwin(person, parent, kStandingArmLift);
    Finish(twin, *person.root, nullptr);
    return twin;
}

RagdollTwin BuildBirdRagdoll(const BirdRig& bird, hl::Transform* parent) {
    RagdollTwin twin;
    twin.root = MakeRoot(*bird.root, parent);
    std::array<hl::Transform*, kBirdBoneCount> bones{};
    for (int i = 0; i < kBirdBoneCount; ++i) {
        const auto bone = static_cast<BirdBone>(i);
        const BirdBone up = ParentBone(bone);
        // A bone's parent must come earlier in BirdBone order, or its entry here would still be
        // null. Count stands for the twin's root.
        hl::Transform* under = up == BirdBone::Count ? &twin.root->GetTransform() : bones[static_cast<std::size_t>(up)];
        // Unlike a humanoid twin, the bird's takes over the local pose each bone has at this
        // moment, and the joints added below start from that pose.
        bones[static_cast<std::size_t>(i)] = &CopyProp(bird.Bone(bone), under)->GetTransform();
    }
    auto bone = [&](BirdBone b) -> hl::Transform& { return *bones[static_cast<std::size_t>(b)]; };

    // Kept in a variable because head and wings all join directly to it. With the head at 0.1 and
    // two wings at 0.05, the bird's mass comes to 0.7.
    hl::Rigidbody* body = AddBody(bone(BirdBone::Body), 0.5f);
    AddCollider<Capsule>(bone(BirdBone::Body), Vec3(0.0f), 0.1f, 0.34f, Capsule::Direction::Z);
    twin.bodies.push_back(body);
    twin.bodies.push_back(AddBody(bone(BirdBone::Head), 0.1f));
    AddCollider<hl::SphereCollider>(bone(BirdBone::Head), Vec3(0.0f, 0.03f, 0.02f), 0.075f);
    Ball(bone(BirdBone::Head), body, Vec3(0.0f), Vec3(0, 1, 0), Vec3(1, 0, 0), -50.0f, 50.0f, 40.0f, 40.0f);
    for (BirdBone wing : {BirdBone::LeftWing, BirdBone::RightWing}) {
        // Left is -x, so the sign mirrors the wing: the left box is centred at -0.2 and 0.4 wide,
        // reaching from the wing's joint at 0 out to -0.4.
        const float side = wing == BirdBone::LeftWing ? -1.0f : 1.0f;
        twin.bodies.push_back(AddBody(bone(wing), 0.05f));
        // Replaces the general angular drag that AddBody has just set.
        twin.bodies.back()->SetAngularDrag(ragdoll::kWingAngularDrag);
        AddCollider<hl::BoxCollider>(bone(wing), Vec3(side * 0.2f, 0.0f, -0.03f), Vec3(0.4f, 0.02f, 0.18f));
        // Twisting along the span; flapping about z and folding back about y, both wide.
        Ball(bone(wing), body, Vec3(0.0f), Vec3(side, 0, 0), Vec3(0, 0, 1), -30.0f, 30.0f, 85.0f, 85.0f);
    }
    for (BirdBone b : kBirdRagdollBones) twin.characterBones.push_back(&bird.Bone(b));
    Finish(twin, *bird.root, nullptr);
    return twin;
}

}  // namespace content
