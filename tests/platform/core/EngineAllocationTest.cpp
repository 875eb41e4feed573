#include <gtest/gtest.h>

#include "platform/core/Engine.h"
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

}  // namespace
}  // namespace hl
