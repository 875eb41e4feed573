/*
 * Builds small scenes of cubes, lights and cameras in a test engine and checks what ViewList
 * collects from them for one camera: the renderers in view, their draw order, the lights, the
 * ambient colour and the fog. The fixture's helpers place the objects, Build fills the list using
 * the mesh's own bounds, and Names turns the items back into object names to compare. Screen size
 * and RenderSettings are shared global state, so the fixture sets them up before a test and resets
 * the settings after it. Items point at live renderers, so a list is read while its scene exists.
 */
#include "platform/render/ViewList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

// A portrait screen: the aspect ratio is 1080 / 1920 = 0.5625, which makes the horizontal field of
// view narrower than the vertical one.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

class ViewListTest : public ::testing::Test {
protected:
    ViewListTest() {
        Screen::SetSize(kWidth, kHeight);
        RenderSettings::Reset();
    }
    // Fog and ambient light set by one test would otherwise carry over into the next test of the
    // process.
    ~ViewListTest() override { RenderSettings::Reset(); }

    // A camera at `position` looking along +z (or -z when `turned`).
    static Camera* MakeCamera(const Vec3& position = Vec3(0.0f), bool turned = false) {
        GameObject* g = GameObject::Create("camera");
        g->GetTransform().SetPosition(position);
        // Half a turn about y swings the forward direction from +z to -z.
        if (turned) g->GetTransform().SetEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
        return g->AddComponent<Camera>();
    }

    static MeshRenderer* Cube(const std::string& name, const Vec3& position, const Material& material = Material{},
                              float scale = 1.0f) {
        GameObject* g = Primitives::CreateObject(PrimitiveType::Cube, name, material);
        g->GetTransform().SetPosition(position);
        g->GetTransform().SetLocalScale(Vec3(scale));
        return g->GetComponent<MeshRenderer>();
    }

    // Keeps the order of the items, which is what the sorting tests compare.
    static std::vector<std::string> Names(std::span<const ViewList::Item> items) {
        std::vector<std::string> names;
        for (const ViewList::Item& item : items) names.push_back(item.renderer->GetGameObject().name);
        return names;
    }

    // May be called repeatedly on the same list: a build replaces the items of the one before, and
    // the tests with two cameras or several fog settings rely on that.
    void Build(const Camera& camera) { list.Build(camera, ViewList::BoundsFromMesh); }

    // Declared before the list, so the engine is ready when the constructor body runs and is
    // destroyed after the list that points at its renderers.
    test::TestEngine engine;
    ViewList list;
};

TEST_F(ViewListTest, OnlyRenderersWhoseBoundsReachIntoTheViewAreListed) {
    const Camera* camera = MakeCamera();
    // The right side plane of the view at depth 10: a point (x, 0, 10) lies x cos(a) - 10 sin(a)
    // outside it, a being half the horizontal field of view. A unit cube's sphere has radius sqrt(3)/2.
    const float half = 0.5f * Camera::VerticalToHorizontalFieldOfView(Camera::UsableFieldOfView(camera->fieldOfView),
                                                                       static_cast<float>(kWidth) / kHeight) *
                       Mathf::kDeg2Rad;
    const float radius = std::sqrt(3.0f) * 0.5f;
    // Solves x cos(a) - 10 sin(a) = distance for x. The unit cube's radius is about 0.866, so a
    // centre 0.766 outside the plane still reaches 0.1 into the view, while one 0.966 outside
    // stays 0.1 clear of it.
    const auto outsideBy = [&](float distance) { return (distance + 10.0f * std::sin(half)) / std::cos(half); };
    Cube("ahead", Vec3(0.0f, 0.0f, 10.0f));
    Cube("behind", Vec3(0.0f, 0.0f, -10.0f));
    Cube("beyond the far plane", Vec3(0.0f, 0.0f, camera->farClipPlane + 5.0f));
    Cube("far to the left", Vec3(-100.0f, 0.0f, 10.0f));
    Cube("past the edge, reaching in", Vec3(outsideBy(radius - 0.1f), 0.0f, 10.0f));
    Cube("past the edge, clear of it", Vec3(outsideBy(radius + 0.1f), 0.0f, 10.0f));
    // The centre lies 4 outside the plane, but a scale of 10 makes the radius about 8.66. Culling
    // that ignored the transform's scale would drop this cube.
    Cube("scaled up, reaching in", Vec3(outsideBy(4.0f), 0.0f, 10.0f), Material{}, 10.0f);
    GameObject::Create("no mesh")->AddComponent<MeshRenderer>();
    Build(*camera);
    // The three that remain share depth 10, so this also pins that equal depths keep creation
    // order.
    EXPECT_EQ(Names(list.Opaque()),
              (std::vector<std::string>{"ahead", "past the edge, reaching in", "scaled up, reaching in"}));
    EXPECT_TRUE(list.Transparent().empty());
}

TEST_F(ViewListTest, OpaqueItemsGoNearToFarAndTransparentOnesFarToNearFromTheCamera) {
    // Created out of order, so the sorted result cannot come from creation order alone. The cast
    // to int makes the name "opaque 7" instead of "opaque 7.000000".
    for (float z : {7.0f, 3.0f, 12.0f}) Cube("opaque " + std::to_string(static_cast<int>(z)), Vec3(0.0f, 0.0f, z));
    for (float z : {5.0f, 9.0f, 2.0f}) {
        Cube("glass " + std::to_string(static_cast<int>(z)), Vec3(0.0f, 0.0f, z), Material::Transparent(Color::kRed));
    }
    Build(*MakeCamera());
    EXPECT_EQ(Names(list.Opaque()), (std::vector<std::string>{"opaque 3", "opaque 7", "opaque 12"}));
    EXPECT_EQ(Names(list.Transparent()), (std::vector<std::string>{"glass 9", "glass 5", "glass 2"}));
    ASSERT_EQ(list.Opaque().size(), 3u);
    EXPECT_FLOAT_EQ(list.Opaque()[0].depth, 3.0f);
    EXPECT_EQ(list.Opaque()[0].model, list.Opaque()[0].renderer->GetTransform().LocalToWorldMatrix());

    // The same scene from the far side: the depths are the camera's, so the orders turn round.
    Camera* back = MakeCamera(Vec3(0.0f, 0.0f, 20.0f), true);
    // Seen from z = 20, the cube at z = 12 has depth 20 - 12 = 8 and the one at z = 3 has depth
    // 17. Sorting by world z instead of camera depth would fail here.
    Build(*back);
    EXPECT_EQ(Names(list.Opaque()), (std::vector<std::string>{"opaque 12", "opaque 7", "opaque 3"}));
    EXPECT_EQ(Names(list.Transparent()), (std::vector<std::string>{"glass 2", "glass 5", "glass 9"}));
    EXPECT_FLOAT_EQ(list.Opaque()[0].depth, 8.0f);
}

TEST_F(ViewListTest, TheBoundsLookupDecidesWhatIsDrawableAndItsPayloadComesBackWithTheItem) {
    MeshRenderer* near = Cube("near", Vec3(0.0f, 0.0f, 4.0f));
    Cube("refused", Vec3(0.0f, 0.0f, 6.0f));
    Cube("out of view", Vec3(0.0f, 0.0f, -6.0f));
    // Only the address matters: it goes in as the payload and the same pointer has to come back
    // out.
    const int token = 7;
    std::vector<std::string> asked;
    const ViewList::BoundsLookup lookup = [&](const MeshRenderer& renderer, const MeshPtr& mesh)
        -> std::optional<ViewList::MeshBounds> {
        asked.push_back(renderer.GetGameObject().name);
        EXPECT_EQ(mesh.get(), renderer.GetMesh());
        // This cube is in view, so its absence from the list comes from the empty result alone.
        if (renderer.GetGameObject().name == "refused") return std::nullopt;
        return ViewList::MeshBounds{Vec3(0.0f), 0.9f, &token};
    };
    list.Build(*MakeCamera(), lookup);
    // Every renderer with a mesh is looked up, culled or not, in the renderers' order.
    EXPECT_EQ(asked, (std::vector<std::string>{"near", "refused", "out of view"}));
    ASSERT_EQ(list.Opaque().size(), 1u);
    EXPECT_EQ(list.Opaque()[0].renderer, near);
    EXPECT_EQ(list.Opaque()[0].payload, &token);

    // A mesh without triangles has no bounds to draw from.
    near->Filter()->mesh = std::make_shared<Mesh>();
    EXPECT_FALSE(ViewList::BoundsFromMesh(*near, near->Filter()->mesh).has_value());
    // The renderer's own filter now holds the empty mesh, so a cube's radius here shows that the
    // bounds come from the mesh passed in, not from the renderer.
    const std::optional<ViewList::MeshBounds> cube = ViewList::BoundsFromMesh(*near, Primitives::Cube());
    ASSERT_TRUE(cube.has_value());
    EXPECT_NEAR(cube->radius, std::sqrt(3.0f) * 0.5f, 1e-6f);
}

TEST_F(ViewListTest, TheFirstLightsInEnablingOrderAndTheAmbientLightAreListed) {
    std::vector<Light*> lights;
    // Two lights more than the list holds: one is disabled below, and one is still left over to be
    // cut off.
    for (int i = 0; i < ViewList::kMaxLights + 2; ++i) {
        Light* light = GameObject::Create("light")->AddComponent<Light>();
        // Distinct intensities give the lights distinct radiances, which is how the comparison
        // below tells them apart.
        light->intensity = static_cast<float>(i + 1);
        lights.push_back(light);
    }
    lights[1]->SetEnabled(false);
    RenderSettings::SetAmbientLight(Color{0.2f, 0.3f, 0.4f, 1.0f});
    Build(*MakeCamera());
    ASSERT_EQ(list.Lights().size(), static_cast<std::size_t>(ViewList::kMaxLights));
    // Light 1 is disabled, so light 2 moves up into its place. The table has four entries and is
    // indexed up to kMaxLights, so raising that constant above four means extending the table.
    const int expected[] = {0, 2, 3, 4};
    for (std::size_t i = 0; i < list.Lights().size(); ++i) {
        EXPECT_EQ(list.Lights()[i].radiance, lights[expected[i]]->Radiance()) << "light " << i;
        EXPECT_EQ(list.Lights()[i].direction, lights[expected[i]]->Direction());
    }
    EXPECT_EQ(list.Ambient(), (Color{0.2f, 0.3f, 0.4f, 1.0f}));
}

// The factor the fog line gives at depth d, as the shaders compute it.
float FactorFromLine(const ViewList::FogLine& fog, float d) {
    // With offset 1.5 and slope -0.05, mode 1 gives 0.75 at d = 15 and stays at 0 from d = 30 on.
    // In mode 2, t = 1 halves the factor.
    const float t = fog.offset + fog.slope * d;
    switch (fog.mode) {
        case 1: return std::clamp(t, 0.0f, 1.0f);
        case 2: return std::exp2(-t);
        case 3: return std::exp2(-t * t);
    }
    // Mode 0 means no fog, so the surface keeps its full colour at any distance.
    return 1.0f;
}

TEST_F(ViewListTest, TheFogLineGivesRenderSettingsFactorsAndANonsenseSettingGivesNoFog) {
    struct Case {
        const char* name;
        FogMode mode;
        float density, start, end;
        int expectedMode;
    };
    // Ordered comparisons with NaN are false, so a range check such as "density < 0" would let it
    // through.
    const float nan = std::nanf("");
    // For the wall, end - start is 0, so a slope found by plain division would not be finite; the
    // line must still match FogFactor on both sides of 20.
    const Case cases[] = {
        {"linear", FogMode::Linear, 0.0f, 10.0f, 30.0f, 1},
        {"linear ending where it starts: a wall", FogMode::Linear, 0.0f, 20.0f, 20.0f, 1},
        {"exponential", FogMode::Exponential, 0.05f, 0.0f, 0.0f, 2},
        {"exponential squared", FogMode::ExponentialSquared, 0.03f, 0.0f, 0.0f, 3},
        {"a density that is not a number", FogMode::Exponential, nan, 0.0f, 0.0f, 0},
        {"an end that is not a number", FogMode::Linear, 0.0f, 10.0f, nan, 0},
    };
    const Camera* camera = MakeCamera();
    for (const Case& c : cases) {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogMode(c.mode);
        RenderSettings::SetFogDensity(c.density);
        RenderSettings::SetFogStartDistance(c.start);
        RenderSettings::SetFogEndDistance(c.end);
        RenderSettings::SetFogColor(Color{0.5f, 0.6f, 0.7f, 1.0f});
        Build(*camera);
        const ViewList::FogLine& fog = list.Fog();
        EXPECT_EQ(fog.mode, c.expectedMode) << c.name;
        // Without fog there is no line to compare, and FogFactor would be working from the NaN
        // setting.
        if (fog.mode == 0) continue;
        EXPECT_EQ(fog.color, (Color{0.5f, 0.6f, 0.7f, 1.0f})) << c.name;
        // The distances fall before, inside and beyond the 10 to 30 range, and 19.5 and 20.5 sit
        // close on either side of the wall at 20.
        for (float d : {0.0f, 5.0f, 15.0f, 19.5f, 20.5f, 25.0f, 60.0f}) {
            EXPECT_NEAR(FactorFromLine(fog, d), RenderSettings::FogFactor(d), 1e-4f) << c.name << " at " << d;
        }
    }
    RenderSettings::SetFog(false);
    Build(*camera);
    EXPECT_EQ(list.Fog().mode, 0);
}

TEST_F(ViewListTest, CamerasDrawByAscendingDepthAndInEnablingOrderWhenEqual) {
    const float depths[] = {2.0f, -1.0f, 2.0f, 0.0f, -1.0f};
    std::vector<const Camera*> made;
    for (float depth : depths) {
        Camera* camera = MakeCamera();
        camera->depth = depth;
        made.push_back(camera);
    }
    std::vector<const Camera*> order;
    ViewList::CamerasInDrawOrder(order);
    // The pair at -1 comes first, then 0, then the pair at 2. Within a pair the camera enabled
    // earlier leads, so the sort has to keep ties in order.
    EXPECT_EQ(order, (std::vector<const Camera*>{made[1], made[4], made[3], made[0], made[2]}));
}

TEST_F(ViewListTest, RebuildingASteadySceneAllocatesNothing) {
    for (int i = 0; i < 300; ++i) {
        // x runs over -1, 0 and 1 and z over 5 to 15, so the cubes stay in view and many of them
        // share a depth.
        Cube("cube", Vec3(static_cast<float>(i % 3) - 1.0f, 0.0f, 5.0f + static_cast<float>(i % 11)),
             i % 3 == 0 ? Material::Transparent(Color::kBlue) : Material{});
    }
    for (int i = 0; i < 6; ++i) GameObject::Create("light")->AddComponent<Light>();
    const Camera* camera = MakeCamera();
    // A first round outside the count lets the list and the camera vector grow to the size this
    // scene needs.
    Build(*camera);
    std::vector<const Camera*> cameras;
    ViewList::CamerasInDrawOrder(cameras);
    test::AllocationCounter counter;
    // Buffers must be reused from the first round. The sort counts too: std::stable_sort, for one,
    // may allocate a temporary buffer.
    Build(*camera);
    ViewList::CamerasInDrawOrder(cameras);
    EXPECT_EQ(counter.Count(), 0u);
    // Shows that the counted build did real work: 100 transparent cubes and 200 opaque ones.
    EXPECT_EQ(list.Opaque().size() + list.Transparent().size(), 300u);
}

}  // namespace
}  // namespace hl
