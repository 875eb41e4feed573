/*
 * Checks the triangle mesh swept along a spline, first through the static Generate on each shared
 * shape and then through the component as frames tick. The geometry is tested against the spline
 * itself: ring vertices are compared with a sample at the ring's distance, and triangle winding
 * with the vertex normals. Both tests rely on the vertex order of rings first, then the start cap,
 * then the end cap. The component test also follows the mesh version and storage address to see
 * when a rebuild happens and that it reuses memory.
 */
#include "platform/spline/TubeMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/render/Mesh.h"
#include "tests/platform/spline/SplineScene.h"
#include "tests/support/AllocationCounter.h"

namespace hl {
namespace {

using test::Shape;
using test::Shapes;

class TubeMeshTest : public test::SplineScene {};

TEST_F(TubeMeshTest, TheTubeWindsClockwiseFromOutsideWithOutwardNormals) {
    for (const Shape& shape : Shapes()) {
        Spline& spline = Make(shape);
        Mesh mesh;
        TubeMesh::Shape tube;
        tube.radius = 0.1f;
        TubeMesh::Generate(spline, tube, mesh);
        ASSERT_EQ(mesh.vertices.size(), static_cast<std::size_t>(TubeMesh::VertexCount(tube)));
        ASSERT_EQ(mesh.indices.size(), static_cast<std::size_t>(TubeMesh::IndexCount(tube)));
        // Side vertices sit one radius from the curve, their normals pointing away from it.
        const int ringVerts = tube.sides + 1;
        for (int r = 0; r < tube.rings; ++r) {
            // Rings are spaced evenly by distance, not by curve time: the first lies at 0 and the
            // last at the full length. This needs at least two rings.
            const float d = spline.Length() * static_cast<float>(r) / static_cast<float>(tube.rings - 1);
            const CurveSample centre = spline.GetSampleAtDistance(d);
            for (int j = 0; j < ringVerts; ++j) {
                const auto v = static_cast<std::size_t>(r * ringVerts + j);
                const Vec3 offset = mesh.vertices[v] - centre.location;
                EXPECT_NEAR(glm::length(offset), tube.radius, 1e-4f);
                // Offset over radius is a unit vector, so a dot product of 1 means the normal
                // points straight out from the curve.
                EXPECT_NEAR(glm::dot(mesh.normals[v], offset / tube.radius), 1.0f, 1e-3f);
                // Normals at right angles to the tangent mean the ring lies square across the
                // curve.
                EXPECT_NEAR(glm::dot(mesh.normals[v], centre.tangent), 0.0f, 1e-3f);
            }
        }
        // Every triangle, caps included: (b - a) x (c - a) points the way its vertex normals do,
        // which in the left-handed world means clockwise seen from outside.
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            const Vec3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            const Vec3 normals = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
            // Strictly greater than 0, so a triangle without area fails as well as one wound the
            // other way.
            EXPECT_GT(glm::dot(face, normals), 0.0f) << shape.name << " triangle " << i / 3;
        }
        // The caps face back at the start and forward at the end.
        const auto startCap = static_cast<std::size_t>(tube.rings * ringVerts);
        EXPECT_NEAR(glm::dot(mesh.normals[startCap], spline.GetSample(0.0f).tangent), -1.0f, 1e-5f);
        // The start cap takes sides + 2 vertices. With 5 sides and 7 rings, the rings fill 0 to
        // 41, the start cap 42 to 48, and the end cap begins at 49.
        const auto endCap = startCap + static_cast<std::size_t>(tube.sides) + 2;
        // The huge time is clamped to the end of the spline.
        EXPECT_NEAR(glm::dot(mesh.normals[endCap], spline.GetSample(1e9f).tangent), 1.0f, 1e-5f);
    }
}

TEST_F(TubeMeshTest, TheTubeComponentRebuildsInPlaceLateInAFrameWithANodeChange) {
    GameObject* object = GameObject::Create("rope");
    Spline* spline = object->AddComponent<Spline>();
    spline->AddNode(Vec3(0, 10, 0), Vec3(0, 10, 0));
    spline->AddNode(Vec3(0, 10, 20), Vec3(0, 10, 20));
    TubeMesh* tube = object->AddComponent<TubeMesh>();
    const Mesh& mesh = *tube->GetMesh();
    ASSERT_FALSE(mesh.vertices.empty());  // built when woken
    engine.Tick(1.0f / 60.0f);
    const std::uint64_t version = mesh.Version();
    // If the vertex array were reallocated this address would normally change, so it is compared
    // again after the rebuild.
    const Vec3* storage = mesh.vertices.data();

    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(mesh.Version(), version) << "an unchanged spline is not rebuilt";

    spline->Node(0).SetDirection(Vec3(0, 7, 10));
    spline->Node(1).SetDirection(Vec3(0, 13, 30));
    // Counting begins after the node changes and spans the whole tick, so neither the rebuild nor
    // the rest of the frame may allocate.
    test::AllocationCounter counter;
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(mesh.Version(), version + 1) << "two node changes in a frame cost one rebuild";
    EXPECT_EQ(mesh.vertices.data(), storage);
    // The middle ring now hangs below the straight line.
    const int middleRing = tube->shape.rings / 2;
    const Vec3 middle = mesh.vertices[static_cast<std::size_t>(middleRing * (tube->shape.sides + 1))];
    // Both inner control points are now at (0, 7, 10), so the curve's middle is at y = (10 + 3 * 7
    // + 3 * 7 + 10) / 8 = 7.75. The limit of 9 leaves room for the tube's radius above that.
    EXPECT_LT(middle.y, 9.0f);

    // New shape settings: the next rebuild lays out the triangles again for them.
    tube->shape.sides = 5;
    tube->shape.rings = 7;
    // Changing a node ensures that this tick rebuilds, since an unchanged spline was seen above to
    // leave the mesh alone.
    spline->Node(1).SetDirection(Vec3(0, 12, 29));
    engine.Tick(1.0f / 60.0f);
    ASSERT_EQ(mesh.vertices.size(), static_cast<std::size_t>(TubeMesh::VertexCount(tube->shape)));
    ASSERT_EQ(mesh.indices.size(), static_cast<std::size_t>(TubeMesh::IndexCount(tube->shape)));
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // Has to stop the test here: an index left over from the larger layout would read past the
        // vertices below.
        ASSERT_LT(std::max({a, b, c}), mesh.vertices.size());
        const Vec3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        EXPECT_GT(glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0.0f) << "triangle " << i / 3;
    }
}

}  // namespace
}  // namespace hl
