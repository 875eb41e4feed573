/*
 * Keeps a tree of poses in which the local position, rotation and scale are the source and the
 * world pose is a cache rebuilt when read. Setters write a local value and call MarkDirty, which
 * spreads down through the children; world readers call Refresh, which works up to the nearest
 * clean ancestor and rebuilds from there down. World setters convert their argument into the
 * parent's space, then go through the local setters. The cache relies on one rule: a clean node
 * has only clean ancestors, so any direct write to a local field or a link must be followed by
 * MarkDirty.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace hl {

namespace {
constexpr float kFlatScale = 1e-12f;  // a parent scale this close to zero has flattened its axis

// Gives translation * rotation * scale, since scaling the columns of the rotation applies the
// scale first, along the node's own axes. With scale (2, 1, 1), no rotation and position (5, 0,
// 0), the local point (1, 0, 0) lands on (7, 0, 0).
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) noexcept {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}
}  // namespace

void Transform::MarkDirty() noexcept {
    if (dirty_) return;  // a dirty node's subtree is dirty already
    dirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::Refresh() const noexcept {
    if (!dirty_) return;
    if (parent_ != nullptr) {
        // The parent's cache is read just below, so it has to be current. This also clears the
        // parent's flag: were it left dirty above a clean child, the early return in MarkDirty
        // would never reach that child again.
        parent_->Refresh();
        world_ = parent_->world_ * Compose(localPosition_, localRotation_, localScale_);
        // Multiplied along the chain rather than taken out of world_, whose columns also carry
        // scale. Normalizing stops rounding errors from growing with depth.
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        // Exact only while no rotated node sits under an unevenly scaled one. With parent scale
        // (2, 1, 1) and a child turned 90 degrees about z, this reports 2 on the child's x axis
        // although that axis now lies along the unstretched y.
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = Compose(localPosition_, localRotation_, localScale_);
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

// --- world ---------------------------------------------------------------------------------------

Vec3 Transform::Position() const noexcept {
    Refresh();
    return Vec3(world_[3]);
}

void Transform::SetPosition(const Vec3& position) noexcept {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

Quat Transform::Rotation() const noexcept {
    Refresh();
    return worldRotation_;
}

void Transform::SetRotation(const Quat& rotation) noexcept {
    // Solves world = parent * local for local. Quaternion products do not commute, so the inverse
    // has to stand on the left.
    SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) noexcept {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::EulerAngles() const noexcept { return Quaternion::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) noexcept { SetRotation(Quaternion::Euler(degrees)); }

Vec3 Transform::LossyScale() const noexcept {
    Refresh();
    return worldScale_;
}

// --- local ---------------------------------------------------------------------------------------

void Transform::SetLocalPosition(const Vec3& position) noexcept {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& rotation) noexcept {
    // Callers pass products of quaternions, whose length drifts with rounding; a rotation that is
    // not of unit length would distort the matrix Compose builds from it.
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

Vec3 Transform::LocalEulerAngles() const noexcept { return Quaternion::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) noexcept { SetLocalRotation(Quaternion::Euler(degrees)); }

void Transform::SetLocalScale(const Vec3& scale) noexcept {
    localScale_ = scale;
    MarkDirty();
}

// --- directions ----------------------------------------------------------------------------------

Vec3 Transform::Forward() const noexcept { return Rotation() * Vec3(0, 0, 1); }
Vec3 Transform::Right() const noexcept { return Rotation() * Vec3(1, 0, 0); }
Vec3 Transform::Up() const noexcept { return Rotation() * Vec3(0, 1, 0); }
void Transform::SetForward(const Vec3& forward) noexcept { SetRotation(Quaternion::LookRotation(forward, Vec3(0, 1, 0))); }

// --- moving --------------------------------------------------------------------------------------

void Transform::Translate(const Vec3& delta, Space relativeTo) noexcept {
    // A Self delta is turned but not scaled, so its length is in world units even under a scaled
    // parent.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) noexcept {
    const Quat turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // On the right the turn acts about the node's own axes; in the other branch it stands on
        // the left and acts about the world axes.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) noexcept {
    const Vec3 forward = worldTarget - Position();
    // The dot product is a squared length, so the limit corresponds to a distance of 1e-6.
    if (glm::dot(forward, forward) < 1e-12f) return;  // looking at itself: keep the rotation
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

// --- conversions ---------------------------------------------------------------------------------

const Mat4& Transform::LocalToWorldMatrix() const noexcept {
    Refresh();
    return world_;
}

Mat4 Transform::WorldToLocalMatrix() const noexcept { return glm::inverse(LocalToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& local) const noexcept { return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const noexcept {
    // Undo translation, rotation and scale one by one: cheaper and steadier than a matrix inverse.
    Refresh();
    const Vec3 unrotated = glm::inverse(worldRotation_) * (world - Vec3(world_[3]));
    // Only a root is undone step by step. Under a parent, world_ may hold a shear that no single
    // rotation and scale can undo, so the full matrix is inverted instead.
    return parent_ == nullptr ? unrotated / localScale_ : Vec3(WorldToLocalMatrix() * Vec4(world, 1.0f));
}

Vec3 Transform::TransformDirection(const Vec3& local) const noexcept { return Rotation() * local; }
Vec3 Transform::InverseTransformDirection(const Vec3& world) const noexcept { return glm::inverse(Rotation()) * world; }
// With w = 0 the translation column drops out, leaving rotation and scale; TransformDirection
// leaves out the scale as well.
Vec3 Transform::TransformVector(const Vec3& local) const noexcept { return Vec3(LocalToWorldMatrix() * Vec4(local, 0.0f)); }
Vec3 Transform::InverseTransformVector(const Vec3& world) const noexcept {
    return Vec3(WorldToLocalMatrix() * Vec4(world, 0.0f));
}

// --- hierarchy -----------------------------------------------------------------------------------

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent != nullptr && parent->IsChildOf(*this)) return;  // would make a loop
    // Read while the old parent is still linked; after the relink these calls would give the pose
    // under the new parent.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    // Joins as the last sibling, while the erase above keeps the order of those left behind.
    if (parent_ != nullptr) parent_->children_.push_back(this);
    dirty_ = false;  // force the subtree walk
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // NOTE: a mirrored parent has a negative scale, which divides like any other; only a flattened
        // axis cannot give the old world scale back, and there the local value stays as it was.
        const Vec3 parentScale = parent_ != nullptr ? parent_->LossyScale() : Vec3(1.0f);
        Vec3 local = localScale_;
        for (int axis = 0; axis < 3; ++axis) {
            // A world scale of 2 under a parent scale of 4 gives 0.5, and under -1 gives -2.
            if (std::abs(parentScale[axis]) > kFlatScale) local[axis] = scale[axis] / parentScale[axis];
        }
        SetLocalScale(local);
    }
    GameObject& object = GetGameObject();
    // A root has nothing above it to switch it off, so it passes true.
    object.UpdateActiveInHierarchy(parent_ == nullptr || parent_->GetGameObject().ActiveInHierarchy());
}

Transform& Transform::Root() noexcept {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const noexcept {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const noexcept {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->GetGameObject().name != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed descent does not end the search, because siblings may share a name: for
        // "arm/hand" a second "arm" is still tried when the first has no "hand".
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const noexcept {
    if (parent_ == nullptr) return 0;
    const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
    // The walk begins at this node, so a transform counts as a child of itself.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

}  // namespace hl
