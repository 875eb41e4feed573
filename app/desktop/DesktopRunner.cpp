#include "app/desktop/DesktopRunner.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app/desktop/DesktopAudio.h"
#include "app/dev/DevOverlay.h"
#include "app/desktop/DesktopFramePacer.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/DesktopLibraries.h"
#include "app/gl/HostLog.h"
#include "app/desktop/DesktopRenderer.h"
#include "app/desktop/DesktopVibration.h"
#include "app/desktop/DesktopWindow.h"
#include "app/run/FrameTimeLog.h"
#include "app/gl/GlFramebuffer.h"
#include "app/run/GraphicsChoice.h"
#include "app/run/Session.h"
#include "app/run/SharedGhost.h"
#include "platform/core/Application.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Url.h"
#include "platform/services/UserPaths.h"
#include "platform/services/Vibration.h"
#include "shell/audio/SoundManager.h"

namespace app {

namespace {

constexpr Uint32 kMinimizedWaitMs = 100;  // a minimised window ticks at about 10 Hz and draws nothing

// The cores this process may run on (its affinity), or the machine's when that cannot be read.
int UsableCores() noexcept {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Tells a software renderer how many threads to draw on, before the GL library loads: the count
// given on the command line, else one already in the environment, else the choice for the cores
// this process may use. Returns the line the log shows once the renderer is known to be one.
std::string ChooseRasterThreads(int given) {
    const int cores = UsableCores();
    const char* set = std::getenv("LP_NUM_THREADS");
    std::string from;
    int threads = 0;
    if (given != kAutoRasterThreads) {
        threads = given;
        from = "as asked";
    } else if (set != nullptr && set[0] != '\0') {
        return std::string("software renderer threads: ") + set + " (LP_NUM_THREADS)";
    } else {
        threads = RasterThreadsFor(cores);
        from = "for " + std::to_string(cores) + (cores == 1 ? " core" : " cores");
    }
    ::setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    return "software renderer threads: " + std::to_string(threads) + " (" + from + ")";
}

// Undoes what the window run installed into the engine's facades, whichever way the run ends. It
// must outlive the session and die before the back ends it unsets.
struct FacadeReset {
    FacadeReset() = default;
    FacadeReset(const FacadeReset&) = delete;
    FacadeReset& operator=(const FacadeReset&) = delete;
    ~FacadeReset() {
        hl::Audio::SetBackend(nullptr);
        hl::Vibration::SetBackend(nullptr);
        hl::Url::SetOpener(nullptr);
    }
};

// The key that saves the session so far as a recording: the preference "ReplaySaveKey" (a key
// name as scripts write them), F5 when it is missing or names no key the window can give.
SDL_Keycode ReplaySaveKey() {
    const std::string name = hl::PlayerPrefs::GetString("ReplaySaveKey", "f5");
    for (SDL_Keycode code = SDLK_F1; code <= SDLK_F12; ++code) {
        if (const std::optional<hl::Key> key = DesktopInput::KeyFromSdl(code); key && hl::KeyName(*key) == name) return code;
    }
    const std::optional<int> key = hl::KeyFromName(name);
    if (key && *key >= static_cast<int>(hl::Key::A) && *key <= static_cast<int>(hl::Key::Z)) {
        return SDLK_a + (*key - static_cast<int>(hl::Key::A));
    }
    if (name != "f5") HostLog("ReplaySaveKey " + hl::Debug::Quote(name) + " is not a letter or F1 to F12; F5 saves replays");
    return SDLK_F5;
}

// Writes what the session recorded so far under the data folder's replays, and says where.
// Saves the session so far as a recording; returns the line the window shows for a moment (the
// terminal gets the full path and how to replay it).
std::string SaveReplay(const Session& session) {
    const std::filesystem::path folder = hl::UserPaths::DataDir();
    if (folder.empty()) {
        HostLog("no home folder is known: the replay is not saved");
        return "Replay not saved: no home folder";
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "replay-%Y%m%d-%H%M%S.script", &local);
    const std::filesystem::path file = folder / "replays" / name;
    // What an earlier save cut short by a crash left behind.
    hl::AtomicFile().RemoveTemporaries(folder / "replays", "replay-");
    if (const std::string why = session.SaveRecording(file.string()); !why.empty()) {
        HostLog("the replay could not be saved to " + file.string() + ": " + why);
        return "Replay not saved: " + why;
    }
    HostLog("replay saved: " + file.string() + " (replay it with: highline --headless --script " + file.string() +
               " --trace -)");
    return std::string("Replay saved: ") + name;
}

// The sound table's clips are made when first played; with a device to play them on, a thread of
// their own makes them all now, beside the first frames, so no first play waits for one.
std::jthread PrepareSounds() {
    std::vector<std::shared_ptr<const hl::AudioClip>> clips;
    if (SoundManager* manager = SoundManager::instance.Get()) {
        for (const ::AudioClips& entry : manager->AudioClips) {
            for (const auto& clip : entry.audioClip) {
                if (clip && !clip->Ready()) clips.push_back(clip);
            }
        }
    }
    if (clips.empty()) return {};
    return std::jthread([clips = std::move(clips)] {
        for (const auto& clip : clips) (void)clip->Samples();
    });
}

}  // namespace

std::unique_ptr<DevOverlay> DesktopRunner::MakeOverlay(DesktopRenderer& renderer, Session& session) const {
    // The developer overlay, in development runs only; F1 shows and hides it.
    if (!hl::Application::IsDevelopmentBuild()) return nullptr;
    auto overlay = std::make_unique<DevOverlay>();
    if (!options_.inspect.empty()) {
        overlay->SetVisible(true);
        if (!overlay->Select(session.GetEngine(), options_.inspect)) {
            HostLog("--inspect: no object called \"" + options_.inspect + "\" in the first scene");
        }
    }
    DevOverlay* drawn = overlay.get();
    renderer.Ui().SetOverlay([drawn, &session](int w, int h) { drawn->Draw(session.GetEngine(), w, h); });
    return overlay;
}

bool DesktopRunner::DisplayAvailable() noexcept {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

std::optional<int> DesktopRunner::Run() {
    rasterThreads_ = ChooseRasterThreads(options_.rasterThreads);
    if (const std::string missing = LoadDesktopLibraries(); !missing.empty()) {
        HostLog("a window needs SDL2 and SDL2_mixer: " + missing);
        // A window run may go on headless; a screenshot cannot be taken without one.
        if (!options_.screenshotFile.empty()) return 2;
        return std::nullopt;
    }
    const std::optional<int> code = options_.screenshotFile.empty() ? RunWindow() : RunScreenshot();
    // Everything SDL opened for the run is closed by now; this also ends its desktop-bus connection.
    SDL_Quit();
    return code;
}

std::string DesktopRunner::SetUp(const DesktopWindow::Config& config, bool inWindow, Stage& stage,
                                 SetUpFailure& failure) const {
    std::string error;
    stage.window = DesktopWindow::Open(config, error);
    if (!stage.window) {
        failure = SetUpFailure::Window;
        return error;
    }
    // A hidden window draws off screen at the size asked for; a shown one at its drawable's size.
    if (config.hidden) {
        stage.width = config.width;
        stage.height = config.height;
    } else {
        stage.window->DrawableSize(stage.width, stage.height);
    }
    if (error = stage.renderer.Init(*stage.window, stage.height); !error.empty()) {
        failure = SetUpFailure::Renderer;
        return error;
    }
    if (IsSoftwareRenderer(stage.renderer.RendererName())) HostLog(rasterThreads_);
    RunOptions run = options_;
    run.screenWidth = stage.width;
    run.screenHeight = stage.height;
    run.screenGiven = true;
    run.inWindow = inWindow;  // a window run records as it goes, for the save key
    hl::Screen::SetRefreshRate(stage.window->RefreshRate());
    if (error = stage.session.Begin(run); !error.empty()) {
        failure = SetUpFailure::Session;
        return error;
    }
    std::vector<std::string> complaints;
    const GraphicsSettings graphics = ChooseGraphics(options_, complaints);
    for (const std::string& complaint : complaints) HostLog(complaint);
    HostLog(stage.renderer.Configure(graphics));
    stage.overlay = MakeOverlay(stage.renderer, stage.session);
    return {};
}

std::optional<int> DesktopRunner::RunScreenshot() {
    DesktopWindow::Config config;
    if (options_.screenGiven) {
        config.width = options_.screenWidth;
        config.height = options_.screenHeight;
    }
    config.hidden = true;
    config.fitToDisplay = false;
    Stage stage;
    SetUpFailure failure{};
    if (const std::string error = SetUp(config, false, stage, failure); !error.empty()) {
        HostLog(failure == SetUpFailure::Window
                    ? error + " (a screenshot needs OpenGL 3.3; LIBGL_ALWAYS_SOFTWARE=1 uses Mesa's software renderer)"
                    : error);
        return 2;
    }
    const int width = stage.width;
    const int height = stage.height;
    GlFramebuffer target;
    if (const std::string error = target.Create(width, height, 0); !error.empty()) {
        HostLog(error);
        return 2;
    }
    Session& session = stage.session;
    // The fixed frame time keeps a screenshot the same from run to run; only the last frame is drawn.
    const long long frames = Session::FrameBudget(options_, 10.0);
    bool interrupted = false;
    for (long long i = 0; i < frames && !session.QuitRequested() && !interrupted; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) interrupted = interrupted || event.type == SDL_QUIT;
        session.Frame(options_.dt);
        // No window events here: a script's F1 toggles the overlay.
        if (stage.overlay && hl::Input::GetKeyDown(DevOverlay::kToggleKey)) stage.overlay->Toggle();
    }
    if (stage.overlay && !options_.inspect.empty()) stage.overlay->Select(session.GetEngine(), options_.inspect);
    if (interrupted) {
        session.End();
        HostLog("interrupted: no screenshot written");
        return 1;
    }
    target.Bind();
    stage.renderer.Render(width, height, static_cast<std::uint64_t>(std::max(0LL, frames)));
    std::vector<std::uint8_t> pixels;
    target.ReadRgba(pixels);
    const bool traceOk = session.End();
    if (const std::string error = WritePng(options_.screenshotFile, width, height, pixels); !error.empty()) {
        HostLog(error);
        return 1;
    }
    if (!traceOk) {
        HostLog("the trace could not be written completely");
        return kExitWriteFailed;
    }
    return session.ExitCode();
}

// The window run's devices besides the window: input, controllers, sound, the system browser and
// the log's echo. They outlive the session; the facades are unset before the back ends go.
struct DesktopRunner::Devices {
    DesktopInput input;
    DesktopVibration vibration;
    DesktopAudio audio;
    FacadeReset reset;

    void Open() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            HostLog(std::string("no game controllers (") + SDL_GetError() + "): vibration is only traced");
        }
        if (std::string why; audio.Open(why)) {
            hl::Audio::SetBackend(&audio);
        } else {
            HostLog(why);
        }
        // The engine has already refused anything but http and https; SDL asks the desktop, no shell.
        hl::Url::SetOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
        // Plain log lines stay in the trace; warnings and errors reach the terminal (set by main).
    }
};

// One window run's loop: the frame pacing, the events, the game's step and the drawing, with
// what the events change between frames.
struct DesktopRunner::WindowLoop {
    WindowLoop(const RunOptions& runOptions, Stage& runStage, Devices& runDevices)
        : options(runOptions), stage(runStage), devices(runDevices) {}

    const RunOptions& options;
    Stage& stage;
    Devices& devices;
    SDL_Keycode saveKey = SDLK_F5;
    int windowWidth = 0, windowHeight = 0;
    int refreshHz = 0;
    bool focusLostFed = false;
    DesktopFramePacer pacer;
    int appliedInterval = -1;
    FrameTimeLog frameTimes;
    double cpuBefore = 0.0;

    // Measures the window and starts the frame-time log of development runs. Empty on success.
    [[nodiscard]] std::string Start() {
        Measure();
        refreshHz = stage.window->RefreshRate();
        saveKey = ReplaySaveKey();
        if (options.development || !options.frameTimesFile.empty()) {
            if (std::string error = frameTimes.Start(options.frameTimesFile); !error.empty()) return error;
        }
        cpuBefore = FrameTimeLog::ProcessCpuSeconds();
        return {};
    }

    // Waits for the frame's turn and returns its time step; follows the pacer's swap interval, and
    // tells it when the driver refuses vsync.
    [[nodiscard]] double Pace() {
        const double dt = pacer.BeginFrame(hl::Application::TargetFrameRate(), refreshHz, hl::Application::FrameRateCap());
        if (pacer.Plan().swapInterval != appliedInterval) {
            appliedInterval = pacer.Plan().swapInterval;
            if (!stage.window->SetSwapInterval(appliedInterval) && appliedInterval > 0) {
                pacer.VsyncUnavailable();
                stage.window->SetSwapInterval(0);
                appliedInterval = 0;
            }
        }
        return dt;
    }

    // Runs the game's frame and draws it (a minimised window only waits); false once the run is over.
    [[nodiscard]] bool StepAndDraw(std::uint64_t frame, double dt) {
        Session& session = stage.session;
        const auto gameStart = DesktopFramePacer::Clock::now();
        session.Frame(static_cast<float>(dt));
        devices.audio.Update();
        const auto drawStart = DesktopFramePacer::Clock::now();
        bool running = !session.QuitRequested();
        if (options.frames >= 0 && static_cast<long long>(frame) + 1 >= options.frames) running = false;
        if (options.seconds >= 0 && session.RunTime() >= options.seconds) running = false;

        if (stage.window->Minimized()) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(kMinimizedWaitMs));
        } else {
            // A still screen's frame that shows nothing new is not drawn nor presented.
            if (stage.renderer.Render(stage.width, stage.height, frame, true)) stage.window->Swap();
        }
        const auto drawEnd = DesktopFramePacer::Clock::now();
        pacer.EndFrame();
        using Seconds = std::chrono::duration<double>;
        const double cpuNow = frameTimes.Started() ? FrameTimeLog::ProcessCpuSeconds() : 0.0;
        frameTimes.Record({session.RunTime(), pacer.LastBusyTime(), Seconds(drawStart - gameStart).count(),
                           Seconds(drawEnd - drawStart).count(), cpuNow - cpuBefore});
        cpuBefore = cpuNow;
        return running;
    }

    // Takes the window size and hands it to the input and the session.
    void Measure() {
        stage.window->DrawableSize(stage.width, stage.height);
        stage.window->WindowSize(windowWidth, windowHeight);
        devices.input.SetGeometry(windowWidth, windowHeight, stage.width, stage.height);
    }

    // The window's own keys (full screen, the overlay, the replay save key), which the game never sees.
    [[nodiscard]] bool WindowKey(SDL_Keycode key) const {
        return key == SDLK_F11 || key == saveKey || (stage.overlay && DesktopInput::KeyFromSdl(key) == DevOverlay::kToggleKey);
    }

    void WindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Measure();
                stage.session.SetScreenSize(stage.width, stage.height);
                break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                refreshHz = stage.window->RefreshRate();
                hl::Screen::SetRefreshRate(refreshHz);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                // Held keys and fingers would never see their releases; the game pauses its run.
                devices.input.ReleaseAll();
                if (!focusLostFed) hl::Input::FeedFocus(false);
                focusLostFed = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (focusLostFed) hl::Input::FeedFocus(true);
                focusLostFed = false;
                break;
            default: break;
        }
    }

    void KeyDown(const SDL_Event& event) {
        const SDL_Keycode key = event.key.keysym.sym;
        if (!WindowKey(key)) {
            devices.input.Handle(event);
            return;
        }
        if (event.key.repeat != 0) return;
        if (key == SDLK_F11) {
            stage.window->ToggleFullscreen();
        } else if (stage.overlay && DesktopInput::KeyFromSdl(key) == DevOverlay::kToggleKey) {
            stage.overlay->Toggle();
        } else {
            stage.renderer.Ui().ShowNotice(SaveReplay(stage.session));
        }
    }

    // A file dropped on the window: a ghost someone shared, to race on its day's daily course.
    void DropFile(const SDL_DropEvent& drop) {
        if (drop.file == nullptr) return;
        const std::string file = drop.file;
        SDL_free(drop.file);  // the event's copy of the path is ours to free
        const SharedGhost::Result ghost = SharedGhost::FromFile(file);
        HostLog(ghost.message);
        stage.renderer.Ui().ShowNotice(ghost.taken ? "Ghost loaded: it races on the next daily run" : ghost.message);
    }

    // Hands every waiting event to its receiver; false once the window is closed.
    [[nodiscard]] bool Pump() {
        SDL_Event event;
        bool running = true;
        while (SDL_PollEvent(&event) != 0) {
            stage.renderer.ProcessEvent(event);
            switch (event.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT: WindowEvent(event.window); break;
                case SDL_DROPFILE: DropFile(event.drop); break;
                case SDL_KEYDOWN: KeyDown(event); break;
                case SDL_KEYUP:
                    if (!WindowKey(event.key.keysym.sym)) devices.input.Handle(event);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEWHEEL:
                    // A press on a developer window is the overlay's, not the game's.
                    if (stage.overlay && stage.overlay->Visible() && stage.renderer.Ui().WantsMouse()) break;
                    devices.input.Handle(event);
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                case SDL_CONTROLLERDEVICEREMOVED:
                    devices.vibration.HandleEvent(event);
                    // Rumble while a pad can; otherwise the engine's recording back end keeps the requests.
                    hl::Vibration::SetBackend(devices.vibration.RumbleControllers() > 0 ? &devices.vibration : nullptr);
                    break;
                default: devices.input.Handle(event); break;
            }
        }
        return running;
    }
};

std::optional<int> DesktopRunner::RunWindow() {
    Devices devices;
    devices.Open();

    DesktopWindow::Config config;
    if (options_.screenGiven) {
        config.width = options_.screenWidth;
        config.height = options_.screenHeight;
    }
    Stage stage;
    SetUpFailure failure{};
    if (const std::string error = SetUp(config, true, stage, failure); !error.empty()) {
        HostLog(error);
        // Without a window or a renderer the caller may still run headless.
        if (failure != SetUpFailure::Session) return std::nullopt;
        return 2;
    }
    WindowLoop loop{options_, stage, devices};
    if (const std::string error = loop.Start(); !error.empty()) {
        HostLog(error);
        return 2;
    }
    std::jthread sounds = devices.audio.IsOpen() ? PrepareSounds() : std::jthread();
    for (std::uint64_t frame = 0;; ++frame) {
        const double dt = loop.Pace();
        if (!loop.Pump()) break;
        if (!loop.StepAndDraw(frame, dt)) break;
    }
    if (sounds.joinable()) sounds.join();
    const bool traceOk = stage.session.End();
    if (const std::string report = loop.frameTimes.Report(); !report.empty()) HostLog(report);
    const std::string frameTimesLost = loop.frameTimes.Finish();
    if (!frameTimesLost.empty()) HostLog(frameTimesLost);
    if (!traceOk) {
        HostLog("the trace could not be written completely");
        return kExitWriteFailed;
    }
    return frameTimesLost.empty() ? stage.session.ExitCode() : kExitWriteFailed;
}

}  // namespace app
