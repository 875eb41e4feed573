#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace hl {

namespace {

constexpr float kRadius = 0.5f;
constexpr float kPlaneSize = 10.0f;

MeshPtr NewMesh(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    return mesh;
}

void AddVertex(Mesh& mesh, const Vec3& position, const Vec3& normal, const Vec2& uv) {
    mesh.vertices.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
}

void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.push_back(a);
    mesh.indices.push_back(b);
    mesh.indices.push_back(c);
}

// Unit direction at polar angle theta from +y and azimuth phi, phi = 0 at +z turning toward +x.
Vec3 Direction(float theta, float phi) noexcept {
    const float s = std::sin(theta);
    return Vec3(s * std::sin(phi), std::cos(theta), s * std::cos(phi));
}

struct Ring {
    float theta;    // polar angle of the ring's normals
    float yOffset;  // centre of the ring's sphere on y
};

// A closed surface of revolution about y made of rings of a sphere of kRadius, each ring's sphere
// centred at its own height (a sphere, or a capsule when two half spheres are pulled apart). The
// first and last rings are the poles: one vertex per segment there, its uv in the segment's middle.
// The other rings repeat their first vertex at the seam for the uvs.
void BuildLathe(Mesh& mesh, const std::vector<Ring>& rings, int segments, float bottom, float height) {
    const auto last = rings.size() - 1;
    std::vector<std::uint32_t> ringStart(rings.size());
    for (std::size_t i = 0; i < rings.size(); ++i) {
        ringStart[i] = static_cast<std::uint32_t>(mesh.vertices.size());
        const bool pole = i == 0 || i == last;
        const int count = pole ? segments : segments + 1;
        for (int j = 0; j < count; ++j) {
            const float u = (static_cast<float>(j) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments);
            const Vec3 n = pole ? Vec3(0.0f, i == 0 ? 1.0f : -1.0f, 0.0f) : Direction(rings[i].theta, u * 2.0f * Mathf::kPi);
            const Vec3 p = Vec3(0.0f, rings[i].yOffset, 0.0f) + n * kRadius;
            AddVertex(mesh, p, n, Vec2(u, (p.y - bottom) / height));
        }
    }
    for (std::size_t i = 0; i < last; ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // a b on the upper ring, d c below them; b and c one step further round (toward +x).
            // Clockwise seen from outside is a, c, b and a, d, c; at a pole the two upper (or lower)
            // corners are one vertex and a single triangle remains.
            const std::uint32_t a = ringStart[i] + j, d = ringStart[i + 1] + j;
            if (i == 0) {
                AddTriangle(mesh, a, d, d + 1);
            } else if (i + 1 == last) {
                AddTriangle(mesh, a, d, a + 1);
            } else {
                AddTriangle(mesh, a, d + 1, a + 1);
                AddTriangle(mesh, a, d, d + 1);
            }
        }
    }
}

}  // namespace

MeshPtr Primitives::Cube() {
    MeshPtr mesh = NewMesh("Cube");
    struct Face {
        Vec3 normal;
        Vec3 up;
    };
    constexpr Face kFaces[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
    };
    mesh->vertices.reserve(24);
    mesh->normals.reserve(24);
    mesh->uvs.reserve(24);
    mesh->indices.reserve(36);
    for (const Face& f : kFaces) {
        // Seen from outside, looking along -normal: right = up x forward in the left-handed world.
        const Vec3 right = glm::cross(f.up, -f.normal);
        const Vec3 centre = f.normal * 0.5f;
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        AddVertex(*mesh, centre + (-right + f.up) * 0.5f, f.normal, Vec2(0, 1));  // top left
        AddVertex(*mesh, centre + (right + f.up) * 0.5f, f.normal, Vec2(1, 1));   // top right
        AddVertex(*mesh, centre + (right - f.up) * 0.5f, f.normal, Vec2(1, 0));   // bottom right
        AddVertex(*mesh, centre + (-right - f.up) * 0.5f, f.normal, Vec2(0, 0));  // bottom left
        AddTriangle(*mesh, base, base + 1, base + 2);
        AddTriangle(*mesh, base, base + 2, base + 3);
    }
    return mesh;
}

MeshPtr Primitives::Sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshPtr mesh = NewMesh("Sphere");
    std::vector<Ring> lathe;
    lathe.reserve(static_cast<std::size_t>(rings + 1));
    for (int i = 0; i <= rings; ++i) {
        lathe.push_back({Mathf::kPi * static_cast<float>(i) / static_cast<float>(rings), 0.0f});
    }
    BuildLathe(*mesh, lathe, segments, -kRadius, 2.0f * kRadius);
    return mesh;
}

MeshPtr Primitives::Capsule(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    constexpr float kHalfCylinder = 0.5f;  // total height 2 = cylinder 1 + two radii of 0.5
    MeshPtr mesh = NewMesh("Capsule");
    std::vector<Ring> lathe;
    lathe.reserve(static_cast<std::size_t>(2 * rings + 2));
    const float halfPi = Mathf::kPi * 0.5f;
    for (int i = 0; i <= rings; ++i) {
        lathe.push_back({halfPi * static_cast<float>(i) / static_cast<float>(rings), kHalfCylinder});
    }
    for (int i = 0; i <= rings; ++i) {
        lathe.push_back({halfPi + halfPi * static_cast<float>(i) / static_cast<float>(rings), -kHalfCylinder});
    }
    BuildLathe(*mesh, lathe, segments, -kHalfCylinder - kRadius, 2.0f * (kHalfCylinder + kRadius));
    return mesh;
}

MeshPtr Primitives::Cylinder(int segments) {
    segments = std::max(segments, 3);
    constexpr float kHalfHeight = 1.0f;
    MeshPtr mesh = NewMesh("Cylinder");
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    // Sides: an upper and a lower ring with radial normals.
    for (float y : {kHalfHeight, -kHalfHeight}) {
        for (int j = 0; j <= segments; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 n = Direction(Mathf::kPi * 0.5f, u * 2.0f * Mathf::kPi);
            AddVertex(*mesh, Vec3(n.x * kRadius, y, n.z * kRadius), n, Vec2(u, y > 0.0f ? 1.0f : 0.0f));
        }
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        const std::uint32_t a = j, b = j + 1, d = columns + j, c = d + 1;
        AddTriangle(*mesh, a, c, b);
        AddTriangle(*mesh, a, d, c);
    }
    // Caps: a centre and a ring each, with flat normals.
    for (float y : {kHalfHeight, -kHalfHeight}) {
        const Vec3 n(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        const auto centre = static_cast<std::uint32_t>(mesh->vertices.size());
        AddVertex(*mesh, Vec3(0.0f, y, 0.0f), n, Vec2(0.5f, 0.5f));
        for (int j = 0; j <= segments; ++j) {
            const Vec3 dir = Direction(Mathf::kPi * 0.5f, static_cast<float>(j) / static_cast<float>(segments) * 2.0f * Mathf::kPi);
            AddVertex(*mesh, Vec3(dir.x * kRadius, y, dir.z * kRadius), n, Vec2(0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f));
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t p = centre + 1 + j, q = p + 1;
            if (y > 0.0f) {
                AddTriangle(*mesh, centre, p, q);
            } else {
                AddTriangle(*mesh, centre, q, p);
            }
        }
    }
    return mesh;
}

MeshPtr Primitives::Plane(int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    MeshPtr mesh = NewMesh("Plane");
    const auto side = static_cast<std::uint32_t>(subdivisions + 1);
    const float step = kPlaneSize / static_cast<float>(subdivisions);
    for (std::uint32_t iz = 0; iz < side; ++iz) {
        for (std::uint32_t ix = 0; ix < side; ++ix) {
            const float x = -kPlaneSize * 0.5f + step * static_cast<float>(ix);
            const float z = -kPlaneSize * 0.5f + step * static_cast<float>(iz);
            AddVertex(*mesh, Vec3(x, 0.0f, z), Vec3(0.0f, 1.0f, 0.0f),
                      Vec2(static_cast<float>(ix) / static_cast<float>(subdivisions),
                           static_cast<float>(iz) / static_cast<float>(subdivisions)));
        }
    }
    for (std::uint32_t iz = 0; iz + 1 < side; ++iz) {
        for (std::uint32_t ix = 0; ix + 1 < side; ++ix) {
            const std::uint32_t a = iz * side + ix;      // (x0, z0)
            const std::uint32_t b = (iz + 1) * side + ix;  // (x0, z1)
            const std::uint32_t c = b + 1;               // (x1, z1)
            const std::uint32_t d = a + 1;               // (x1, z0)
            // Seen from above (+y) with +z up the page and +x to the right, a b c d runs clockwise.
            AddTriangle(*mesh, a, b, c);
            AddTriangle(*mesh, a, c, d);
        }
    }
    return mesh;
}

MeshPtr Primitives::Quad() {
    MeshPtr mesh = NewMesh("Quad");
    const Vec3 n(0.0f, 0.0f, -1.0f);
    AddVertex(*mesh, Vec3(-0.5f, 0.5f, 0.0f), n, Vec2(0, 1));
    AddVertex(*mesh, Vec3(0.5f, 0.5f, 0.0f), n, Vec2(1, 1));
    AddVertex(*mesh, Vec3(0.5f, -0.5f, 0.0f), n, Vec2(1, 0));
    AddVertex(*mesh, Vec3(-0.5f, -0.5f, 0.0f), n, Vec2(0, 0));
    AddTriangle(*mesh, 0, 1, 2);
    AddTriangle(*mesh, 0, 2, 3);
    return mesh;
}

MeshPtr Primitives::Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return Quad();
    }
    return Cube();
}

GameObject* Primitives::CreateObject(PrimitiveType type, std::string name, const Material& material, Transform* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    object->AddComponent<MeshFilter>(Create(type));
    object->AddComponent<MeshRenderer>(material);
    return object;
}

}  // namespace hl
