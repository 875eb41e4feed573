/*
 * Checks that a prefab runs its build function anew for each instantiation, so two calls give two
 * separate objects that each get their awake and enable callbacks, placed under the parent passed
 * in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

using test::Recorder;
using Log = std::vector<std::string>;

class PrefabTest : public ::testing::Test {
protected:
    Log log;  // outlives the engine, whose shutdown still reports OnDisable and OnDestroy
    test::TestEngine engine;
};

TEST_F(PrefabTest, TemplatesBuildFreshCopiesAtAPose) {
    Prefab crate("crate", [this](Transform* parent) {
        GameObject* g = GameObject::Create("crate", parent);
        g->AddComponent<Recorder>(&log, "crate");
        GameObject::Create("lid", &g->GetTransform())->GetTransform().SetLocalPosition({0, 1, 0});
        return g;
    });
    GameObject* holder = GameObject::Create("holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    // The holder sits at x = 10, so ending up at (1, 2, 3) shows that the pose is taken in world
    // space. The turn about y leaves heights alone, so the lid, one unit up locally, lands at y =
    // 2 + 1 = 3.
    GameObject* a = crate.Instantiate({1, 2, 3}, Quaternion::Euler({0, 90, 0}), &holder->GetTransform());
    GameObject* b = crate.Instantiate(&holder->GetTransform());
    ASSERT_NE(a, b);
    EXPECT_EQ(a->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_TRUE(test::VecNear(a->GetTransform().Position(), Vec3(1, 2, 3), 1e-5f));
    EXPECT_NEAR(a->GetTransform().Find("lid")->Position().y, 3, 1e-5);
    EXPECT_EQ(log, (Log{"crate.Awake", "crate.OnEnable", "crate.Awake", "crate.OnEnable"}));
}

}  // namespace
}  // namespace hl
