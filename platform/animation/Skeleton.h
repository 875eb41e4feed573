#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace hl {

class Transform;

// The limbs the inverse kinematics moves, each a chain of three bones ending in a hand or a foot.
enum class AvatarIKGoal : std::uint8_t { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr std::size_t kIKGoalCount = 4;

// The middle joint of each limb, which a hint position bends toward.
enum class AvatarIKHint : std::uint8_t { LeftKnee, RightKnee, LeftElbow, RightElbow };

// The three bones of one limb by path below the animator's object.
struct LimbBones {
    std::string upper;  // upper arm or upper leg
    std::string lower;  // lower arm or lower leg: the elbow or knee
    std::string end;    // hand or foot
    // Where the middle joint bends, in the animator object's local space, when neither a hint nor
    // the current pose says so (the limb is held straight): elbows back, knees forward by default.
    Vec3 bendDirection{0.0f, 0.0f, -1.0f};
};

// What a character rig tells its animator: the bones of its limbs for the inverse kinematics.
// One avatar serves every copy of a character; share it as std::shared_ptr<const Avatar>.
//
//     auto avatar = std::make_shared<Avatar>();
//     avatar->Limb(AvatarIKGoal::LeftHand, "Hips/Spine/Chest/LeftUpperArm",
//                  "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm",
//                  "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand");
class Avatar {
public:
    // bendDirection as in LimbBones; by default elbows bend back (-z) and knees forward (+z).
    Avatar& Limb(AvatarIKGoal goal, std::string upper, std::string lower, std::string end,
                 std::optional<Vec3> bendDirection = std::nullopt);
    [[nodiscard]] const LimbBones* FindLimb(AvatarIKGoal goal) const noexcept;

private:
    std::array<std::optional<LimbBones>, kIKGoalCount> limbs_;
};

// Which bones a layer may move. A bone is in the mask when its path equals an entry or, for an
// entry added with its children, lies below it. An empty mask holds no bones.
//
//     auto upperBody = std::make_shared<AvatarMask>();
//     upperBody->Add("Hips/Spine");  // the spine and everything on it
class AvatarMask {
public:
    AvatarMask& Add(std::string path, bool withChildren = true);
    [[nodiscard]] bool Contains(std::string_view path) const noexcept;

private:
    struct Entry {
        std::string path;
        bool withChildren;
    };
    std::vector<Entry> entries_;
};

// The bones of one character: every transform below a root, found by its path of names
// ("Hips/Spine/Chest"), with the local pose each had when the skeleton was built (its rest pose).
// Built by an animator over its own object when it binds; paths are unique (the first of two
// siblings with the same name wins, as Transform::Find does).
class Skeleton {
public:
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };

    Skeleton() = default;
    // Walks the hierarchy below root depth-first in child order; root itself is the bone "".
    explicit Skeleton(Transform& root);

    [[nodiscard]] int BoneCount() const noexcept { return static_cast<int>(bones_.size()); }
    // -1 when no bone has that path.
    [[nodiscard]] int IndexOf(std::string_view path) const noexcept;
    // nullptr for a bad index or a bone destroyed since.
    [[nodiscard]] Transform* Bone(int index) const noexcept;
    [[nodiscard]] Transform* Find(std::string_view path) const noexcept;
    [[nodiscard]] const std::string& Path(int index) const noexcept;
    [[nodiscard]] const Pose& RestPose(int index) const noexcept;
    // Takes the bones' current local poses as their rest poses.
    void CaptureRestPose() noexcept;
    // Puts every bone back into its rest pose.
    void ApplyRestPose() const noexcept;

private:
    struct BoneEntry {
        std::string path;
        Ref<Transform> transform;  // empty once the bone is destroyed
        Pose rest;
    };
    void Collect(Transform& node, const std::string& path);

    std::vector<BoneEntry> bones_;
};

}  // namespace hl
