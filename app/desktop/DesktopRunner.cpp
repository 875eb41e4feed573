#include "app/desktop/DesktopRunner.h"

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
#include "app/run/Session.h"
#include "platform/core/Application.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Url.h"
#include "platform/services/UserPaths.h"
#include "platform/services/Vibration.h"
#include "shell/audio/SoundManager.h"

namespace app {

namespace {

constexpr Uint32 kMinimizedWaitMs = 100;  // a minimised window ticks at about 10 Hz and draws nothing
constexpr const char* kAntialiasingKey = "Antialiasing";  // stored: "auto", "msaa", "edge" or "none"
constexpr const char* kRenderScaleKey = "RenderScale";    // stored: 0.25 to 1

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
        hl::Debug::SetEcho(false);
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
    if (name != "f5") HostLog("ReplaySaveKey \"" + name + "\" is not a letter or F1 to F12; F5 saves replays");
    return SDLK_F5;
}

// Writes what the session recorded so far under the data folder's replays, and says where.
void SaveReplay(const Session& session) {
    const std::filesystem::path folder = hl::UserPaths::DataDir();
    if (folder.empty()) {
        HostLog("no home folder is known: the replay is not saved");
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "replay-%Y%m%d-%H%M%S.script", &local);
    const std::filesystem::path file = folder / "replays" / name;
    if (const std::string why = session.SaveRecording(file.string()); !why.empty()) {
        HostLog("the replay could not be saved to " + file.string() + ": " + why);
        return;
    }
    HostLog("replay saved: " + file.string() + " (replay it with: highline --headless --script " + file.string() +
               " --trace -)");
}

// The stored quality settings, then the command line over them. Read once the session has opened
// the preference store; a stored value that makes no sense is reported and the default serves.
GraphicsSettings ChooseGraphics(const RunOptions& options) {
    GraphicsSettings settings;
    if (hl::PlayerPrefs::HasKey(kAntialiasingKey)) {
        const std::string stored = hl::PlayerPrefs::GetString(kAntialiasingKey);
        if (const std::optional<Antialiasing> mode = ParseAntialiasing(stored)) {
            settings.antialiasing = *mode;
        } else {
            HostLog(std::string("the stored setting \"") + kAntialiasingKey + "\" is \"" + stored +
                       "\", not auto, msaa, edge or none: auto serves");
        }
    }
    if (hl::PlayerPrefs::HasKey(kRenderScaleKey)) {
        const float stored = hl::PlayerPrefs::GetFloat(kRenderScaleKey, 1.0f);
        if (stored >= GraphicsSettings::kMinRenderScale && stored <= GraphicsSettings::kMaxRenderScale) {
            settings.renderScale = stored;
        } else {
            HostLog(std::string("the stored setting \"") + kRenderScaleKey + "\" is " + std::to_string(stored) +
                       ", outside 0.25 to 1: 1 serves");
        }
    }
    if (options.antialiasing) settings.antialiasing = *options.antialiasing;
    if (options.renderScale) settings.renderScale = *options.renderScale;
    return settings;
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

std::optional<int> DesktopRunner::RunScreenshot() {
    const int width = options_.screenGiven ? options_.screenWidth : DesktopWindow::kDefaultWidth;
    const int height = options_.screenGiven ? options_.screenHeight : DesktopWindow::kDefaultHeight;
    DesktopWindow::Config config;
    config.width = width;
    config.height = height;
    config.hidden = true;
    config.fitToDisplay = false;
    std::string error;
    std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(config, error);
    if (!window) {
        HostLog(error + " (a screenshot needs OpenGL 3.3; LIBGL_ALWAYS_SOFTWARE=1 uses Mesa's software renderer)");
        return 2;
    }
    DesktopRenderer renderer;
    GlFramebuffer target;
    if (error = renderer.Init(*window, height); error.empty()) error = target.Create(width, height, 0);
    if (!error.empty()) {
        HostLog(error);
        return 2;
    }

    RunOptions run = options_;
    run.screenWidth = width;
    run.screenHeight = height;
    run.screenGiven = true;
    hl::Screen::SetRefreshRate(window->RefreshRate());
    Session session;
    if (error = session.Begin(run); !error.empty()) {
        HostLog(error);
        return 2;
    }
    HostLog(renderer.Configure(ChooseGraphics(options_)));
    std::unique_ptr<DevOverlay> overlay = MakeOverlay(renderer, session);
    // The fixed frame time keeps a screenshot the same from run to run; only the last frame is drawn.
    const long long frames = Session::FrameBudget(options_, 10.0);
    bool interrupted = false;
    for (long long i = 0; i < frames && !session.QuitRequested() && !interrupted; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) interrupted = interrupted || event.type == SDL_QUIT;
        session.Frame(options_.dt);
        // No window events here: a script's F1 toggles the overlay.
        if (overlay && hl::Input::GetKeyDown(DevOverlay::kToggleKey)) overlay->Toggle();
    }
    if (overlay && !options_.inspect.empty()) overlay->Select(session.GetEngine(), options_.inspect);
    if (interrupted) {
        session.End();
        HostLog("interrupted: no screenshot written");
        return 1;
    }
    target.Bind();
    renderer.Render(width, height, static_cast<std::uint64_t>(std::max(0LL, frames)));
    std::vector<std::uint8_t> pixels;
    target.ReadRgba(pixels);
    const bool traceOk = session.End();
    if (error = WritePng(options_.screenshotFile, width, height, pixels); !error.empty()) {
        HostLog(error);
        return 1;
    }
    if (!traceOk) {
        HostLog("the trace could not be written completely");
        return 1;
    }
    return 0;
}

std::optional<int> DesktopRunner::RunWindow() {
    DesktopWindow::Config config;
    if (options_.screenGiven) {
        config.width = options_.screenWidth;
        config.height = options_.screenHeight;
    }
    std::string error;
    std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(config, error);
    if (!window) {
        HostLog(error);
        return std::nullopt;
    }
    int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
    window->DrawableSize(drawableWidth, drawableHeight);
    window->WindowSize(windowWidth, windowHeight);
    DesktopRenderer renderer;
    if (error = renderer.Init(*window, drawableHeight); !error.empty()) {
        HostLog(error);
        return std::nullopt;
    }

    DesktopInput input;
    input.SetGeometry(windowWidth, windowHeight, drawableWidth, drawableHeight);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        HostLog(std::string("no game controllers (") + SDL_GetError() + "): vibration is only traced");
    }
    DesktopVibration vibration;
    DesktopAudio audio;
    FacadeReset reset;
    if (std::string why; audio.Open(why)) {
        hl::Audio::SetBackend(&audio);
    } else {
        HostLog(why);
    }
    // The engine has already refused anything but http and https; SDL asks the desktop, no shell.
    hl::Url::SetOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    hl::Debug::SetEcho(true);

    int refreshHz = window->RefreshRate();
    hl::Screen::SetRefreshRate(refreshHz);
    RunOptions run = options_;
    run.screenWidth = drawableWidth;
    run.screenHeight = drawableHeight;
    run.screenGiven = true;
    run.inWindow = true;  // records as it goes, for the save key
    Session session;
    if (error = session.Begin(run); !error.empty()) {
        HostLog(error);
        return 2;
    }

    HostLog(renderer.Configure(ChooseGraphics(options_)));
    std::unique_ptr<DevOverlay> overlay = MakeOverlay(renderer, session);
    const SDL_Keycode saveKey = ReplaySaveKey();
    std::jthread sounds = audio.IsOpen() ? PrepareSounds() : std::jthread();

    DesktopFramePacer pacer;
    int appliedInterval = -1;
    FrameTimeLog frameTimes;
    if (options_.development || !options_.frameTimesFile.empty()) {
        if (error = frameTimes.Start(options_.frameTimesFile); !error.empty()) {
            HostLog(error);
            return 2;
        }
    }
    bool running = true;
    bool focusLostFed = false;
    double cpuBefore = FrameTimeLog::ProcessCpuSeconds();
    for (std::uint64_t frame = 0; running; ++frame) {
        const double dt = pacer.BeginFrame(hl::Application::TargetFrameRate(), refreshHz, hl::Application::FrameRateCap());
        if (pacer.Plan().swapInterval != appliedInterval) {
            appliedInterval = pacer.Plan().swapInterval;
            if (!window->SetSwapInterval(appliedInterval) && appliedInterval > 0) {
                pacer.VsyncUnavailable();
                window->SetSwapInterval(0);
                appliedInterval = 0;
            }
        }

        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            renderer.ProcessEvent(event);
            switch (event.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            window->DrawableSize(drawableWidth, drawableHeight);
                            window->WindowSize(windowWidth, windowHeight);
                            input.SetGeometry(windowWidth, windowHeight, drawableWidth, drawableHeight);
                            session.SetScreenSize(drawableWidth, drawableHeight);
                            break;
                        case SDL_WINDOWEVENT_MOVED:
                        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                            refreshHz = window->RefreshRate();
                            hl::Screen::SetRefreshRate(refreshHz);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED:
                            // Held keys and fingers would never see their releases; the game pauses its run.
                            input.ReleaseAll();
                            if (!focusLostFed) hl::Input::FeedFocus(false);
                            focusLostFed = true;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            if (focusLostFed) hl::Input::FeedFocus(true);
                            focusLostFed = false;
                            break;
                        default: break;
                    }
                    break;
                case SDL_KEYDOWN:
                    if (event.key.keysym.sym == SDLK_F11) {  // the window's own key
                        if (event.key.repeat == 0) window->ToggleFullscreen();
                        break;
                    }
                    if (overlay && DesktopInput::KeyFromSdl(event.key.keysym.sym) == DevOverlay::kToggleKey) {
                        if (event.key.repeat == 0) overlay->Toggle();
                        break;
                    }
                    if (event.key.keysym.sym == saveKey) {  // the window's own key, not the game's
                        if (event.key.repeat == 0) SaveReplay(session);
                        break;
                    }
                    input.Handle(event);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEWHEEL:
                    // A press on a developer window is the overlay's, not the game's.
                    if (overlay && overlay->Visible() && renderer.Ui().WantsMouse()) break;
                    input.Handle(event);
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                case SDL_CONTROLLERDEVICEREMOVED:
                    vibration.HandleEvent(event);
                    // Rumble while a pad can; otherwise the engine's recording back end keeps the requests.
                    hl::Vibration::SetBackend(vibration.RumbleControllers() > 0 ? &vibration : nullptr);
                    break;
                default:
                    if (event.type == SDL_KEYUP &&
                        (event.key.keysym.sym == SDLK_F11 || event.key.keysym.sym == saveKey ||
                         (overlay && DesktopInput::KeyFromSdl(event.key.keysym.sym) == DevOverlay::kToggleKey))) {
                        break;
                    }
                    input.Handle(event);
                    break;
            }
        }
        if (!running) break;

        const auto gameStart = DesktopFramePacer::Clock::now();
        session.Frame(static_cast<float>(dt));
        audio.Update();
        const auto drawStart = DesktopFramePacer::Clock::now();
        if (session.QuitRequested()) running = false;
        if (options_.frames >= 0 && static_cast<long long>(frame) + 1 >= options_.frames) running = false;
        if (options_.seconds >= 0 && session.RunTime() >= options_.seconds) running = false;

        if (window->Minimized()) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(kMinimizedWaitMs));
        } else {
            renderer.Render(drawableWidth, drawableHeight, frame);
            window->Swap();
        }
        const auto drawEnd = DesktopFramePacer::Clock::now();
        pacer.EndFrame();
        using Seconds = std::chrono::duration<double>;
        const double cpuNow = frameTimes.Started() ? FrameTimeLog::ProcessCpuSeconds() : 0.0;
        frameTimes.Record({session.RunTime(), pacer.LastBusyTime(), Seconds(drawStart - gameStart).count(), Seconds(drawEnd - drawStart).count(),
                           cpuNow - cpuBefore});
        cpuBefore = cpuNow;
    }
    if (sounds.joinable()) sounds.join();
    const bool traceOk = session.End();
    if (const std::string report = frameTimes.Report(); !report.empty()) HostLog(report);
    if (!traceOk) {
        HostLog("the trace could not be written completely");
        return 1;
    }
    return 0;
}

}  // namespace app
