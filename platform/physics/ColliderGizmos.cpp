/*
 * Turns colliders into line and sphere calls on Gizmos. DrawColliderGizmos walks the engine's
 * objects and hands each enabled collider to DrawColliderGizmo, which picks a colour, finds the
 * concrete shape by dynamic_cast and draws it or passes it to a helper. Points go through the
 * object's transform, while radii are scaled here by hand, because a sphere or capsule stays round
 * under uneven scale. The colour travels through the shared Gizmos::color, which is put back
 * afterwards.
 */
#include "platform/physics/ColliderGizmos.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Gizmos.h"

namespace hl {

namespace {

// Inclusive limit: a mesh of exactly 128 triangles still gets its edges, at three lines per
// triangle at most 384 lines.
constexpr std::size_t kMostMeshTriangles = 128;

Vec3 Abs(const Vec3& v) { return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

void DrawBox(const Transform& t, const Vec3& center, const Vec3& size) {
    const Vec3 half = Abs(size) * 0.5f;
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the side on x, y and z: corner 5 (binary 101) is at
        // +x, -y, +z.
        const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corner[i] = t.TransformPoint(center + sign * half);
    }
    // Corners differing in exactly one bit share an edge.
    for (int i = 0; i < 8; ++i) {
        // Drawing only from the end whose bit is clear gives each edge once: 8 corners times 3
        // bits, halved, is 12 lines.
        for (int bit = 1; bit < 8; bit <<= 1) {
            if ((i & bit) == 0) Gizmos::DrawLine(corner[i], corner[i | bit]);
        }
    }
}

// Works in world units: a and b are the centres of the end balls, and the four side lines join the
// balls at plus and minus the two cross axes.
void DrawCapsule(const Transform& t, const CapsuleCollider& capsule) {
    const int axis = static_cast<int>(capsule.GetDirection());
    const Vec3 scale = Abs(t.LossyScale());
    const float along = scale[axis];
    // The modulo wraps to the two other axes: for y (1) they are z (2) and x (0).
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float radius = std::fabs(capsule.Radius()) * across;
    // Half the scaled height less one cap. Radius 0.5 and height 2 at scale 1 give 1 - 0.5 = 0.5;
    // with x scaled by 2 the radius becomes 1 and this 0, so both spheres coincide. The clamp
    // keeps a short capsule from turning its ends inside out.
    const float halfLine = std::max(0.0f, std::fabs(capsule.Height()) * along * 0.5f - radius);

    Vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    Vec3 localSide(0.0f);
    localSide[(axis + 1) % 3] = 1.0f;
    Vec3 localOther(0.0f);
    localOther[(axis + 2) % 3] = 1.0f;
    const Vec3 centre = t.TransformPoint(capsule.Center());
    // Normalised because radius and halfLine already contain the scale; any length left in the
    // directions would count twice.
    const Vec3 dir = glm::normalize(t.TransformDirection(localAxis));
    const Vec3 side = glm::normalize(t.TransformDirection(localSide)) * radius;
    const Vec3 other = glm::normalize(t.TransformDirection(localOther)) * radius;
    const Vec3 a = centre - dir * halfLine;
    const Vec3 b = centre + dir * halfLine;
    Gizmos::DrawWireSphere(a, radius);
    Gizmos::DrawWireSphere(b, radius);
    for (const Vec3& offset : {side, -side, other, -other}) Gizmos::DrawLine(a + offset, b + offset);
}

void DrawMesh(const Transform& t, const MeshCollider& collider) {
    const Mesh* mesh = collider.SharedMesh().get();
    if (mesh == nullptr) return;
    if (mesh->TriangleCount() > kMostMeshTriangles) {
        // A dense mesh's edges would bury what they surround: its box in the world stands for it.
        Vec3 min, max;
        collider.Bounds(min, max);
        // Bounds returns two zero vectors for a collider outside the world, so equal corners mean
        // there is no box to draw.
        if (min != max) Gizmos::DrawWireCube((min + max) * 0.5f, max - min);
        return;
    }
    const std::size_t count = mesh->vertices.size();
    auto point = [&](std::uint32_t index) { return t.TransformPoint(collider.Center() + mesh->vertices[index]); };
    // Writing i + 2 < size avoids unsigned wraparound on an empty index list and ignores one or
    // two leftover indices.
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        // An index past the vertices would read out of bounds, so that triangle is dropped and the
        // rest are still drawn.
        if (a >= count || b >= count || c >= count) continue;
        const Vec3 pa = point(a), pb = point(b), pc = point(c);
        Gizmos::DrawLine(pa, pb);
        Gizmos::DrawLine(pb, pc);
        Gizmos::DrawLine(pc, pa);
    }
}

}  // namespace

void DrawColliderGizmo(const Collider& collider) {
    const Transform& t = collider.GetTransform();
    const Color saved = Gizmos::color;
    // The trigger test comes first, so a trigger on a body gets the trigger colour. A collider
    // outside the world has no attached body and shows as static.
    Gizmos::color = collider.IsTrigger()                        ? collider_gizmos::kTrigger
                    : collider.AttachedRigidbody() != nullptr ? collider_gizmos::kBody
                                                              : collider_gizmos::kStatic;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        DrawBox(t, box->Center(), box->Size());
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const Vec3 scale = Abs(t.LossyScale());
        const float largest = std::max({scale.x, scale.y, scale.z});
        Gizmos::DrawWireSphere(t.TransformPoint(sphere->Center()), std::fabs(sphere->Radius()) * largest);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        DrawCapsule(t, *capsule);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        DrawMesh(t, *mesh);
    }
    Gizmos::color = saved;
}

void DrawColliderGizmos(const Engine& engine) {
    for (const auto& object : engine.Objects()) {
        // Inactive objects are skipped whole; on active ones the components are all tested, since
        // one object may carry several colliders.
        if (!object->ActiveInHierarchy()) continue;
        for (const auto& component : object->Components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            if (collider != nullptr && collider->IsEnabled()) DrawColliderGizmo(*collider);
        }
    }
}

}  // namespace hl
