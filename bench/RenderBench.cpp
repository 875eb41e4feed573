// Drawing one frame of the gameplay scene at 540 x 960 during a slackline run, with every
// character, effect and the UI, by each anti-aliasing mode: the whole of DesktopRenderer::Render
// into an off-screen target and glFinish, so a renderer that draws on other threads (Mesa's
// llvmpipe) is waited for. Between two drawings the run goes on by one frame (not timed), so the
// walker, the crowd and the birds move as they do in play. Needs a display (xvfb-run, with
// LIBGL_ALWAYS_SOFTWARE=1 for the software renderer); without one it reports an error.
//
// cpu_ms is the processor time of the whole process a drawing, the renderer's threads included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/DesktopRenderer.h"
#include "app/desktop/DesktopRunner.h"
#include "app/desktop/DesktopWindow.h"
#include "app/run/FrameTimeLog.h"
#include "app/gl/GlApi.h"
#include "app/gl/GlFramebuffer.h"
#include "app/run/Session.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "rope/DynamicRope.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kRunSeconds = 20.0;  // into the autoplay run: on the rope, the crowd ahead

struct Drawing {
    std::unique_ptr<app::DesktopWindow> window;
    std::unique_ptr<app::DesktopRenderer> renderer;
    std::unique_ptr<app::GlFramebuffer> target;
    std::unique_ptr<app::Session> session;
    float dt = 1.0f / 60.0f;
    std::string error;

    Drawing() {
        if (!app::DesktopRunner::DisplayAvailable()) {
            error = "no display (run under xvfb-run)";
            return;
        }
        app::DesktopWindow::Config config;
        config.width = kWidth;
        config.height = kHeight;
        config.hidden = true;
        config.fitToDisplay = false;
        window = app::DesktopWindow::Open(config, error);
        if (!window) return;
        renderer = std::make_unique<app::DesktopRenderer>();
        target = std::make_unique<app::GlFramebuffer>();
        if (error = renderer->Init(*window, kHeight); !error.empty()) return;
        if (error = target->Create(kWidth, kHeight, 0); !error.empty()) return;
        app::RunOptions options;
        options.fresh = true;
        options.autoplay = true;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        options.screenGiven = true;
        dt = options.dt;
        session = std::make_unique<app::Session>();
        if (error = session->Begin(options); !error.empty()) return;
        const auto frames = static_cast<long long>(kRunSeconds / options.dt);
        for (long long i = 0; i < frames; ++i) session->Frame(options.dt);
        if (!OnTheRope()) error = "the autoplay walker is not on the rope";
    }
    ~Drawing() {
        if (session) session->End();
    }
    static bool OnTheRope() {
        const BalanceWalk_MiniGame* game = BalanceWalk_MiniGame::Instance;
        return game != nullptr && game->GameCanWork;
    }
    // The run's next frame; back to a third of the way whenever the walker nears the end.
    void Advance() {
        if (OnTheRope()) {
            DynamicRope* rope = BalanceWalk_MiniGame::Instance->CurrentRope();
            if (rope != nullptr && rope->distanceCovered > 0.7f) rope->distanceCovered = 0.3f;
        }
        session->Frame(dt);
    }
};

Drawing& Shared() {
    static Drawing drawing;
    return drawing;
}

void BM_GameplayFrameDrawing(benchmark::State& state) {
    Drawing& d = Shared();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    app::GraphicsSettings settings;
    settings.antialiasing = static_cast<app::Antialiasing>(state.range(0));
    settings.renderScale = static_cast<float>(state.range(1)) / 100.0f;
    state.SetLabel(d.renderer->Configure(settings));
    std::uint64_t frame = 1;
    d.target->Bind();
    for (int i = 0; i < 5; ++i) d.renderer->Render(kWidth, kHeight, frame++);  // targets made, shaders compiled
    app::gl::Finish();
    double drawingCpu = 0.0;
    const std::size_t buildsBefore = d.renderer->Scene().Batches().Builds();
    for (auto _ : state) {
        state.PauseTiming();
        d.Advance();
        state.ResumeTiming();
        const double before = app::FrameTimeLog::ProcessCpuSeconds();
        d.target->Bind();
        d.renderer->Render(kWidth, kHeight, frame++);
        app::gl::Finish();
        drawingCpu += app::FrameTimeLog::ProcessCpuSeconds() - before;
    }
    if (!Drawing::OnTheRope()) state.SkipWithError("the walker left the rope");
    state.counters["cpu_ms"] = drawingCpu * 1000.0 / static_cast<double>(state.iterations());
    state.counters["draws"] = d.renderer->Scene().LastDrawCalls();
    // Batches built again a frame: the moving one every frame, the settled one when what stands
    // still in view changes.
    state.counters["rebuilds"] = static_cast<double>(d.renderer->Scene().Batches().Builds() - buildsBefore) /
                                 static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameplayFrameDrawing)
    ->ArgNames({"aa", "scale%"})
    ->Args({static_cast<int>(app::Antialiasing::None), 100})
    ->Args({static_cast<int>(app::Antialiasing::EdgeFilter), 100})
    ->Args({static_cast<int>(app::Antialiasing::Msaa), 100})
    ->Args({static_cast<int>(app::Antialiasing::EdgeFilter), 75})
    ->Args({static_cast<int>(app::Antialiasing::None), 75})
    ->Args({static_cast<int>(app::Antialiasing::EdgeFilter), 85})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace
