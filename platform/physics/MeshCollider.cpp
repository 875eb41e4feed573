/*
 * Tracks which mesh a collider uses and whether its built shape is still current, by comparing
 * mesh versions.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/physics/PhysicsWorld.h"

namespace hl {

void MeshCollider::SetSharedMesh(MeshPtr mesh) {
    if (mesh && mesh == mesh_) {
        if (mesh->Version() == cookedVersion_) return;
        if (InWorld()) detail::PhysicsWorld::Get().RefreshMesh(*this);
        return;
    }
    mesh_ = std::move(mesh);
    // Versions are compared per mesh: a leftover 3 from the old mesh could make a new one at
    // version 3 look already built.
    cookedVersion_ = 0;
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

detail::ShapeDesc MeshCollider::Describe() const noexcept {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Mesh;
    d.mesh = mesh_.get();
    d.convex = convex_;
    return d;
}

}  // namespace hl
