/*
 * Turns a collider's description and its object's world scale into the Bullet shape that stands
 * for it. BuildShape picks the shape by kind and leaves the description, scale and shape in the
 * slot, where the rest of the world reads them. Mesh colliders first pass CheckMesh, then become
 * either a convex hull or, through CookMesh, a triangle mesh that reads the slot's own vertex and
 * index arrays. Volume works from the finished shape, so it needs the description and the shape to
 * come from the same build.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldParts.h"

namespace hl::detail {

namespace {

constexpr int kMaxHullPoints = 64;
constexpr float kMinExtent = 1.0e-4f;  // shapes never shrink below this (a zero box is a point)
constexpr float kDefaultMargin = 0.04f;

}  // namespace

// --- shapes ----------------------------------------------------------------------------------------

void PhysicsWorld::CookMesh(ColliderSlot& slot, const Mesh& mesh) {
    const std::size_t vertexCount = mesh.vertices.size();
    const std::size_t triangleCount = mesh.indices.size() / 3;
    // With equal counts the resizes below leave both arrays where they are, so the existing
    // interface, which holds raw pointers into them, stays valid and only the numbers change.
    // RefreshMesh relies on this to update a mesh in place. With other counts the arrays may move,
    // so a new interface is made.
    const bool sameCounts = slot.meshInterface && slot.vertices.size() == vertexCount * 3 &&
                            slot.indices.size() == triangleCount * 3;
    slot.vertices.resize(vertexCount * 3);
    slot.indices.resize(triangleCount * 3);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        slot.vertices[i * 3 + 0] = mesh.vertices[i].x;
        slot.vertices[i * 3 + 1] = mesh.vertices[i].y;
        slot.vertices[i * 3 + 2] = mesh.vertices[i].z;
    }
    for (std::size_t i = 0; i < triangleCount * 3; ++i) slot.indices[i] = static_cast<int>(mesh.indices[i]);
    if (!sameCounts) {
        slot.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(triangleCount), slot.indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(vertexCount), slot.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    }
}

// Leftover indices that make no whole triangle are ignored here and in CookMesh: 7 indices count
// as 2 triangles and the seventh is not looked at. The error is logged only while warned is false,
// so a mesh that stays bad does not fill the log at each rebuild.
bool CheckMesh(const Mesh& mesh, const Collider& owner, bool& warned) {
    const std::size_t triangleCount = mesh.indices.size() / 3;
    bool ok = triangleCount > 0 && mesh.vertices.size() >= 3;
    for (std::size_t i = 0; ok && i < triangleCount * 3; ++i) ok = mesh.indices[i] < mesh.vertices.size();
    if (!ok && !warned) {
        warned = true;
        Debug::LogError("mesh collider on \"" + owner.GetGameObject().name + "\": mesh \"" + mesh.name +
                        "\" has no triangles or an index past its vertices; the collider stays empty");
    }
    return ok;
}

// Returns false only for a mesh collider without a usable mesh; the slot then has no shape and
// Attach adds nothing to the world.
bool PhysicsWorld::BuildShape(ColliderSlot& slot, bool onDynamicBody) {
    Collider& owner = *slot.owner;
    slot.desc = owner.Describe();
    const ShapeDesc& d = slot.desc;
    const Vec3 scale = AbsScale(owner.GetTransform());
    // PushTransforms compares the current scale with this one to see when the shape must be built
    // again.
    slot.builtScale = scale;
    // The old triangle shape points to the slot's mesh interface, so it has to go before that
    // interface is replaced below.
    slot.shape.reset();
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            const Vec3 half = glm::max(glm::abs(d.size) * scale * 0.5f, Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Thin boxes get a thinner margin, so that it stays a small part of the box: a
            // smallest half extent of 0.1 gives 0.02, and from 0.2 upwards it is the default 0.04.
            box->setMargin(std::min(kDefaultMargin, 0.2f * std::min({half.x, half.y, half.z})));
            slot.shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            const float r = std::max(std::abs(d.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            slot.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            // The radius follows the larger scale of the two axes across the capsule; for axis 1
            // these are 2 and 0.
            const float cross = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(std::abs(d.radius) * cross, kMinExtent);
            // Bullet wants the distance between the cap centres, not the full height: height 2 and
            // radius 0.5 at scale 1 give 1. A height below two radii gives 0, which is a sphere.
            const float between = std::max(0.0f, std::abs(d.height) * scale[axis] - 2.0f * r);
            if (axis == 0) slot.shape = std::make_unique<btCapsuleShapeX>(r, between);
            else if (axis == 1) slot.shape = std::make_unique<btCapsuleShape>(r, between);
            else slot.shape = std::make_unique<btCapsuleShapeZ>(r, between);
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            auto& meshCollider = static_cast<MeshCollider&>(owner);
            const Mesh* mesh = d.mesh;
            if (mesh == nullptr || !CheckMesh(*mesh, owner, slot.meshWarned)) {
                meshCollider.cookedVersion_ = 0;
                return false;
            }
            bool convex = d.convex;
            // Attach passes onDynamicBody as false for triggers, so a trigger on a dynamic body
            // keeps its triangles.
            if (!convex && onDynamicBody) {
                if (!slot.meshWarned) {
                    slot.meshWarned = true;
                    Debug::LogWarning("mesh collider on \"" + owner.GetGameObject().name +
                                      "\" moves with a dynamic body; it is taken as convex");
                }
                convex = true;
            }
            if (convex) {
                auto hull = std::make_unique<btConvexHullShape>(&mesh->vertices[0].x, static_cast<int>(mesh->vertices.size()),
                                                                static_cast<int>(sizeof(Vec3)));
                // A hull with many points makes each support query slower. btShapeHull samples the
                // hull in a fixed set of directions, which gives a coarser hull with few points.
                if (hull->getNumPoints() > kMaxHullPoints) {
                    btShapeHull reducer(hull.get());
                    reducer.buildHull(hull->getMargin());
                    hull = std::make_unique<btConvexHullShape>(&reducer.getVertexPointer()->x(), reducer.numVertices(),
                                                               static_cast<int>(sizeof(btVector3)));
                }
                // The points were taken unscaled from the mesh, so the scale is applied once,
                // here, to the full or the reduced hull alike.
                hull->setLocalScaling(ToBt(scale));
                hull->setMargin(std::min(kDefaultMargin, 0.1f * std::min({scale.x, scale.y, scale.z})));
                slot.shape = std::move(hull);
                slot.meshInterface.reset();
                slot.vertices.clear();
                slot.indices.clear();
            } else {
                slot.meshInterface.reset();  // a fresh interface: the shape below keeps a pointer to it
                CookMesh(slot, *mesh);
                // The scale must be set before the shape is made, because its constructor builds
                // the tree over the scaled triangles.
                slot.meshInterface->setScaling(ToBt(scale));
                slot.shape = std::make_unique<btBvhTriangleMeshShape>(slot.meshInterface.get(), true, true);
            }
            meshCollider.cookedVersion_ = mesh->Version();
            break;
        }
    }
    return true;
}

// Sphere and capsule are exact; the rest use the box around the shape, so a convex mesh counts as
// its whole bounding box. No shape gives 0.
float PhysicsWorld::Volume(const ColliderSlot& slot) noexcept {
    const btCollisionShape* shape = slot.shape.get();
    if (shape == nullptr) return 0.0f;
    btVector3 min, max;
    switch (slot.desc.kind) {
        case ShapeDesc::Kind::Sphere: {
            const float r = static_cast<const btSphereShape*>(shape)->getRadius();
            return 4.0f / 3.0f * Mathf::kPi * r * r * r;
        }
        case ShapeDesc::Kind::Capsule: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const float r = capsule->getRadius();
            // A cylinder plus two half spheres: radius 0.5 and half height 0.5 give pi * 0.25 * (1
            // + 0.667), about 1.31.
            return Mathf::kPi * r * r * (2.0f * capsule->getHalfHeight() + 4.0f / 3.0f * r);
        }
        default:
            shape->getAabb(btTransform::getIdentity(), min, max);
            const btVector3 e = max - min;
            return std::max(0.0f, e.x() * e.y() * e.z());
    }
}

}  // namespace hl::detail
