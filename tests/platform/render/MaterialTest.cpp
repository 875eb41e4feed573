/*
 * Checks that each renderer holds its own copy of a material, and that a colour's alpha counts
 * only when the material is transparent.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    test::TestEngine engine;
};

TEST_F(MaterialTest, MaterialsAreValuesAndOnlyTransparentOnesBlend) {
    GameObject* a = Primitives::CreateObject(PrimitiveType::Cube, "a", Material::Lit(Color::kWhite));
    GameObject* b = Primitives::CreateObject(PrimitiveType::Cube, "b", a->GetComponent<MeshRenderer>()->material);
    // b was built from a's material; were the two shared, this write would turn b red as well.
    a->GetComponent<MeshRenderer>()->material.color = Color::kRed;
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->material.color, Color::kWhite);

    // An opaque material reports 1 whatever its colour says, here 0.25.
    EXPECT_FLOAT_EQ(Material::Lit(Color::kRed.WithAlpha(0.25f)).Alpha(), 1.0f);
    const Material glass = Material::Transparent(Color::kCyan.WithAlpha(0.25f));
    EXPECT_TRUE(glass.transparent);
    EXPECT_TRUE(glass.lit);
    EXPECT_FLOAT_EQ(glass.Alpha(), 0.25f);
    EXPECT_FALSE(Material::Unlit(Color::kRed).lit);
}

}  // namespace
}  // namespace hl
