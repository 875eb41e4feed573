/*
 * Checks how a renderer finds its mesh and when it is listed for drawing. The renderer holds only
 * a material and asks the filter on the same object for the mesh at each call, so filter and mesh
 * may come later. The list follows both the object's active state and the component's enabled
 * flag.
 */
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

class MeshRendererTest : public ::testing::Test {
protected:
    test::TestEngine engine;
};

TEST_F(MeshRendererTest, AMeshRendererDrawsTheMeshOfTheFilterOnItsObject) {
    GameObject* g = GameObject::Create("thing");
    MeshRenderer* renderer = g->AddComponent<MeshRenderer>(Material::Unlit(Color::kRed));
    EXPECT_EQ(renderer->Filter(), nullptr);
    EXPECT_EQ(renderer->GetMesh(), nullptr);

    MeshFilter* filter = g->AddComponent<MeshFilter>();  // added after the renderer: still found
    EXPECT_EQ(renderer->Filter(), filter);
    // A filter without a mesh gives null, just as a missing filter does.
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    filter->mesh = Primitives::Cube();
    EXPECT_EQ(renderer->GetMesh(), filter->mesh.get());

    DestroyImmediate(&filter->GetGameObject());  // the whole object: nothing dangles in the registry
    EXPECT_TRUE(MeshRenderer::All().empty());
}

TEST_F(MeshRendererTest, OnlyEnabledRenderersOfActiveObjectsAreListed) {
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
    // ra came back first and also belongs to the object created first, so this order fits either
    // rule.
    EXPECT_EQ(MeshRenderer::All()[0], ra);
}

}  // namespace
}  // namespace hl
