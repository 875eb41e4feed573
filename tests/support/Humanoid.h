#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace hl::test {

// An eleven-bone humanoid about 1.75 m tall standing at its root: hips, chest, head, upper and lower
// arms (held out sideways) and upper and lower legs. As a ragdoll every bone gets a capsule, a body
// and a joint to its parent bone: ball joints with limits at the neck, waist, shoulders and hips,
// hinges at the elbows and knees (bending forward and backward as limbs do).
struct HumanoidBone {
    const char* name;
    int parent;
    Vec3 local;   // origin relative to the parent bone (the root for the hips)
    Vec3 centre;  // capsule centre, bone-local
    float radius, height;
    CapsuleCollider::Direction direction;
    float mass;  // kilograms
    enum class Joint { None, Ball, Hinge } joint;
    Vec3 axis;       // twist axis (ball) or hinge axis
    Vec3 swingAxis;  // ball only
    float lowTwist, highTwist, swing1, swing2;  // ball: degrees; hinge: low and high limits
};

inline constexpr CapsuleCollider::Direction kX = CapsuleCollider::Direction::X;
inline constexpr CapsuleCollider::Direction kY = CapsuleCollider::Direction::Y;
inline constexpr HumanoidBone kHumanoidBones[] = {
    {"Hips", -1, {0, 1.0f, 0}, {0, 0, 0}, 0.13f, 0.36f, kX, 10.0f, HumanoidBone::Joint::None, {}, {}, 0, 0, 0, 0},
    {"Chest", 0, {0, 0.12f, 0}, {0, 0.2f, 0}, 0.14f, 0.42f, kY, 10.0f, HumanoidBone::Joint::Ball, {0, 1, 0}, {1, 0, 0}, -30, 30, 30, 30},
    {"Head", 1, {0, 0.45f, 0}, {0, 0.13f, 0}, 0.12f, 0.28f, kY, 4.0f, HumanoidBone::Joint::Ball, {0, 1, 0}, {1, 0, 0}, -40, 40, 30, 30},
    {"UpperArm.L", 1, {-0.2f, 0.36f, 0}, {-0.15f, 0, 0}, 0.055f, 0.32f, kX, 2.0f, HumanoidBone::Joint::Ball, {-1, 0, 0}, {0, 0, 1}, -30, 30, 70, 70},
    {"LowerArm.L", 3, {-0.3f, 0, 0}, {-0.14f, 0, 0}, 0.05f, 0.3f, kX, 1.5f, HumanoidBone::Joint::Hinge, {0, 1, 0}, {}, 0, 130, 0, 0},
    {"UpperArm.R", 1, {0.2f, 0.36f, 0}, {0.15f, 0, 0}, 0.055f, 0.32f, kX, 2.0f, HumanoidBone::Joint::Ball, {1, 0, 0}, {0, 0, 1}, -30, 30, 70, 70},
    {"LowerArm.R", 5, {0.3f, 0, 0}, {0.14f, 0, 0}, 0.05f, 0.3f, kX, 1.5f, HumanoidBone::Joint::Hinge, {0, -1, 0}, {}, 0, 130, 0, 0},
    {"UpperLeg.L", 0, {-0.1f, -0.06f, 0}, {0, -0.21f, 0}, 0.075f, 0.44f, kY, 6.0f, HumanoidBone::Joint::Ball, {0, -1, 0}, {1, 0, 0}, -20, 20, 60, 30},
    {"LowerLeg.L", 7, {0, -0.42f, 0}, {0, -0.21f, 0}, 0.065f, 0.44f, kY, 4.0f, HumanoidBone::Joint::Hinge, {1, 0, 0}, {}, 0, 130, 0, 0},
    {"UpperLeg.R", 0, {0.1f, -0.06f, 0}, {0, -0.21f, 0}, 0.075f, 0.44f, kY, 6.0f, HumanoidBone::Joint::Ball, {0, -1, 0}, {1, 0, 0}, -20, 20, 60, 30},
    {"LowerLeg.R", 9, {0, -0.42f, 0}, {0, -0.21f, 0}, 0.065f, 0.44f, kY, 4.0f, HumanoidBone::Joint::Hinge, {1, 0, 0}, {}, 0, 130, 0, 0},
};
inline constexpr std::size_t kHumanoidBoneCount = std::size(kHumanoidBones);

struct Humanoid {
    GameObject* root = nullptr;
    std::vector<Transform*> bones;  // in table order: parents before children
    std::vector<Rigidbody*> bodies;  // ragdolls only, same order
};

// Builds the humanoid under a new root at `position`. The ragdoll's joints take the built pose as
// their rest pose.
inline Humanoid BuildHumanoid(const std::string& name, const Vec3& position, bool ragdoll) {
    Humanoid h;
    h.root = GameObject::Create(name);
    h.root->GetTransform().SetPosition(position);
    for (const HumanoidBone& entry : kHumanoidBones) {
        Transform* parent = entry.parent < 0 ? &h.root->GetTransform() : h.bones[static_cast<std::size_t>(entry.parent)];
        GameObject* bone = GameObject::Create(entry.name, parent);
        bone->GetTransform().SetLocalPosition(entry.local);
        h.bones.push_back(&bone->GetTransform());
        if (!ragdoll) continue;
        auto* capsule = bone->AddComponent<CapsuleCollider>(entry.radius, entry.height, entry.direction);
        capsule->SetCenter(entry.centre);
        auto* body = bone->AddComponent<Rigidbody>();
        body->SetMass(entry.mass);
        h.bodies.push_back(body);
        Rigidbody* parentBody = entry.parent < 0 ? nullptr : h.bodies[static_cast<std::size_t>(entry.parent)];
        if (entry.joint == HumanoidBone::Joint::Ball) {
            auto* joint = bone->AddComponent<CharacterJoint>();
            joint->SetAxis(entry.axis);
            joint->SetSwingAxis(entry.swingAxis);
            joint->SetTwistLimits(entry.lowTwist, entry.highTwist);
            joint->SetSwingLimits(entry.swing1, entry.swing2);
            joint->SetConnectedBody(parentBody);
        } else if (entry.joint == HumanoidBone::Joint::Hinge) {
            auto* joint = bone->AddComponent<HingeJoint>();
            joint->SetAxis(entry.axis);
            joint->SetLimits(true, entry.lowTwist, entry.highTwist);
            joint->SetConnectedBody(parentBody);
        }
    }
    return h;
}

}  // namespace hl::test
