/*
 * Appends coloured convex pieces to one mesh under construction and hands it out when it is
 * complete. Box, TaperedBox, Prism, Ellipsoid and Slab work out corner points and pass them to
 * Quad or Triangle; Quad is two Triangle calls, so Triangle is the single place where vertices,
 * normals, colours and indices are written. The shape code need not care about winding: it passes
 * a rough outward direction with each face and Triangle turns the face to match. Shape calls
 * return the builder for chaining, and Finish ends the chain.
 */
#include "content/assets/LowPolyMesh.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using hl::Color;
using hl::Quat;
using hl::Vec2;
using hl::Vec3;

LowPolyMesh::LowPolyMesh(std::string name) : mesh_(std::make_shared<hl::Mesh>()) { mesh_->name = std::move(name); }

// The corners come in by value because two of them may be swapped here. `outward` needs neither
// unit length nor to be exactly perpendicular, as just the sign of its dot product with the normal
// is used.
void LowPolyMesh::Triangle(Vec3 a, Vec3 b, Vec3 c, const Color& color, const Vec3& outward) {
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, outward) < 0.0f) {
        std::swap(b, c);
        // Swapping b and c reverses the cross product, so negating n gives the new normal without
        // computing it again.
        n = -n;
    }
    n = hl::Mathf::Normalize(n);
    for (const Vec3& p : {a, b, c}) {
        // The index is taken before the vertex is pushed, so it names the slot that vertex is
        // about to fill: with 6 vertices present, the next triangle gets 6, 7 and 8. The four
        // arrays must grow together for this to hold.
        mesh_->indices.push_back(static_cast<std::uint32_t>(mesh_->vertices.size()));
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->colors.push_back(color);
    }
}

// The corners must follow one another round the rim, in either direction, because the split runs
// along the diagonal from a to c. Each half is turned towards `outward` separately.
void LowPolyMesh::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color, const Vec3& outward) {
    Triangle(a, b, c, color, outward);
    Triangle(a, c, d, color, outward);
}

LowPolyMesh& LowPolyMesh::Box(const Vec3& centre, const Vec3& size, const Color& color, const Quat& rotation) {
    const Vec3 h = size * 0.5f;
    // Scales to the half size, then turns, then moves to the centre, so the box spins about its
    // own middle. A width of 0.4 with sx = -1 gives x = -0.2 before the turn.
    auto corner = [&](float sx, float sy, float sz) { return centre + rotation * Vec3(sx * h.x, sy * h.y, sz * h.z); };
    // Each face: its four corners and its outward axis.
    static constexpr float kFaces[6][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},      {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},      {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},      {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
    };
    static constexpr float kNormals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        const auto& q = kFaces[f];
        Quad(corner(q[0][0], q[0][1], q[0][2]), corner(q[1][0], q[1][1], q[1][2]), corner(q[2][0], q[2][1], q[2][2]),
             corner(q[3][0], q[3][1], q[3][2]), color, rotation * Vec3(kNormals[f][0], kNormals[f][1], kNormals[f][2]));
    }
    return *this;
}

LowPolyMesh& LowPolyMesh::TaperedBox(float fromY, float toY, const Vec2& bottom, const Vec2& top, const Color& color,
                                     const Vec3& offset) {
    // The middle of the box, used to tell which way a side faces. The caps below use fixed up and
    // down directions instead, so fromY has to be less than toY.
    const Vec3 centre = offset + Vec3(0.0f, (fromY + toY) * 0.5f, 0.0f);
    Vec3 lo[4], hi[4];
    static constexpr float kSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        lo[i] = offset + Vec3(kSigns[i][0] * bottom.x * 0.5f, fromY, kSigns[i][1] * bottom.y * 0.5f);
        hi[i] = offset + Vec3(kSigns[i][0] * top.x * 0.5f, toY, kSigns[i][1] * top.y * 0.5f);
    }
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // The sides lean when top and bottom differ in size, so the outward direction is taken
        // from the box's middle to the side's middle, not from a fixed axis.
        const Vec3 mid = (lo[i] + lo[j] + hi[i] + hi[j]) * 0.25f;
        Quad(lo[i], lo[j], hi[j], hi[i], color, mid - centre);
    }
    Quad(hi[0], hi[1], hi[2], hi[3], color, Vec3(0, 1, 0));
    Quad(lo[0], lo[1], lo[2], lo[3], color, Vec3(0, -1, 0));
    return *this;
}

LowPolyMesh& LowPolyMesh::Prism(const Vec3& a, const Vec3& b, float ra, float rb, int sides, const Color& color) {
    // The two ends must differ, as their difference gives the axis.
    const Vec3 axis = hl::Mathf::Normalize(b - a);
    // Any two directions across the axis.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    // The helper must not run along the axis, or this cross product would vanish. An upright
    // prism, with axis.y = 1, therefore takes x as its helper instead of y.
    const Vec3 u = hl::Mathf::Normalize(glm::cross(axis, helper));
    const Vec3 v = glm::cross(axis, u);
    const Vec3 centre = (a + b) * 0.5f;
    auto rim = [&](const Vec3& at, float r, int i) {
        // The modulo makes the last side end on exactly the first rim point: with 6 sides, i = 6
        // gives angle 0, not a rounded full turn, so no crack opens at the seam.
        const float t = static_cast<float>(i % sides) / static_cast<float>(sides) * 2.0f * hl::Mathf::kPi;
        return at + (u * std::cos(t) + v * std::sin(t)) * r;
    };
    for (int i = 0; i < sides; ++i) {
        const Vec3 a0 = rim(a, ra, i), a1 = rim(a, ra, i + 1), b0 = rim(b, rb, i), b1 = rim(b, rb, i + 1);
        Quad(a0, a1, b1, b0, color, (a0 + a1 + b0 + b1) * 0.25f - centre);
        Triangle(a, a0, a1, color, -axis);
        Triangle(b, b0, b1, color, axis);
    }
    return *this;
}

LowPolyMesh& LowPolyMesh::Ellipsoid(const Vec3& centre, const Vec3& radii, int segments, int rings, const Color& color,
                                    int fromRing, int toRing, const Quat& rotation) {
    // The default of -1, or a value past the last ring, means going on to the bottom pole.
    if (toRing < 0 || toRing > rings) toRing = rings;
    auto point = [&](int ring, int seg) {
        const float polar = static_cast<float>(ring) / static_cast<float>(rings) * hl::Mathf::kPi;
        const float around = static_cast<float>(seg % segments) / static_cast<float>(segments) * 2.0f * hl::Mathf::kPi;
        // Ring 0 gives (0, 1, 0) for each segment and segment 0 lies towards +z. The unit point is
        // stretched by the radii before the rotation, so the radii belong to the ellipsoid's own
        // axes.
        const Vec3 unit(std::sin(polar) * std::sin(around), std::cos(polar), std::sin(polar) * std::cos(around));
        return centre + rotation * (unit * radii);
    };
    for (int r = fromRing; r < toRing; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            const Vec3 outward = (a + b + c + d) * 0.25f - centre;
            // At a pole two of the four corners coincide, so one half of a quad would have no area
            // and no usable normal. One triangle is emitted there instead.
            if (r == 0) {
                Triangle(a, c, d, color, outward);  // a == b at the top pole
            } else if (r == rings - 1) {
                Triangle(a, b, c, color, outward);  // c == d at the bottom pole
            } else {
                Quad(a, b, c, d, color, outward);
            }
        }
    }
    // A band that stops short of a pole is closed with a flat disc at its open edge.
    if (toRing < rings) {
        const Vec3 mid = centre + rotation * Vec3(0.0f, std::cos(static_cast<float>(toRing) / static_cast<float>(rings) * hl::Mathf::kPi) * radii.y, 0.0f);
        for (int s = 0; s < segments; ++s) Triangle(mid, point(toRing, s), point(toRing, s + 1), color, mid - centre);
    }
    if (fromRing > 0) {
        const Vec3 mid = centre + rotation * Vec3(0.0f, std::cos(static_cast<float>(fromRing) / static_cast<float>(rings) * hl::Mathf::kPi) * radii.y, 0.0f);
        for (int s = 0; s < segments; ++s) Triangle(mid, point(fromRing, s), point(fromRing, s + 1), color, mid - centre);
    }
    return *this;
}

// Both faces are fans around the average of the outline points, so the outline should be convex,
// or at least fully visible from that point. Each edge adds four triangles: one above, one below
// and two on the rim, which makes 36 vertices for a three-point outline.
LowPolyMesh& LowPolyMesh::Slab(const Vec3* outline, int count, float thickness, const Color& color) {
    Vec3 centroid(0.0f);
    for (int i = 0; i < count; ++i) centroid += outline[i];
    centroid /= static_cast<float>(count);
    const Vec3 up(0.0f, thickness * 0.5f, 0.0f);
    for (int i = 0; i < count; ++i) {
        const Vec3& p = outline[i];
        const Vec3& q = outline[(i + 1) % count];
        Triangle(centroid + up, p + up, q + up, color, Vec3(0, 1, 0));
        Triangle(centroid - up, p - up, q - up, color, Vec3(0, -1, 0));
        const Vec3 edgeOut = (p + q) * 0.5f - centroid;
        Quad(p + up, q + up, q - up, p - up, color, Vec3(edgeOut.x, 0.0f, edgeOut.z));
    }
    return *this;
}

hl::GameObject* MeshPart(const std::string& name, const hl::MeshPtr& mesh, hl::Transform* parent, const hl::Material& material) {
    hl::GameObject* object = hl::GameObject::Create(name, parent);
    object->AddComponent<hl::MeshFilter>(mesh);
    object->AddComponent<hl::MeshRenderer>(material);
    return object;
}

hl::MeshPtr LowPolyMesh::Finish() {
    mesh_->MarkChanged();
    hl::MeshPtr done = std::move(mesh_);
    // The move leaves mesh_ null, so a fresh mesh is needed before another piece can be added. The
    // name given to the constructor leaves with the finished mesh and is not set on the new one.
    mesh_ = std::make_shared<hl::Mesh>();
    return done;
}

}  // namespace content
