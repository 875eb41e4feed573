#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace hl {
class GameObject;
class Transform;
}  // namespace hl

namespace content {

// The low-poly humanoid every person in the game is built from: a tree of named bone objects, one
// flat-shaded mesh on each bone (rigid parts), chunky proportions (a large head on short limbs) and
// a few flat colours. In the rest pose all bones are unrotated: the character faces +z, its left is
// -x, arms hang straight down and legs stand straight, so a clip's rotations read as "lift the arm
// sideways by 80 degrees" from there.
enum class HumanBone : int {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::Count);

// Bone object names, in HumanBone order.
inline constexpr std::array<std::string_view, kHumanBoneCount> kHumanBoneNames{
    "Hips",          "Spine",         "Chest",        "Neck",          "Head",          "LeftShoulder", "LeftUpperArm",
    "LeftLowerArm",  "LeftHand",      "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg",
    "LeftLowerLeg",  "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

[[nodiscard]] constexpr std::string_view BoneName(HumanBone bone) noexcept {
    return kHumanBoneNames[static_cast<std::size_t>(bone)];
}

// The parent of each bone (Count for the hips, whose parent is the character's root).
[[nodiscard]] HumanBone ParentBone(HumanBone bone) noexcept;
// The path of a bone below the character's root, names joined by '/' ("Hips/Spine/Chest").
[[nodiscard]] std::string BonePath(HumanBone bone);

namespace humanoid {

// --- proportions (world units; about 1.7 tall) ---
inline constexpr float kHipHeight = 0.74f;       // hips above the soles in the rest pose
inline constexpr float kUpperArmLength = 0.24f;  // shoulder joint to elbow
inline constexpr float kLowerArmLength = 0.21f;  // elbow to wrist
inline constexpr float kUpperLegLength = 0.32f;
inline constexpr float kLowerLegLength = 0.30f;
inline constexpr float kHeadRadius = 0.21f;  // a large head: a quarter of the height
inline constexpr float kHeight = 1.69f;

// A bone's offset from its parent in the rest pose.
[[nodiscard]] hl::Vec3 RestOffset(HumanBone bone) noexcept;

}  // namespace humanoid

// What a person wears on the head.
enum class HeadWear { Hair, Helmet, Cap };

// The flat colours of one person.
struct HumanoidLook {
    std::string_view name;
    hl::Color skin;
    hl::Color hair;
    hl::Color shirt;
    hl::Color trousers;
    hl::Color shoes;
    hl::Color accent;  // belt, helmet or cap, the rod's weights
    HeadWear headWear = HeadWear::Hair;
    bool longSleeves = false;
};

// --- colour schemes ------------------------------------------------------------------------------
namespace looks {

inline constexpr hl::Color kEyes{0.07f, 0.06f, 0.09f, 1.0f};

// The slackline walker: a red top and navy trousers, clear against the orange rope and the sky.
inline constexpr HumanoidLook kWalker{"Walker",
                                      {0.96f, 0.76f, 0.60f, 1.0f},
                                      {0.30f, 0.19f, 0.11f, 1.0f},
                                      {0.88f, 0.20f, 0.20f, 1.0f},
                                      {0.16f, 0.22f, 0.42f, 1.0f},
                                      {0.95f, 0.95f, 0.92f, 1.0f},
                                      {1.00f, 0.80f, 0.12f, 1.0f}};
// The zipline rider: a yellow jacket, a helmet, dark green trousers.
inline constexpr HumanoidLook kRider{"Rider",
                                     {0.78f, 0.56f, 0.40f, 1.0f},
                                     {0.12f, 0.10f, 0.09f, 1.0f},
                                     {1.00f, 0.78f, 0.10f, 1.0f},
                                     {0.18f, 0.34f, 0.25f, 1.0f},
                                     {0.20f, 0.20f, 0.22f, 1.0f},
                                     {0.15f, 0.55f, 0.95f, 1.0f},
                                     HeadWear::Helmet,
                                     true};

// Schemes for the crowd at the finish, in the order crowd people take them.
[[nodiscard]] std::span<const HumanoidLook> Crowd() noexcept;

}  // namespace looks

// The meshes of one look, one per bone (nullptr for bones that show nothing). Built once and
// shared by a character and its ragdoll twin.
struct HumanoidParts {
    std::array<hl::MeshPtr, kHumanBoneCount> meshes;
};

[[nodiscard]] HumanoidParts MakeHumanoidParts(const HumanoidLook& look);

// A built humanoid: its root object (at the soles, unless hips are placed elsewhere) and its bones.
struct Humanoid {
    hl::GameObject* root = nullptr;
    std::array<hl::Transform*, kHumanBoneCount> bones{};

    [[nodiscard]] hl::Transform& Bone(HumanBone bone) const noexcept { return *bones[static_cast<std::size_t>(bone)]; }
};

// Builds the bone tree with its meshes under a new root object `name`. `hips` is where the hips sit
// below the root (a rider hangs under its trolley); by default the root is at the soles.
Humanoid BuildHumanoid(std::string name, const HumanoidParts& parts, hl::Transform* parent = nullptr,
                       const hl::Vec3& hips = hl::Vec3(0.0f, humanoid::kHipHeight, 0.0f));

// Builds the bones and meshes of a humanoid under an existing root object.
Humanoid BuildHumanoidOn(hl::GameObject& root, const HumanoidParts& parts,
                         const hl::Vec3& hips = hl::Vec3(0.0f, humanoid::kHipHeight, 0.0f));

}  // namespace content
