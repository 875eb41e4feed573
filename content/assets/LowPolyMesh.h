#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace hl {
class GameObject;
class Transform;
}  // namespace hl

namespace content {

// Builds one flat-shaded mesh out of a few convex pieces, each with its own colour (per-vertex
// colours under a white material). Pieces are given in the mesh's local space; every triangle gets
// its own three vertices so each face keeps one normal and one colour. Characters use one such mesh
// per bone, so a bone's parts move with it and a character is a handful of draws.
class LowPolyMesh {
public:
    explicit LowPolyMesh(std::string name);

    // A box with its centre and full size, turned by `rotation` about its centre.
    LowPolyMesh& Box(const hl::Vec3& centre, const hl::Vec3& size, const hl::Color& color,
                     const hl::Quat& rotation = hl::Quaternion::Identity());
    // A box whose cross-section narrows from `bottom` (x, z size at y = from) to `top` (at y = to).
    LowPolyMesh& TaperedBox(float fromY, float toY, const hl::Vec2& bottom, const hl::Vec2& top,
                            const hl::Color& color, const hl::Vec3& offset = hl::Vec3(0.0f));
    // A prism with `sides` faces from point a to point b, radius ra at a and rb at b, capped.
    LowPolyMesh& Prism(const hl::Vec3& a, const hl::Vec3& b, float ra, float rb, int sides, const hl::Color& color);
    // A faceted ellipsoid: `segments` around its y axis, `rings` from pole to pole. `fromRing` and
    // `toRing` keep only a band of rings (0 is the top pole), e.g. a cap of hair.
    LowPolyMesh& Ellipsoid(const hl::Vec3& centre, const hl::Vec3& radii, int segments, int rings, const hl::Color& color,
                           int fromRing = 0, int toRing = -1, const hl::Quat& rotation = hl::Quaternion::Identity());
    // A flat, double-faced polygon fan (wings, tails, beaks seen edge-on): a thin slab between the
    // outline given at y = +thickness / 2 and y = -thickness / 2, its rim closed.
    LowPolyMesh& Slab(const hl::Vec3* outline, int count, float thickness, const hl::Color& color);

    // One triangle, turned if need be so it faces along `outward` (clockwise seen from there).
    void Triangle(hl::Vec3 a, hl::Vec3 b, hl::Vec3 c, const hl::Color& color, const hl::Vec3& outward);
    void Quad(const hl::Vec3& a, const hl::Vec3& b, const hl::Vec3& c, const hl::Vec3& d, const hl::Color& color,
              const hl::Vec3& outward);

    // The finished mesh, marked changed for the renderer. The builder is empty afterwards.
    [[nodiscard]] hl::MeshPtr Finish();

private:
    hl::MeshPtr mesh_;
};

// An object under `parent` that shows `mesh` with `material` (by default lit white, for meshes
// that carry their own colours).
hl::GameObject* MeshPart(const std::string& name, const hl::MeshPtr& mesh, hl::Transform* parent,
                         const hl::Material& material = hl::Material::Lit(hl::Color::kWhite));

}  // namespace content
