/*
 * Declares the node that places an object in the scene tree and holds its pose. Local getters
 * return the stored fields directly, while world getters go through the mutable cache. Links run
 * both ways, parent_ up and children_ down, and SetParent changes both sides together. Even a
 * const world getter may write the cache of this node and its ancestors, so simultaneous reads
 * from several threads need outside locking.
 */
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace hl {

// Chooses the axes a movement is given in: the fixed scene axes or the transform's own.
enum class Space { World, Self };

// Position, rotation and scale of a scene object, local to its parent. World values are derived and
// cached; changing a local value marks the subtree for recomputation.
class Transform final : public Component {
public:
    // --- world ---
    [[nodiscard]] Vec3 Position() const noexcept;
    // Children keep their local values and so move along; the same holds for the other setters.
    void SetPosition(const Vec3& position) noexcept;
    [[nodiscard]] Quat Rotation() const noexcept;
    void SetRotation(const Quat& rotation) noexcept;
    // The order of the two does not matter, as each is solved against the parent alone.
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation) noexcept;
    // Degrees, each read back in [0, 360).
    [[nodiscard]] Vec3 EulerAngles() const noexcept;
    void SetEulerAngles(const Vec3& degrees) noexcept;
    [[nodiscard]] Vec3 LossyScale() const noexcept;

    // --- local ---
    [[nodiscard]] const Vec3& LocalPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(const Vec3& position) noexcept;
    // Refers to the live field, so it follows later changes; copy it to keep an old value.
    [[nodiscard]] const Quat& LocalRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(const Quat& rotation) noexcept;
    [[nodiscard]] Vec3 LocalEulerAngles() const noexcept;
    void SetLocalEulerAngles(const Vec3& degrees) noexcept;
    [[nodiscard]] const Vec3& LocalScale() const noexcept { return localScale_; }
    void SetLocalScale(const Vec3& scale) noexcept;

    // --- directions (world) ---
    [[nodiscard]] Vec3 Forward() const noexcept;
    [[nodiscard]] Vec3 Right() const noexcept;
    [[nodiscard]] Vec3 Up() const noexcept;
    void SetForward(const Vec3& forward) noexcept;

    // --- moving ---
    void Translate(const Vec3& delta, Space relativeTo = Space::Self) noexcept;
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self) noexcept;
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0)) noexcept;

    // --- conversions ---
    [[nodiscard]] const Mat4& LocalToWorldMatrix() const noexcept;
    // Inverts the matrix on every call, so keep the result when converting many points.
    [[nodiscard]] Mat4 WorldToLocalMatrix() const noexcept;
    [[nodiscard]] Vec3 TransformPoint(const Vec3& local) const noexcept;
    [[nodiscard]] Vec3 InverseTransformPoint(const Vec3& world) const noexcept;
    [[nodiscard]] Vec3 TransformDirection(const Vec3& local) const noexcept;
    [[nodiscard]] Vec3 InverseTransformDirection(const Vec3& world) const noexcept;
    [[nodiscard]] Vec3 TransformVector(const Vec3& local) const noexcept;
    [[nodiscard]] Vec3 InverseTransformVector(const Vec3& world) const noexcept;

    // --- hierarchy ---
    [[nodiscard]] Transform* Parent() const noexcept { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] Transform& Root() noexcept;
    [[nodiscard]] int ChildCount() const noexcept { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* GetChild(int index) const noexcept;
    // A direct child by name, or a path of names separated by '/'; nullptr when absent.
    [[nodiscard]] Transform* Find(std::string_view path) const noexcept;
    [[nodiscard]] int SiblingIndex() const noexcept;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const noexcept;
    // Reparenting a child edits this very list; copy it before moving children in a loop.
    [[nodiscard]] const std::vector<Transform*>& Children() const noexcept { return children_; }

private:
    friend class Engine;
    friend class GameObject;
    // Stops at nodes that are already dirty, so repeated setter calls between two reads walk the
    // subtree once.
    void MarkDirty() noexcept;
    void Refresh() const noexcept;

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    // Sibling order: GetChild and SiblingIndex count by position in this list.
    std::vector<Transform*> children_;

    // Starts true so that the first world read computes the cache.
    mutable bool dirty_ = true;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldScale_{1.0f};
};

}  // namespace hl
