// The gameplay scene's logic frame during a zipline run: everything a frame does but drawing (input
// and UI events, physics steps with the rider's trigger against the hurdles, updates of the rider,
// the six lines and every hanging hurdle, routines, animation, late updates with the cameras, the
// probe and particles, the GUI pass), with the autoplay hand leaning the rider the whole time. The
// rider is kept on the third line, passing its hurdles again and again, so the run never ends; with
// the argument 1 a boost runs all the time (its bar, trail and smashed hurdles). The end screen's
// frame is measured after a crash, from 3 s after the rider fell off on: the ragdoll has fallen
// away and sleeps, so the frames cost the same however long the screen stays.
#include <benchmark/benchmark.h>

#include "app/run/Autoplay.h"
#include "app/run/BaseSystems.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/PlayerPrefs.h"
#include "shell/flow/GameData.h"
#include "rope/DynamicRope.h"
#include "zipline/ZipLine_miniGame.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kKeptLine = 2;
constexpr int kBoostEvery = 60 * 3;  // frames: a new boost before the last one runs out

struct ZiplineScene {
    hl::Engine engine;
    app::Autoplay hand;
    double now = 0.0;

    // From the splash into the run, as a player gets there, past the tutorial; then ridden on to the
    // kept line, or (failing) to the first crash and 3 s of the end screen.
    explicit ZiplineScene(app::Autoplay::Mode mode = app::Autoplay::Mode::Win) : hand(mode) {
        hl::PlayerPrefs::OpenInMemory();
        hl::Analytics::DisableLogFile();
        GameData::PP(1);
        GameData::LevelId(1);
        GameData::Tutorial(5);
        app::InstallBaseSystems(engine);
        app::InstallGameSystems(engine);
        content::RegisterScenes(engine);
        engine.LoadSceneNow(0);
        if (mode == app::Autoplay::Mode::Fail) {
            for (int i = 0; i < 60 * 60 && !Failed(); ++i) Frame();
            for (int i = 0; i < 60 * 3; ++i) Frame();
            return;
        }
        for (int i = 0; i < 60 * 60 && !(Running() && Game()->CurrentRopeIndex == kKeptLine); ++i) Frame();
    }
    ~ZiplineScene() {
        engine.Shutdown();
        hl::Analytics::Shutdown();
        hl::PlayerPrefs::Close();
    }

    static ZipLine_miniGame* Game() {
        return ZipLine_miniGame::Instance.Get();
    }
    static bool Running() {
        const ZipLine_miniGame* game = Game();
        return game != nullptr && game->GameCanWork;
    }
    static bool Failed() {
        const hl::GameObject* screen = hl::GameObject::Find("LevelFailScreen");
        return screen != nullptr && screen->ActiveInHierarchy();
    }
    void Frame() {
        now += kDt;
        hand.BeforeFrame(now, kDt);
        engine.Tick(kDt);
    }
    // Back before the line's first hurdle whenever the rider nears its end.
    static void KeepOnLine() {
        DynamicRope* rope = Game()->CurrentRope;
        if (rope->distanceCovered > 0.9f) rope->distanceCovered = 0.1f;
    }
};

void BM_ZiplineLogicFrameOnTheLines(benchmark::State& state) {
    ZiplineScene scene;
    if (!ZiplineScene::Running()) {
        state.SkipWithError("the rider never reached the kept line");
        return;
    }
    const bool boosting = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        ZiplineScene::KeepOnLine();
        if (boosting && frame++ % kBoostEvery == 0) ZiplineScene::Game()->ActiveBoost(hl::Vec3(0.0f));
        scene.Frame();
    }
    if (!ZiplineScene::Running()) state.SkipWithError("the rider crashed");
}
BENCHMARK(BM_ZiplineLogicFrameOnTheLines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ZiplineLogicFrameOnTheEndScreenAfterACrash(benchmark::State& state) {
    ZiplineScene scene(app::Autoplay::Mode::Fail);
    if (!ZiplineScene::Failed()) {
        state.SkipWithError("the rider never crashed");
        return;
    }
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_ZiplineLogicFrameOnTheEndScreenAfterACrash)->Unit(benchmark::kMicrosecond);

}  // namespace
