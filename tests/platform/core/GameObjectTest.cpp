/*
 * Builds small object trees on a live engine and checks how objects and components are found: by
 * tag, by component type up or down the hierarchy, by path and by child index. It also sends a
 * message by name and checks that its argument reaches the matching component. Each test gets its
 * own engine from the fixture, so no object carries over.
 */
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/Engine.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

using test::Recorder;

// Keeps the argument of its one operation.
class Taker : public Component {
public:
    int lastArg = 0;
    void Take(int value) { lastArg = value; }
    const Operation* FindOperation(std::string_view name) const noexcept override {
        // Static storage keeps the table alive after the call, so a pointer to an entry stays
        // usable.
        static constexpr Operation kOps[] = {Op<&Taker::Take>("Take")};
        return FindOperationIn(kOps, name);
    }
};

class GameObjectTest : public ::testing::Test {
protected:
    test::TestEngine engine;
};

TEST_F(GameObjectTest, FindsByTagAndComponentsUpAndDownTheTree) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->GetTransform());
    GameObject* leaf = GameObject::Create("leaf", &mid->GetTransform());
    leaf->tag = "Player";
    auto* r = leaf->AddComponent<Recorder>();
    EXPECT_EQ(GameObject::FindWithTag("Player"), leaf);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(root->GetTransform().Find("mid/leaf"), &leaf->GetTransform());
    EXPECT_EQ(root->GetTransform().GetChild(0), &mid->GetTransform());
    // An index past the last child gives null, so callers can probe without checking the count.
    EXPECT_EQ(root->GetTransform().GetChild(3), nullptr);
    // Only the middle object is switched off, yet the leaf below it drops out of the searches too;
    // passing true brings it back.
    mid->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
}

TEST_F(GameObjectTest, SendMessageCallsTheNamedOperationWithItsArgument) {
    auto* taker = GameObject::Create("taker")->AddComponent<Taker>();
    taker->GetGameObject().SendMessage("Take", 7);
    EXPECT_EQ(taker->lastArg, 7);
}

}  // namespace
}  // namespace hl
