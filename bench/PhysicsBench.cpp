#include <benchmark/benchmark.h>

#include <vector>

#include "app/run/BaseSystems.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/Humanoid.h"

namespace {

using namespace hl;

constexpr float kStep = 0.02f;

// Ground and a few dozen static blocks scattered where the ragdoll lands: 6 x 6 steps of different
// heights and turns, 36 colliders besides the ground.
void Terrain() {
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
    for (int x = 0; x < 6; ++x) {
        for (int z = 0; z < 6; ++z) {
            GameObject* block = GameObject::Create("Block");
            const float h = 0.1f + 0.05f * static_cast<float>((x * 7 + z * 3) % 5);
            block->GetTransform().SetPositionAndRotation(Vec3(-1.5f + 0.6f * static_cast<float>(x), h * 0.5f, -1.5f + 0.6f * static_cast<float>(z)),
                                                         Quaternion::Euler(0.0f, 17.0f * static_cast<float>(x + z), 0.0f));
            block->AddComponent<BoxCollider>(Vec3(0.5f, h, 0.5f));
        }
    }
}

// One fixed step (one frame of exactly the step) with an 11-body ragdoll falling onto the blocks
// and tumbling over them. The ragdoll is dropped again every 1.5 s, outside the timing, so every
// measured step has it falling, landing or sliding rather than asleep.
void BM_RagdollStepOnStaticColliders(benchmark::State& state) {
    Engine engine;
    app::InstallBaseSystems(engine);
    Physics::Install(engine);
    Terrain();
    test::Humanoid ragdoll = test::BuildHumanoid("Ragdoll", Vec3(0.0f, 0.6f, 0.0f), true);
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    for (Transform* bone : ragdoll.bones) {
        positions.push_back(bone->LocalPosition());
        rotations.push_back(bone->LocalRotation());
    }
    int step = 0;
    const auto drop = [&] {
        ragdoll.root->GetTransform().SetPositionAndRotation(Vec3(0.0f, 0.6f, 0.0f), Quaternion::Euler(0.0f, 20.0f * static_cast<float>(step % 9), 8.0f));
        for (std::size_t i = 0; i < ragdoll.bones.size(); ++i) {
            ragdoll.bones[i]->SetLocalPosition(positions[i]);
            ragdoll.bones[i]->SetLocalRotation(rotations[i]);
            ragdoll.bodies[i]->SetVelocity(Vec3(0.0f));
            ragdoll.bodies[i]->SetAngularVelocity(Vec3(0.0f));
        }
    };
    engine.Tick(kStep);
    for (auto _ : state) {
        if (++step % 75 == 0) {
            state.PauseTiming();
            drop();
            state.ResumeTiming();
        }
        engine.Tick(kStep);
    }
    state.SetItemsProcessed(state.iterations());  // items/s -> steps per second
}
BENCHMARK(BM_RagdollStepOnStaticColliders);

// The same world without the ragdoll: what a step costs around the bodies (pushing transforms,
// the frame itself, an idle broadphase).
void BM_StepOfStaticCollidersOnly(benchmark::State& state) {
    Engine engine;
    app::InstallBaseSystems(engine);
    Physics::Install(engine);
    Terrain();
    engine.Tick(kStep);
    for (auto _ : state) engine.Tick(kStep);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepOfStaticCollidersOnly);

class TriggerCount : public Component {
public:
    int heard = 0;
    void OnTriggerEnter(Collider&) override { ++heard; }
    void OnTriggerStay(Collider&) override { ++heard; }
    void OnTriggerExit(Collider&) override { ++heard; }
};

// One fixed step with a kinematic body sweeping through a row of 50 trigger boxes, a quarter metre
// a step: each step it is inside one or two of them, entering one and leaving another every few
// steps, and every box hears it through a component.
void BM_StepThroughFiftyTriggers(benchmark::State& state) {
    Engine engine;
    app::InstallBaseSystems(engine);
    Physics::Install(engine);
    constexpr int kTriggers = 50;
    for (int i = 0; i < kTriggers; ++i) {
        GameObject* box = GameObject::Create("Trigger");
        box->GetTransform().SetPosition(Vec3(0.0f, 1.0f, static_cast<float>(i)));
        box->AddComponent<BoxCollider>(Vec3(1.0f, 1.0f, 0.8f))->SetTrigger(true);
        box->AddComponent<TriggerCount>();
    }
    GameObject* runner = GameObject::Create("Runner");
    runner->AddComponent<SphereCollider>(0.3f);
    runner->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* ears = runner->AddComponent<TriggerCount>();
    int step = 0;
    engine.Tick(kStep);
    for (auto _ : state) {
        runner->GetTransform().SetPosition(Vec3(0.0f, 1.0f, -1.0f + 0.25f * static_cast<float>(step++ % (4 * (kTriggers + 2)))));
        engine.Tick(kStep);
    }
    benchmark::DoNotOptimize(ears->heard);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepThroughFiftyTriggers);

}  // namespace
