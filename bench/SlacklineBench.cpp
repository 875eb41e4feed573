// The gameplay scene's logic frame during a slackline run: everything a frame does but drawing
// (input and UI events, physics steps, updates, routines, animation with the hands' IK, late
// updates with the body roll and the camera follow, particles, the GUI pass), with the autoplay
// hand dragging the whole time. The walker is kept in the middle of the rope, so the walk never ends.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/run/Autoplay.h"
#include "app/run/BaseSystems.h"
#include "content/scenes/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/PlayerPrefs.h"
#include "shell/flow/GameData.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "rope/DynamicRope.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct SlacklineScene {
    hl::Engine engine;
    app::Autoplay hand{app::Autoplay::Mode::Win};
    double now = 0.0;

    // From the splash through the menus onto the rope, as a player gets there; level 2, past the
    // tutorial, so the bird or a gust may come.
    explicit SlacklineScene(int level) {
        hl::PlayerPrefs::OpenInMemory();
        hl::Analytics::DisableLogFile();
        GameData::PP(1);
        GameData::SL_Tutorial(2);
        GameData::SlackLineLevel(level);
        app::InstallBaseSystems(engine);
        app::InstallGameSystems(engine);
        content::RegisterScenes(engine);
        engine.LoadSceneNow(0);
        for (int i = 0; i < 60 * 30 && !Running(); ++i) Frame();
    }
    ~SlacklineScene() {
        engine.Shutdown();
        hl::Analytics::Shutdown();
        hl::PlayerPrefs::Close();
    }

    static bool Running() {
        const BalanceWalk_MiniGame* game = BalanceWalk_MiniGame::Instance;
        return game != nullptr && game->GameCanWork;
    }
    void Frame() {
        now += kDt;
        hand.BeforeFrame(now, kDt);
        engine.Tick(kDt);
    }
    // Back to a third of the way whenever the walker nears the end.
    static void KeepOnRope() {
        DynamicRope* rope = BalanceWalk_MiniGame::Instance->CurrentRope();
        if (rope->distanceCovered > 0.7f) rope->distanceCovered = 0.3f;
    }
};

void BM_SlacklineLogicFrameOnTheRope(benchmark::State& state) {
    SlacklineScene scene(static_cast<int>(state.range(0)));
    if (!SlacklineScene::Running()) {
        state.SkipWithError("the walker never reached the rope");
        return;
    }
    for (auto _ : state) {
        SlacklineScene::KeepOnRope();
        scene.Frame();
    }
    if (!SlacklineScene::Running()) state.SkipWithError("the walker fell off");
}
BENCHMARK(BM_SlacklineLogicFrameOnTheRope)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
