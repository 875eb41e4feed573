#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

// A busy little component: moves, waits in a routine, and keeps a repeating call going.
class Busy : public Component {
public:
    int beats = 0;
    void Start() override {
        StartCoroutine(Loop());
        InvokeRepeating("Beat", 0.0f, 0.05f);
    }
    void Update() override { GetTransform().Translate(Vec3(0, 0, Time::DeltaTime())); }
    void LateUpdate() override { GetTransform().Rotate(Vec3(0, 1, 0)); }
    void Beat() { ++beats; }
    Routine Loop() {
        for (;;) {
            co_await WaitForSeconds{0.1};
            co_await NextFrame{};
            co_await WaitUntil{[this] { return beats > 0; }};
        }
    }
    const Operation* FindOperation(std::string_view name) const noexcept override {
        static constexpr Operation kOps[] = {Op<&Busy::Beat>("Beat")};
        return FindOperationIn(kOps, name);
    }
};

TEST(EngineAllocationTest, ASteadyFrameOfAFewHundredComponentsAllocatesNothing) {
    test::TestEngine engine;
    for (int i = 0; i < 100; ++i) {
        GameObject* parent = GameObject::Create("parent");
        parent->AddComponent<Busy>();
        for (int j = 0; j < 2; ++j) GameObject::Create("child", &parent->GetTransform())->AddComponent<Busy>();
    }
    for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60.0f);  // warm up: starts, first routine frames

    test::AllocationCounter counter;
    for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(counter.Count(), 0u);
}

// A pick-up taken in a run is destroyed at the end of its frame: after the first destroy, the next
// ones (a whole subtree, with callbacks that destroy more) reuse the engine's lists.
TEST(EngineAllocationTest, DestroyingInASteadyFrameAllocatesNothingOnceTheFirstDestroyHasRun) {
    test::TestEngine engine;
    struct TakesAFriend : Component {
        Ref<GameObject> other;
        void OnDestroy() override { DestroyImmediate(other.Get()); }
    };
    std::vector<GameObject*> doomed;
    for (int i = 0; i < 3; ++i) {
        GameObject* pick = GameObject::Create("pick");
        for (int j = 0; j < 3; ++j) GameObject::Create("part", &pick->GetTransform())->AddComponent<Busy>();
        pick->AddComponent<TakesAFriend>()->other = GameObject::Create("friend");
        doomed.push_back(pick);
    }
    for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60.0f);
    Destroy(doomed[0]);
    engine.Tick(1.0f / 60.0f);

    for (std::size_t i = 1; i < doomed.size(); ++i) {
        const Ref<GameObject> pick(doomed[i]);
        test::AllocationCounter counter;
        Destroy(doomed[i]);
        engine.Tick(1.0f / 60.0f);
        EXPECT_EQ(counter.Count(), 0u) << "destroy " << i;
        EXPECT_FALSE(pick);
    }
}

}  // namespace
}  // namespace hl
