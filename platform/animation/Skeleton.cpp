/*
 * Finds a character's bones by their path of names, and holds limb and mask data keyed by the same
 * kind of path. A Skeleton walks the hierarchy once in its constructor and then records the local
 * poses; later lookups go from path to index to transform. Limb and mask paths are plain strings,
 * stored without checking them against a skeleton.
 */
#include "platform/animation/Skeleton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hl {

// --- avatar ----------------------------------------------------------------------------------------

Avatar& Avatar::Limb(AvatarIKGoal goal, std::string upper, std::string lower, std::string end,
                     std::optional<Vec3> bendDirection) {
    const bool leg = goal == AvatarIKGoal::LeftFoot || goal == AvatarIKGoal::RightFoot;
    LimbBones limb{std::move(upper), std::move(lower), std::move(end),
                   bendDirection.value_or(leg ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 0.0f, -1.0f))};
    // A second call for the same goal replaces the whole limb.
    limbs_[static_cast<std::size_t>(goal)] = std::move(limb);
    return *this;
}

// The pointer leads into this avatar's own array, so it must not outlive the avatar. A goal that
// was given no limb yields null.
const LimbBones* Avatar::FindLimb(AvatarIKGoal goal) const noexcept {
    const auto& limb = limbs_[static_cast<std::size_t>(goal)];
    return limb ? &*limb : nullptr;
}

// --- mask ------------------------------------------------------------------------------------------

AvatarMask& AvatarMask::Add(std::string path, bool withChildren) {
    entries_.push_back(Entry{std::move(path), withChildren});
    return *this;
}

bool AvatarMask::Contains(std::string_view path) const noexcept {
    for (const Entry& e : entries_) {
        if (path == e.path) return true;
        if (!e.withChildren) continue;
        // "" is the animator's own object: everything lies below it.
        if (e.path.empty()) return true;
        // The slash test keeps siblings with a common prefix apart: "Hips/Spine" (10 characters)
        // covers "Hips/Spine/Chest", where path[10] is '/', but not "Hips/Spine1". The size test
        // comes first so that this index exists.
        if (path.size() > e.path.size() && path.starts_with(e.path) && path[e.path.size()] == '/') return true;
    }
    return false;
}

// --- skeleton --------------------------------------------------------------------------------------

Skeleton::Skeleton(Transform& root) {
    Collect(root, std::string());
    // Collect leaves default poses in the entries, so this has to follow it.
    CaptureRestPose();
}

void Skeleton::Collect(Transform& node, const std::string& path) {
    // A repeated path adds no entry, but the walk still goes on into that node's children, whose
    // paths may be new. Parents come before their children, and the root has index 0.
    if (IndexOf(path) < 0) bones_.push_back(BoneEntry{path, Ref<Transform>(&node), Pose{}});
    for (Transform* child : node.Children()) {
        const std::string& name = child->GetGameObject().name;
        Collect(*child, path.empty() ? name : path + "/" + name);
    }
}

int Skeleton::IndexOf(std::string_view path) const noexcept {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].path == path) return static_cast<int>(i);
    }
    return -1;
}

Transform* Skeleton::Bone(int index) const noexcept {
    if (index < 0 || index >= BoneCount()) return nullptr;
    return bones_[static_cast<std::size_t>(index)].transform.Get();
}

Transform* Skeleton::Find(std::string_view path) const noexcept { return Bone(IndexOf(path)); }

// The index must lie in 0..BoneCount() - 1; unlike Bone, this does no range check.
const std::string& Skeleton::Path(int index) const noexcept { return bones_[static_cast<std::size_t>(index)].path; }

const Skeleton::Pose& Skeleton::RestPose(int index) const noexcept { return bones_[static_cast<std::size_t>(index)].rest; }

void Skeleton::CaptureRestPose() noexcept {
    for (BoneEntry& b : bones_) {
        // A destroyed bone is skipped and keeps the rest pose it had, so the indices of the others
        // do not shift.
        if (const Transform* t = b.transform.Get()) b.rest = Pose{t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    }
}

void Skeleton::ApplyRestPose() const noexcept {
    for (const BoneEntry& b : bones_) {
        if (Transform* t = b.transform.Get()) {
            t->SetLocalPosition(b.rest.position);
            t->SetLocalRotation(b.rest.rotation);
            t->SetLocalScale(b.rest.scale);
        }
    }
}

}  // namespace hl
