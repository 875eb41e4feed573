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
    Generate(*source, shape, *mesh_);
    builtVersion_ = source->Version();
}

void TubeMesh::Generate(const Spline& source, const Shape& requested, Mesh& mesh) noexcept {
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

    Vec3 up(0.0f, 1.0f, 0.0f);
    Vec3 tangent(0.0f, 0.0f, 1.0f);
    Vec3 firstCentre(0.0f), lastCentre(0.0f), firstTangent(0.0f, 0.0f, 1.0f);
    for (int r = 0; r < s.rings; ++r) {
        const float d = length * static_cast<float>(r) / static_cast<float>(s.rings - 1);
        const CurveSample sample = source.GetSampleAtDistance(d);
        if (r == 0) {
            up = sample.rotation * Vec3(0.0f, 1.0f, 0.0f);
            firstCentre = sample.location;
            firstTangent = sample.tangent;
        } else {
            // Smallest turn from the last tangent to this one: no twist along the tube.
            up = Quaternion::FromToRotation(tangent, sample.tangent) * up;
        }
        tangent = sample.tangent;
        up = Mathf::Normalize(up - glm::dot(up, tangent) * tangent);
        if (up == Vec3(0.0f)) up = sample.rotation * Vec3(0.0f, 1.0f, 0.0f);
        const Vec3 right = glm::cross(up, tangent);
        lastCentre = sample.location;
        for (int j = 0; j <= s.sides; ++j) {
            const Vec2 cs = around[static_cast<std::size_t>(j)];
            const Vec3 n = right * cs.x + up * cs.y;
            const auto v = static_cast<std::size_t>(r * ringVerts + j);
            mesh.vertices[v] = sample.location + n * s.radius;
            mesh.normals[v] = n;
            mesh.uvs[v] = Vec2(static_cast<float>(j) / static_cast<float>(s.sides), d * vScale);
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

    // Caps: a centre and a copy of the end ring with the cap's own normal.
    const auto cap = [&](std::size_t base, int ring, const Vec3& centre, const Vec3& normal, bool reversed) {
        mesh.vertices[base] = centre;
        mesh.normals[base] = normal;
        mesh.uvs[base] = Vec2(0.5f, 0.5f);
        for (int j = 0; j <= s.sides; ++j) {
            const auto from = static_cast<std::size_t>(ring * ringVerts + j);
            const std::size_t to = base + 1 + static_cast<std::size_t>(j);
            mesh.vertices[to] = mesh.vertices[from];
            mesh.normals[to] = normal;
            mesh.uvs[to] = Vec2(0.5f) + 0.5f * around[static_cast<std::size_t>(j)];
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
    // Around the ring the fan (centre, j, j + 1) faces along the tangent: the far cap keeps it, the
    // near cap, facing back, is reversed.
    cap(capBase, 0, firstCentre, -firstTangent, true);
    cap(capBase + static_cast<std::size_t>(s.sides) + 2, s.rings - 1, lastCentre, tangent, false);

    mesh.MarkChanged();
}

}  // namespace hl
