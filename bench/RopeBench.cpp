// The rope's per-frame cost: a reshape toward the mid point (two node changes, the arc-length table
// rebuilt at the next sample) and the tube mesh rebuilt in place.
#include <benchmark/benchmark.h>

#include "app/run/BaseSystems.h"
#include "content/scenes/RopeRig.h"
#include "platform/core/Engine.h"
#include "platform/spline/Spline.h"
#include "platform/spline/TubeMesh.h"
#include "rope/DynamicRope.h"

namespace {

using hl::Vec3;

// The scene's slackline rope with a traveller a third of the way across.
struct RopeScene {
    hl::Engine engine;
    DynamicRope* rope = nullptr;
    hl::TubeMesh* tube = nullptr;
    hl::Transform* traveller = nullptr;
    hl::Transform* mid = nullptr;

    RopeScene() {
        app::InstallBaseSystems(engine);
        rope = content::BuildSlacklineRope();
        tube = rope->GetComponent<hl::TubeMesh>();
        traveller = &hl::GameObject::Create("Traveller")->GetTransform();
        mid = &hl::GameObject::Create("MidPoint", traveller)->GetTransform();
        rope->SetupRope(traveller, mid);
        rope->distanceCovered = 0.33f;
        engine.Tick(1.0f / 60.0f);
    }
};

void BM_RopeReshapeWithMeshRebuild(benchmark::State& state) {
    RopeScene scene;
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 0.1f ? -0.1f : x + 0.001f;  // a new sideways shift each frame, so the shape changes
        scene.rope->ShakeRopeOnX(x * 250.0f, 1.0f);
        scene.rope->MoveTargetOnRope(scene.traveller, 0.0f);  // places the traveller, reshapes, sways
        scene.tube->Refresh();                                // the late-frame rebuild
        benchmark::DoNotOptimize(scene.tube->GetMesh()->vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(scene.tube->GetMesh()->vertices.size());
}
BENCHMARK(BM_RopeReshapeWithMeshRebuild);

void BM_RopeReshapeWithoutMesh(benchmark::State& state) {
    RopeScene scene;
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 0.1f ? -0.1f : x + 0.001f;
        scene.rope->ShakeRopeOnX(x * 250.0f, 1.0f);
        scene.rope->MoveTargetOnRope(scene.traveller, 0.0f);
        benchmark::DoNotOptimize(scene.traveller->Position());
    }
}
BENCHMARK(BM_RopeReshapeWithoutMesh);

void BM_SplineDistanceSample(benchmark::State& state) {
    RopeScene scene;
    const hl::Spline& spline = *scene.rope->splineRope;
    const float length = spline.Length();
    float d = 0.0f;
    for (auto _ : state) {
        d = d > length ? 0.0f : d + 0.37f;
        benchmark::DoNotOptimize(spline.GetSampleAtDistance(d));
    }
}
BENCHMARK(BM_SplineDistanceSample);

// A point and direction without the rotation: what the tube asks for at each ring.
void BM_SplinePointAtDistance(benchmark::State& state) {
    RopeScene scene;
    const hl::Spline& spline = *scene.rope->splineRope;
    const float length = spline.Length();
    float d = 0.0f;
    for (auto _ : state) {
        d = d > length ? 0.0f : d + 0.37f;
        benchmark::DoNotOptimize(spline.GetPointAtDistance(d));
    }
}
BENCHMARK(BM_SplinePointAtDistance);

}  // namespace
