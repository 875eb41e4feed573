#pragma once

#include <array>
#include <string>
#include <string_view>

#include "content/assets/Humanoid.h"

namespace hl {
class GameObject;
class Transform;
}  // namespace hl

namespace content {

// The characters as templates: the slackline walker with its balance rod, the zipline rider under
// its trolley, the bird that visits the rod and the people of the crowd. Each builder makes the
// object tree only (bones, meshes, props); animators, ragdoll twins and game components are added
// by whoever places the character (see CharacterAnimation.h and Ragdolls.h).

// --- the slackline walker ------------------------------------------------------------------------
namespace walker {

inline constexpr float kRodHalfLength = 1.6f;  // the rod reaches well past the shoulders
inline constexpr float kRodRadius = 0.025f;
inline constexpr float kRodHeight = 0.98f;    // above the soles: held at the belly
inline constexpr float kRodReach = 0.34f;     // in front of the body
inline constexpr float kGripHalfSpan = 0.30f;  // each hand this far from the rod's middle
inline constexpr float kSideInset = 0.12f;     // the landing spots, this far in from each end
inline constexpr hl::Color kRodColor{0.92f, 0.90f, 0.84f, 1.0f};

}  // namespace walker

struct WalkerRig {
    Humanoid body;
    hl::Transform* rod = nullptr;        // "Rod": the held rod, a child of the walker's root
    hl::Transform* leftSide = nullptr;   // "LeftSide" and "RightSide": where a bird lands on the rod
    hl::Transform* rightSide = nullptr;
    hl::Transform* leftHandTarget = nullptr;  // where the hands grip the rod (goals for hand IK)
    hl::Transform* rightHandTarget = nullptr;
    hl::Transform* fakeRod = nullptr;  // "FakeRod": a loose rod in the right hand, hidden until a win
};

// The walker (root at the soles, facing +z) holding its rod level in front of it.
WalkerRig BuildWalker(std::string name = "Walker", hl::Transform* parent = nullptr,
                      const HumanoidLook& look = looks::kWalker);

// --- the zipline rider ---------------------------------------------------------------------------
namespace rider {

// The rider's root sits where the trolley's wheels ride the line; the body hangs below.
inline constexpr float kGripDrop = 0.46f;   // the handle bar below the line
inline constexpr float kGripHalfSpan = 0.2f;
inline constexpr float kHipsDrop = 1.36f;   // the hips below the line while hanging
inline constexpr hl::Color kTrolleyMetal{0.58f, 0.60f, 0.64f, 1.0f};
inline constexpr hl::Color kTrolleyPaint{0.90f, 0.30f, 0.12f, 1.0f};

}  // namespace rider

struct RiderRig {
    Humanoid body;
    hl::Transform* trolley = nullptr;  // "Trolley": wheels on the line, the handle bar below
    hl::Transform* leftGrip = nullptr;  // where the hands hold the bar
    hl::Transform* rightGrip = nullptr;
};

RiderRig BuildRider(std::string name = "Rider", hl::Transform* parent = nullptr, const HumanoidLook& look = looks::kRider);

// --- the bird ------------------------------------------------------------------------------------
enum class BirdBone : int { Body, Head, LeftWing, RightWing, Tail, LeftLeg, RightLeg, Count };
inline constexpr int kBirdBoneCount = static_cast<int>(BirdBone::Count);
inline constexpr std::array<std::string_view, kBirdBoneCount> kBirdBoneNames{"Body",      "Head",  "LeftWing", "RightWing",
                                                                             "Tail",      "LeftLeg", "RightLeg"};
[[nodiscard]] constexpr std::string_view BoneName(BirdBone bone) noexcept {
    return kBirdBoneNames[static_cast<std::size_t>(bone)];
}
[[nodiscard]] BirdBone ParentBone(BirdBone bone) noexcept;  // Count: the bird's root
[[nodiscard]] std::string BonePath(BirdBone bone);

namespace bird {

inline constexpr float kBodyHeight = 0.16f;  // the body's centre above the feet
inline constexpr float kWingSpan = 0.95f;     // tip to tip, spread
inline constexpr hl::Color kFeathers{0.96f, 0.96f, 0.94f, 1.0f};
inline constexpr hl::Color kWingFeathers{0.42f, 0.46f, 0.54f, 1.0f};
inline constexpr hl::Color kWingTips{0.16f, 0.17f, 0.20f, 1.0f};
inline constexpr hl::Color kBeak{1.0f, 0.62f, 0.10f, 1.0f};

}  // namespace bird

struct BirdRig {
    hl::GameObject* root = nullptr;  // at the feet, facing +z
    std::array<hl::Transform*, kBirdBoneCount> bones{};

    [[nodiscard]] hl::Transform& Bone(BirdBone bone) const noexcept { return *bones[static_cast<std::size_t>(bone)]; }
};

BirdRig BuildBird(std::string name = "Bird", hl::Transform* parent = nullptr);

// --- the crowd -----------------------------------------------------------------------------------
// One person of the crowd in the `index`-th crowd scheme (wrapping).
Humanoid BuildCrowdPerson(std::string name, int index, hl::Transform* parent = nullptr);

}  // namespace content
