#pragma once

#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace hl {

class GameObject;
class Transform;

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// Meshes built by code, centred on the local origin, with outward unit normals, uvs, and triangles
// wound clockwise seen from outside (so (b - a) x (c - a) points outward). Each call builds a new
// mesh that the caller may edit in place.
class Primitives {
public:
    static constexpr int kDefaultSegments = 24;  // around the y axis
    static constexpr int kDefaultRings = 16;     // pole to pole

    // 1 x 1 x 1, flat-shaded faces.
    [[nodiscard]] static MeshPtr Cube();
    // Radius 0.5. `segments` around y (at least 3), `rings` from pole to pole (at least 2).
    [[nodiscard]] static MeshPtr Sphere(int segments = kDefaultSegments, int rings = kDefaultRings);
    // Height 2 along y, radius 0.5: a cylinder from y = -0.5 to 0.5 capped by two half spheres.
    // `rings` counts the rings of each half sphere (at least 1).
    [[nodiscard]] static MeshPtr Capsule(int segments = kDefaultSegments, int rings = kDefaultRings / 2);
    // Height 2 along y (y = -1 to 1), radius 0.5, smooth sides and flat caps.
    [[nodiscard]] static MeshPtr Cylinder(int segments = kDefaultSegments);
    // 10 x 10 on the xz plane facing +y, `subdivisions` quads along each side (at least 1).
    [[nodiscard]] static MeshPtr Plane(int subdivisions = 10);
    // 1 x 1 on the xy plane facing -z (toward a camera looking along +z at it).
    [[nodiscard]] static MeshPtr Quad();
    // One of the above with its default detail.
    [[nodiscard]] static MeshPtr Create(PrimitiveType type);

    // An object with a MeshFilter holding a new mesh of `type` and a MeshRenderer with `material`.
    static GameObject* CreateObject(PrimitiveType type, std::string name, const Material& material = Material{},
                                    Transform* parent = nullptr);
};

}  // namespace hl
