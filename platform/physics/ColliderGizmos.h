#pragma once

#include "platform/math/Color.h"

namespace hl {

class Collider;
class Engine;

// Colliders as wireframes for the developer overlay, recorded into Gizmos in world space the way the
// physics world sizes them: boxes with their object's rotation and scale (twelve edges), spheres and
// capsules by their scaled radius (a capsule as its two end spheres and four side lines), meshes as
// their triangles' edges (a convex mesh as the mesh itself, not its hull), or, past 128 triangles,
// as the box the physics world holds around them.
namespace collider_gizmos {
inline constexpr Color kStatic{0.55f, 0.75f, 1.0f, 1.0f};  // no body: scenery
inline constexpr Color kBody{1.0f, 0.85f, 0.2f, 1.0f};     // moves with a rigid body
inline constexpr Color kTrigger{0.3f, 1.0f, 0.45f, 1.0f};  // reports overlaps, pushes nothing
}  // namespace collider_gizmos

// One collider, in the colour of its kind (a trigger shows as a trigger whatever carries it).
void DrawColliderGizmo(const Collider& collider);
// Every enabled collider on an object active in the scene.
void DrawColliderGizmos(const Engine& engine);

}  // namespace hl
