/*
 * Times the engine's frame loop with Google Benchmark. Most benchmarks build a fresh Engine,
 * install the base systems, and then call Tick with a fixed 0.016 s step; the components above
 * them do almost nothing, so the figures show the engine's own overhead. The empty frame gives the
 * baseline to subtract from the loaded ones, and the last benchmark needs no engine at all.
 */
#include <benchmark/benchmark.h>

#include "app/run/BaseSystems.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {

using namespace hl;

class Spinner : public Component {
public:
    float angle = 0.0f;
    void Update() override { angle += Time::DeltaTime(); }
};

class Waiter : public Component {
public:
    int resumes = 0;
    // Never finishes: each pass suspends at the co_await, which is what hands control back to the
    // frame. Without it the loop would spin forever inside one resume.
    Routine Loop() {
        for (;;) {
            ++resumes;
            co_await NextFrame{};
        }
    }
};

class Callee : public Component {
public:
    int calls = 0;
    void Poke() { ++calls; }
    const Operation* FindOperation(std::string_view name) const noexcept override {
        // Static, so an entry's address stays valid after the function returns.
        static constexpr Operation kOps[] = {Op<&Callee::Poke>("Poke")};
        return FindOperationIn(kOps, name);
    }
};

constexpr int kCount = 1000;

void BM_FrameOf1000UpdatingComponents(benchmark::State& state) {
    Engine engine;
    app::InstallBaseSystems(engine);
    for (int i = 0; i < kCount; ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
    // One untimed frame first, so that first-frame work of the new components stays out of the
    // measurement.
    engine.Tick(0.016f);
    for (auto _ : state) engine.Tick(0.016f);
    state.SetItemsProcessed(state.iterations() * kCount);  // items/s -> cost per component update
}
BENCHMARK(BM_FrameOf1000UpdatingComponents);

void BM_FrameOf1000RunningRoutines(benchmark::State& state) {
    Engine engine;
    app::InstallBaseSystems(engine);
    for (int i = 0; i < kCount; ++i) {
        auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    engine.Tick(0.016f);
    for (auto _ : state) engine.Tick(0.016f);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameOf1000RunningRoutines);

void BM_DelayedCallScheduleAndRun(benchmark::State& state) {
    Engine engine;
    app::InstallBaseSystems(engine);
    auto* callee = GameObject::Create("callee")->AddComponent<Callee>();
    engine.Tick(0.016f);
    for (auto _ : state) {
        callee->Invoke("Poke", 0.0f);
        // Run directly instead of through Tick, so the timing holds no other frame work.
        engine.Invokes().RunDue(Time::TimeAsDouble());
    }
    benchmark::DoNotOptimize(callee->calls);
}
BENCHMARK(BM_DelayedCallScheduleAndRun);

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    app::InstallBaseSystems(engine);
    for (auto _ : state) engine.Tick(0.016f);
}
BENCHMARK(BM_EmptyFrame);

// The plain cost of a virtual call, for scale.
struct Base {
    virtual ~Base() = default;
    virtual void Step(float dt) = 0;
};
struct Derived final : Base {
    float acc = 0;
    void Step(float dt) override { acc += dt; }
};

void BM_VirtualCall(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> items;
    for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<Derived>());
    for (auto _ : state) {
        for (auto& item : items) item->Step(0.016f);
        // Makes the compiler treat every acc as read here, so it can't drop or merge the additions
        // across iterations.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_VirtualCall);

}  // namespace
