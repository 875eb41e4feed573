// The daily course's ghost, per frame: posing the translucent walker from its pose track (the
// root and 20 parts interpolated between two samples and written to their transforms), and the
// recorder's sample of the player (taken at 10 Hz, so one frame in six at 60 Hz).
#include <benchmark/benchmark.h>

#include <vector>

#include "app/run/BaseSystems.h"
#include "character/Ghost.h"
#include "character/PoseTrack.h"
#include "content/scenes/DailyGhost.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/PlayerPrefs.h"

namespace {

struct GhostScene {
    hl::Engine engine;
    Ghost* ghost = nullptr;
    PoseTrack track;

    // The gameplay scene, its walker's ghost and a minute's track that walks and sways.
    GhostScene() {
        hl::PlayerPrefs::OpenInMemory();
        hl::Analytics::DisableLogFile();
        app::InstallBaseSystems(engine);
        app::InstallGameSystems(engine);
        content::RegisterScenes(engine);
        engine.LoadSceneNow(2);
        engine.Tick(1.0f / 60.0f);
        const DailyGhost* keeper = hl::FindObjectOfType<DailyGhost>();
        ghost = keeper != nullptr ? keeper->ghosts[0].Get() : nullptr;
        if (ghost == nullptr) return;
        const int parts = static_cast<int>(ghost->rig.parts.size());
        track.Reset(parts, ghost->rig.positioned);
        std::vector<hl::Quat> rotations(static_cast<std::size_t>(parts));
        std::vector<hl::Vec3> positions(static_cast<std::size_t>(ghost->rig.positioned), hl::Vec3(0.0f, 0.74f, 0.0f));
        for (int s = 0; s < 600; ++s) {
            const float t = static_cast<float>(s) * 0.1f;
            for (int i = 0; i < parts; ++i) {
                rotations[static_cast<std::size_t>(i)] = hl::Quaternion::Euler(10.0f * std::sin(t + i), 5.0f * i, 0.0f);
            }
            track.Append(hl::Vec3(0.0f, 10.0f, t), hl::Quaternion::Euler(0.0f, 0.0f, 4.0f * std::sin(t)), rotations, positions);
        }
        ghost->Play(track);
    }
    ~GhostScene() {
        engine.Shutdown();
        hl::Analytics::Shutdown();
        hl::PlayerPrefs::Close();
    }
};

void BM_GhostPoseOfTheWalker(benchmark::State& state) {
    GhostScene scene;
    if (scene.ghost == nullptr || !scene.ghost->Playing()) {
        state.SkipWithError("no walker ghost in the gameplay scene");
        return;
    }
    float t = 0.0f;
    for (auto _ : state) {
        scene.ghost->PoseAt(t);
        t += 1.0f / 60.0f;
        if (t > 59.0f) t = 0.0f;
    }
}
BENCHMARK(BM_GhostPoseOfTheWalker)->Unit(benchmark::kMicrosecond);

void BM_PoseTrackSampleOfTheWalker(benchmark::State& state) {
    GhostScene scene;
    if (scene.ghost == nullptr) {
        state.SkipWithError("no walker ghost in the gameplay scene");
        return;
    }
    const int parts = scene.track.Parts();
    std::vector<hl::Quat> rotations(static_cast<std::size_t>(parts), hl::Quaternion::Identity());
    std::vector<hl::Vec3> positions(static_cast<std::size_t>(scene.track.Positioned()), hl::Vec3(0.0f));
    PoseTrack recording;
    for (auto _ : state) {
        state.PauseTiming();
        if (recording.Full() || recording.Samples() == 0) recording.Reset(parts, scene.track.Positioned());
        state.ResumeTiming();
        // What the recorder does at a sample: read each part's local pose, then append.
        for (int i = 0; i < parts; ++i) {
            const hl::Transform* part = scene.ghost->rig.parts[static_cast<std::size_t>(i)];
            rotations[static_cast<std::size_t>(i)] = part->LocalRotation();
            if (i < scene.track.Positioned()) positions[static_cast<std::size_t>(i)] = part->LocalPosition();
        }
        const hl::Transform* root = scene.ghost->rig.root;
        benchmark::DoNotOptimize(recording.Append(root->Position(), root->Rotation(), rotations, positions));
    }
}
BENCHMARK(BM_PoseTrackSampleOfTheWalker)->Unit(benchmark::kMicrosecond);

}  // namespace
