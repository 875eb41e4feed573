#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace hl {

// A collider shaped like a mesh, in the mesh's (the object's) local space. Center offsets it.
//
// The collider takes the mesh's triangles when the mesh is assigned. Assigning the same mesh again
// after changing it in place (and calling Mesh::MarkChanged) refreshes the shape; the refresh reuses
// the collider's storage while the vertex and index counts stay the same, so a mesh bent every frame
// costs no allocation. Edits that are not assigned again are not seen.
// When enabled without a mesh, it takes the one of the MeshFilter on its object, if any.
//
// Convex: the shape is the mesh's convex hull (at most 64 points are kept), which can move with a
// dynamic body and be a trigger. A non-convex mesh is exact but only for static colliders, kinematic
// bodies and triggers; on a dynamic body it is taken as convex, with one warning in the log. A
// non-convex trigger is a surface: it reports what touches its triangles, not what is inside it.
class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(MeshPtr mesh, bool convex = false) : mesh_(std::move(mesh)), convex_(convex) {}

    [[nodiscard]] const MeshPtr& SharedMesh() const noexcept { return mesh_; }
    void SetSharedMesh(MeshPtr mesh);
    [[nodiscard]] bool Convex() const noexcept { return convex_; }
    void SetConvex(bool convex);

    // The mesh version the shape was built from (0 when no shape was built yet).
    [[nodiscard]] std::uint64_t CookedVersion() const noexcept { return cookedVersion_; }

protected:
    [[nodiscard]] detail::ShapeDesc Describe() const noexcept override;

private:
    friend class detail::PhysicsWorld;
    MeshPtr mesh_;
    bool convex_ = false;
    std::uint64_t cookedVersion_ = 0;
};

}  // namespace hl
