#include "platform/spline/TubeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/spline/Spline.h"

namespace hl {

namespace {
TubeMesh::Shape Sanitised(const TubeMesh::Shape& s) noexcept {
    TubeMesh::Shape out = s;
    out.sides = std::clamp(out.sides, 3, TubeMesh::kMaxSides);
    out.rings = std::max(out.rings, 2);
    return out;
}
}  // namespace

TubeMesh::TubeMesh() : mesh_(std::make_shared<Mesh>()) { mesh_->name = "Tube"; }

int TubeMesh::VertexCount(const Shape& s) noexcept {
    const Shape t = Sanitised(s);
    return t.rings * (t.sides + 1) + 2 * (t.sides + 2);
}

int TubeMesh::IndexCount(const Shape& s) noexcept {
    const Shape t = Sanitised(s);
    return (t.rings - 1) * t.sides * 6 + 2 * t.sides * 3;
}

void TubeMesh::Awake() {
    if (!spline) spline = GetComponent<Spline>();
    Refresh();
}

void TubeMesh::LateUpdate() { Refresh(); }

void TubeMesh::Refresh() noexcept {
    const Spline* source = spline.Get();
    if (source == nullptr || source->Version() == builtVersion_) return;
    Rebuild();
}

void TubeMesh::Rebuild() noexcept {
    const Spline* source = spline.Get();
    if (source == nullptr) return;
    const Shape s = Sanitised(shape);
    // The triangles, texture columns and caps' texture coordinates only change with the shape.
    const bool sameTopology = topologyBuilt_ && s.sides == builtShape_.sides && s.rings == builtShape_.rings &&
                              mesh_->indices.size() == static_cast<std::size_t>(IndexCount(s)) &&
                              mesh_->uvs.size() == static_cast<std::size_t>(VertexCount(s));
    Generate(*source, shape, *mesh_, sameTopology);
    topologyBuilt_ = source->SegmentCount() >= 1;
    builtShape_ = s;
    builtVersion_ = source->Version();
}

void TubeMesh::Generate(const Spline& source, const Shape& requested, Mesh& mesh, bool keepTopology) noexcept {
    const Shape s = Sanitised(requested);
    if (source.SegmentCount() < 1) {
        // clear() keeps the capacity for when the spline gets its nodes.
        mesh.vertices.clear();
        mesh.normals.clear();
        mesh.uvs.clear();
        mesh.colors.clear();
        mesh.indices.clear();
        mesh.MarkChanged();
        return;
    }
    const auto vertexCount = static_cast<std::size_t>(VertexCount(s));
    const auto indexCount = static_cast<std::size_t>(IndexCount(s));
    // Same sizes as the last build: resize does not reallocate.
    mesh.vertices.resize(vertexCount);
    mesh.normals.resize(vertexCount);
    mesh.uvs.resize(vertexCount);
    mesh.colors.clear();
    mesh.indices.resize(indexCount);

    const float length = source.Length();
    const int ringVerts = s.sides + 1;
    const float angleStep = 2.0f * Mathf::kPi / static_cast<float>(s.sides);
    // cos and sin around the ring, shared by every ring and the caps.
    std::array<Vec2, TubeMesh::kMaxSides + 1> around{};
    for (int j = 0; j <= s.sides; ++j) {
        const float angle = angleStep * static_cast<float>(j);
        around[static_cast<std::size_t>(j)] = Vec2(std::cos(angle), std::sin(angle));
    }
    // The texture repeats once per circumference along the tube, so it is not stretched.
    const float vScale = s.radius > 0.0f ? 1.0f / (2.0f * Mathf::kPi * s.radius) : 1.0f;

    // The first ring's up is the sample's; each next one is the last carried by the smallest turn
    // from the last tangent to this one (no twist along the tube), in the closed form of that
    // rotation, v cos + c x v + c (c . v) / (1 + cos) with c = t0 x t1, which needs no square root.
    const CurveSample first = source.GetSampleAtDistance(0.0f);
    Vec3 up = first.rotation * Vec3(0.0f, 1.0f, 0.0f);
    Vec3 tangent = first.tangent;
    const Vec3 firstCentre = first.location, firstTangent = first.tangent;
    Vec3 lastCentre = first.location;
    for (int r = 0; r < s.rings; ++r) {
        const float d = length * static_cast<float>(r) / static_cast<float>(s.rings - 1);
        CurvePoint point{first.location, first.tangent};
        if (r > 0) {
            point = source.GetPointAtDistance(d);
            const Vec3 c = glm::cross(tangent, point.tangent);
            const float cosine = glm::dot(tangent, point.tangent);
            if (cosine > -0.999f) {
                up = up * cosine + glm::cross(c, up) + c * (glm::dot(c, up) / (1.0f + cosine));
            } else {
                up = Quaternion::FromToRotation(tangent, point.tangent) * up;  // a turn of nearly half a circle
            }
        }
        tangent = point.tangent;
        up -= glm::dot(up, tangent) * tangent;
        const float upLength = glm::length(up);
        up = upLength > 1e-6f ? up / upLength : Quaternion::LookRotation(tangent, Vec3(0.0f, 1.0f, 0.0f)) * Vec3(0.0f, 1.0f, 0.0f);
        const Vec3 right = glm::cross(up, tangent);
        lastCentre = point.location;
        const float v = d * vScale;
        const auto ring = static_cast<std::size_t>(r * ringVerts);
        Vec3* vertices = mesh.vertices.data() + ring;
        Vec3* normals = mesh.normals.data() + ring;
        Vec2* uvs = mesh.uvs.data() + ring;
        for (int j = 0; j <= s.sides; ++j) {
            const Vec2 cs = around[static_cast<std::size_t>(j)];
            // NOTE: component by component: a whole-vector copy through the stack stalls on store
            // forwarding, once a vertex.
            const float nx = right.x * cs.x + up.x * cs.y;
            const float ny = right.y * cs.x + up.y * cs.y;
            const float nz = right.z * cs.x + up.z * cs.y;
            normals[j].x = nx, normals[j].y = ny, normals[j].z = nz;
            vertices[j].x = point.location.x + nx * s.radius;
            vertices[j].y = point.location.y + ny * s.radius;
            vertices[j].z = point.location.z + nz * s.radius;
            uvs[j].y = v;
        }
    }

    // Caps: a centre and a copy of the end ring with the cap's own normal. Around the ring the fan
    // (centre, j, j + 1) faces along the tangent: the far cap keeps it, the near cap, facing back,
    // is reversed.
    const auto capBase = static_cast<std::size_t>(s.rings * ringVerts);
    const auto capVertices = [&](std::size_t base, int ring, const Vec3& centre, const Vec3& normal) {
        mesh.vertices[base] = centre;
        mesh.normals[base] = normal;
        for (int j = 0; j <= s.sides; ++j) {
            const std::size_t to = base + 1 + static_cast<std::size_t>(j);
            mesh.vertices[to] = mesh.vertices[static_cast<std::size_t>(ring * ringVerts + j)];
            mesh.normals[to] = normal;
        }
    };
    const std::size_t farCap = capBase + static_cast<std::size_t>(s.sides) + 2;
    capVertices(capBase, 0, firstCentre, -firstTangent);
    capVertices(farCap, s.rings - 1, lastCentre, tangent);
    if (!keepTopology) WriteTopology(s, mesh);
    mesh.MarkChanged();
}

void TubeMesh::WriteTopology(const Shape& s, Mesh& mesh) noexcept {
    const int ringVerts = s.sides + 1;
    for (int r = 0; r < s.rings; ++r) {
        for (int j = 0; j <= s.sides; ++j) {
            mesh.uvs[static_cast<std::size_t>(r * ringVerts + j)].x = static_cast<float>(j) / static_cast<float>(s.sides);
        }
    }
    std::size_t i = 0;
    // Side quads, split (a, b, c) and (b, d, c): with the angle turning from right toward up, that
    // is clockwise seen from outside in the left-handed world.
    for (int r = 0; r + 1 < s.rings; ++r) {
        for (int j = 0; j < s.sides; ++j) {
            const auto a = static_cast<std::uint32_t>(r * ringVerts + j);
            const auto b = a + 1;
            const auto c = a + static_cast<std::uint32_t>(ringVerts);
            const auto dd = c + 1;
            mesh.indices[i++] = a;
            mesh.indices[i++] = b;
            mesh.indices[i++] = c;
            mesh.indices[i++] = b;
            mesh.indices[i++] = dd;
            mesh.indices[i++] = c;
        }
    }
    const float angleStep = 2.0f * Mathf::kPi / static_cast<float>(s.sides);
    const auto cap = [&](std::size_t base, bool reversed) {
        mesh.uvs[base] = Vec2(0.5f, 0.5f);
        for (int j = 0; j <= s.sides; ++j) {
            const float angle = angleStep * static_cast<float>(j);
            mesh.uvs[base + 1 + static_cast<std::size_t>(j)] = Vec2(0.5f) + 0.5f * Vec2(std::cos(angle), std::sin(angle));
        }
        const auto centreIndex = static_cast<std::uint32_t>(base);
        for (int j = 0; j < s.sides; ++j) {
            const auto v0 = centreIndex + 1 + static_cast<std::uint32_t>(j);
            mesh.indices[i++] = centreIndex;
            mesh.indices[i++] = reversed ? v0 + 1 : v0;
            mesh.indices[i++] = reversed ? v0 : v0 + 1;
        }
    };
    const auto capBase = static_cast<std::size_t>(s.rings * ringVerts);
    cap(capBase, true);
    cap(capBase + static_cast<std::size_t>(s.sides) + 2, false);
}

}  // namespace hl
