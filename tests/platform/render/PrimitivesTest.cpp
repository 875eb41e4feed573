#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

// --- fog and sky -------------------------------------------------------------------------------------

class RenderSettingsTest : public ::testing::Test {
protected:
    RenderSettingsTest() { RenderSettings::Reset(); }
    ~RenderSettingsTest() override { RenderSettings::Reset(); }
};

TEST_F(RenderSettingsTest, FogFactorFollowsTheThreeFalloffs) {
    struct Case {
        FogMode mode;
        float density, start, end, distance, expected;
    };
    const Case cases[] = {
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 0.0f, 1.0f},
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 10.0f, 1.0f},
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 30.0f, 0.5f},
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 40.0f, 0.25f},
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 50.0f, 0.0f},
        {FogMode::Linear, 0.0f, 10.0f, 50.0f, 500.0f, 0.0f},
        {FogMode::Linear, 0.0f, 20.0f, 20.0f, 19.0f, 1.0f},  // start == end: a wall of fog, no division by zero
        {FogMode::Linear, 0.0f, 20.0f, 20.0f, 20.0f, 0.0f},
        {FogMode::Exponential, 0.1f, 0.0f, 0.0f, 0.0f, 1.0f},
        {FogMode::Exponential, 0.1f, 0.0f, 0.0f, 10.0f, std::exp(-1.0f)},
        {FogMode::Exponential, 0.05f, 0.0f, 0.0f, 30.0f, std::exp(-1.5f)},
        {FogMode::ExponentialSquared, 0.1f, 0.0f, 0.0f, 10.0f, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 0.05f, 0.0f, 0.0f, 30.0f, std::exp(-2.25f)},
        {FogMode::ExponentialSquared, 0.0f, 0.0f, 0.0f, 1e6f, 1.0f},
        {FogMode::Exponential, 0.1f, 0.0f, 0.0f, -5.0f, 1.0f},   // behind the eye counts as 0
        {FogMode::Exponential, -0.1f, 0.0f, 0.0f, 10.0f, 1.0f},  // a negative density never brightens
        {FogMode::Exponential, NAN, 0.0f, 0.0f, 10.0f, 1.0f},
        {static_cast<FogMode>(0), 0.1f, 0.0f, 10.0f, 5.0f, 1.0f},  // no mode chosen: no fog
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RenderSettings::FogFactor(c.mode, c.density, c.start, c.end, c.distance), c.expected, 1e-6f)
            << "mode " << static_cast<int>(c.mode) << " density " << c.density << " distance " << c.distance;
    }
}

TEST_F(RenderSettingsTest, TheCurrentFogAppliesOnlyWhileFogIsOn) {
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(0.0f);
    RenderSettings::SetFogEndDistance(100.0f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(50.0f), 1.0f);
    RenderSettings::SetFog(true);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(50.0f), 0.5f);
    RenderSettings::SetFogMode(FogMode::Exponential);
    RenderSettings::SetFogDensity(0.02f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(50.0f), std::exp(-1.0f));

    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::GetFogMode(), FogMode::ExponentialSquared);
}

TEST_F(RenderSettingsTest, TheSkyBlendsFromTheHorizonUpward) {
    const Color top{0.0f, 0.0f, 1.0f, 1.0f}, horizon{1.0f, 1.0f, 1.0f, 1.0f};
    RenderSettings::SetSkyColor(top);
    RenderSettings::SetSkyHorizonColor(horizon);
    RenderSettings::SetSkyMode(SkyMode::Gradient);
    EXPECT_EQ(RenderSettings::SkyColorAt(Vec3(0.0f, 5.0f, 0.0f)), top);
    EXPECT_EQ(RenderSettings::SkyColorAt(Vec3(1.0f, 0.0f, 1.0f)), horizon);
    EXPECT_EQ(RenderSettings::SkyColorAt(Vec3(0.0f, -1.0f, 1.0f)), horizon);
    const Color thirty = RenderSettings::SkyColorAt(Vec3(0.0f, std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f))));
    EXPECT_NEAR(thirty.r, 0.5f, 1e-5f);
    EXPECT_NEAR(thirty.b, 1.0f, 1e-5f);

    RenderSettings::SetSkyMode(SkyMode::SolidColor);
    EXPECT_EQ(RenderSettings::SkyColorAt(Vec3(1.0f, 0.0f, 0.0f)), top);
}

// --- primitives --------------------------------------------------------------------------------------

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

// --- renderers and lights ----------------------------------------------------------------------------

class RenderModelTest : public ::testing::Test {
protected:
    test::TestEngine engine;
};

TEST_F(RenderModelTest, AMeshRendererDrawsTheMeshOfTheFilterOnItsObject) {
    GameObject* g = GameObject::Create("thing");
    MeshRenderer* renderer = g->AddComponent<MeshRenderer>(Material::Unlit(Color::kRed));
    EXPECT_EQ(renderer->Filter(), nullptr);
    EXPECT_EQ(renderer->GetMesh(), nullptr);

    MeshFilter* filter = g->AddComponent<MeshFilter>();  // added after the renderer: still found
    EXPECT_EQ(renderer->Filter(), filter);
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    filter->mesh = Primitives::Cube();
    EXPECT_EQ(renderer->GetMesh(), filter->mesh.get());

    DestroyImmediate(&filter->GetGameObject());  // the whole object: nothing dangles in the registry
    EXPECT_TRUE(MeshRenderer::All().empty());
}

TEST_F(RenderModelTest, OnlyEnabledRenderersOfActiveObjectsAreListed) {
    GameObject* a = Primitives::CreateObject(PrimitiveType::Sphere, "a", Material::Lit(Color::kBlue));
    GameObject* b = Primitives::CreateObject(PrimitiveType::Cube, "b");
    MeshRenderer* ra = a->GetComponent<MeshRenderer>();
    MeshRenderer* rb = b->GetComponent<MeshRenderer>();
    EXPECT_EQ(ra->material.color, Color::kBlue);
    ASSERT_NE(ra->GetMesh(), nullptr);
    EXPECT_EQ(ra->GetMesh()->name, "Sphere");
    ASSERT_EQ(MeshRenderer::All().size(), 2u);

    a->SetActive(false);
    ASSERT_EQ(MeshRenderer::All().size(), 1u);
    EXPECT_EQ(MeshRenderer::All()[0], rb);
    rb->SetEnabled(false);
    EXPECT_TRUE(MeshRenderer::All().empty());
    a->SetActive(true);
    rb->SetEnabled(true);
    ASSERT_EQ(MeshRenderer::All().size(), 2u);
    EXPECT_EQ(MeshRenderer::All()[0], ra);
}

TEST_F(RenderModelTest, MaterialsAreValuesAndOnlyTransparentOnesBlend) {
    GameObject* a = Primitives::CreateObject(PrimitiveType::Cube, "a", Material::Lit(Color::kWhite));
    GameObject* b = Primitives::CreateObject(PrimitiveType::Cube, "b", a->GetComponent<MeshRenderer>()->material);
    a->GetComponent<MeshRenderer>()->material.color = Color::kRed;
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->material.color, Color::kWhite);

    EXPECT_FLOAT_EQ(Material::Lit(Color::kRed.WithAlpha(0.25f)).Alpha(), 1.0f);
    const Material glass = Material::Transparent(Color::kCyan.WithAlpha(0.25f));
    EXPECT_TRUE(glass.transparent);
    EXPECT_TRUE(glass.lit);
    EXPECT_FLOAT_EQ(glass.Alpha(), 0.25f);
    EXPECT_FALSE(Material::Unlit(Color::kRed).lit);
}

TEST_F(RenderModelTest, ALightShinesAlongItsForward) {
    GameObject* sun = GameObject::Create("sun");
    Light* light = sun->AddComponent<Light>();
    light->color = Color{1.0f, 0.5f, 0.25f, 0.0f};
    light->intensity = 2.0f;
    EXPECT_TRUE(test::VecNear(light->Direction(), Vec3(0.0f, 0.0f, 1.0f), 1e-6f));
    sun->GetTransform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));  // pitched down: shining straight down
    EXPECT_TRUE(test::VecNear(light->Direction(), Vec3(0.0f, -1.0f, 0.0f), 1e-6f));
    EXPECT_EQ(light->Radiance(), (Color{2.0f, 1.0f, 0.5f, 1.0f}));

    ASSERT_EQ(Light::All().size(), 1u);
    light->SetEnabled(false);
    EXPECT_TRUE(Light::All().empty());
}

}  // namespace
}  // namespace hl
