#include "platform/render/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace hl {
namespace {

struct PrimitiveCase {
    PrimitiveType type;
    const char* name;
    Vec3 min, max;
    float volume;  // of the ideal shape; 0 for the open ones
    float volumeTolerance;
};

constexpr float kPi = Mathf::kPi;
const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Cube, "Cube", Vec3(-0.5f), Vec3(0.5f), 1.0f, 1e-5f},
    {PrimitiveType::Sphere, "Sphere", Vec3(-0.5f), Vec3(0.5f), 4.0f / 3.0f * kPi * 0.125f, 0.03f},
    {PrimitiveType::Capsule, "Capsule", Vec3(-0.5f, -1.0f, -0.5f), Vec3(0.5f, 1.0f, 0.5f), kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f, 0.03f},
    {PrimitiveType::Cylinder, "Cylinder", Vec3(-0.5f, -1.0f, -0.5f), Vec3(0.5f, 1.0f, 0.5f), kPi * 0.5f, 0.03f},
    {PrimitiveType::Plane, "Plane", Vec3(-5.0f, 0.0f, -5.0f), Vec3(5.0f, 0.0f, 5.0f), 0.0f, 0.0f},
    {PrimitiveType::Quad, "Quad", Vec3(-0.5f, -0.5f, 0.0f), Vec3(0.5f, 0.5f, 0.0f), 0.0f, 0.0f},
};

void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << c.name << " from (" << c.min.x << ", " << c.min.y << ", " << c.min.z << ") to (" << c.max.x << ", "
        << c.max.y << ", " << c.max.z << ")";
}

class PrimitivesTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitivesTest, HasWellFormedDataAndTheStatedSize) {
    const PrimitiveCase& c = GetParam();
    const MeshPtr mesh = Primitives::Create(c.type);
    EXPECT_EQ(mesh->name, c.name);
    ASSERT_FALSE(mesh->vertices.empty());
    EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
    EXPECT_EQ(mesh->uvs.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    for (std::uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
    for (const Vec3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    Vec3 min, max;
    mesh->Bounds(min, max);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(min[k], c.min[k], 1e-5f) << "axis " << k;
        EXPECT_NEAR(max[k], c.max[k], 1e-5f) << "axis " << k;
    }
}

// Outward: every normal points away from the centre (the flat ones along their face's normal).
TEST_P(PrimitivesTest, NormalsPointOutward) {
    const PrimitiveCase& c = GetParam();
    const MeshPtr mesh = Primitives::Create(c.type);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        if (c.type == PrimitiveType::Plane) {
            EXPECT_EQ(mesh->normals[i], Vec3(0.0f, 1.0f, 0.0f));
        } else if (c.type == PrimitiveType::Quad) {
            EXPECT_EQ(mesh->normals[i], Vec3(0.0f, 0.0f, -1.0f));
        } else {
            EXPECT_GT(glm::dot(mesh->normals[i], mesh->vertices[i]), 0.0f) << "vertex " << i;
        }
    }
}

// Clockwise seen from outside: each triangle's (b - a) x (c - a) agrees with its vertex normals, no
// triangle is degenerate, and a closed mesh encloses its volume with a positive sign (one flipped
// triangle would show there even if its normals were right).
TEST_P(PrimitivesTest, TrianglesWindClockwiseSeenFromOutside) {
    const PrimitiveCase& c = GetParam();
    const MeshPtr mesh = Primitives::Create(c.type);
    double volume = 0.0;
    Vec3 areaSum(0.0f);
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const std::uint32_t ia = mesh->indices[t], ib = mesh->indices[t + 1], ic = mesh->indices[t + 2];
        const Vec3 a = mesh->vertices[ia], b = mesh->vertices[ib], cc = mesh->vertices[ic];
        const Vec3 face = glm::cross(b - a, cc - a);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
        for (std::uint32_t i : {ia, ib, ic}) {
            EXPECT_GT(glm::dot(glm::normalize(face), mesh->normals[i]), 0.2f) << "triangle " << t / 3 << " vertex " << i;
        }
        volume += glm::dot(a, glm::cross(b, cc)) / 6.0;
        areaSum += face;
    }
    if (c.volume > 0.0f) {
        EXPECT_NEAR(volume, c.volume, c.volume * c.volumeTolerance);
        EXPECT_NEAR(glm::length(areaSum), 0.0f, 1e-4f);  // closed: the face areas cancel out
    }
}

TEST_P(PrimitivesTest, RecalculatedNormalsAgreeWithTheBuiltOnes) {
    // Smooth normals from the triangles lean the same way as the builder's (a check of the winding
    // the engine's own normal generator assumes).
    const MeshPtr mesh = Primitives::Create(GetParam().type);
    const std::vector<Vec3> built = mesh->normals;
    mesh->RecalculateNormals();
    for (std::size_t i = 0; i < built.size(); ++i) EXPECT_GT(glm::dot(built[i], mesh->normals[i]), 0.5f) << "vertex " << i;
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitivesTest, ::testing::ValuesIn(kPrimitives),
                         [](const ::testing::TestParamInfo<PrimitiveCase>& param) { return std::string(param.param.name); });

TEST(PrimitivesDetailTest, DetailArgumentsAreKeptInRangeAndChangeTheTriangleCount) {
    EXPECT_EQ(Primitives::Sphere(8, 4)->TriangleCount(), 8u * (4u * 2u - 2u));
    EXPECT_EQ(Primitives::Sphere(1, 1)->TriangleCount(), Primitives::Sphere(3, 2)->TriangleCount());
    EXPECT_EQ(Primitives::Cylinder(6)->TriangleCount(), 6u * 4u);
    EXPECT_EQ(Primitives::Plane(2)->TriangleCount(), 8u);
    EXPECT_EQ(Primitives::Plane(0)->TriangleCount(), 2u);
    EXPECT_EQ(Primitives::Cube()->TriangleCount(), 12u);
}

}  // namespace
}  // namespace hl
