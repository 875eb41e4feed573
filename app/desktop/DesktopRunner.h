#pragma once

#include <memory>
#include <string>
#include <optional>

#include "app/desktop/DesktopRenderer.h"
#include "app/desktop/DesktopWindow.h"
#include "app/dev/DevOverlay.h"
#include "app/run/RunOptions.h"
#include "app/run/Session.h"

namespace app {

// The desktop front-end: the game in a window, with real frame times, vsync or a sleep limiter,
// mouse, touch, keyboard, controller rumble, sound and the system browser. With --screenshot it
// instead runs the frames at the fixed --dt with a hidden window, draws the last one off screen at
// the screen size (540 x 960 unless --screen says otherwise) and writes it as a PNG.
class DesktopRunner {
public:
    // A display server is named in the environment (DISPLAY or WAYLAND_DISPLAY).
    [[nodiscard]] static bool DisplayAvailable() noexcept;

    explicit DesktopRunner(const RunOptions& options) : options_(options) {}

    // The process exit code, or nullopt when no window could be opened (the reason is printed), so
    // the caller may run headless instead.
    [[nodiscard]] std::optional<int> Run();

private:
    // What both kinds of run stand on: the window, the renderer on it, the session begun at the
    // window's size with the quality settings applied, and the developer overlay of development
    // runs. Destroyed in reverse: the overlay and the session before the renderer and the window.
    struct Stage {
        std::unique_ptr<DesktopWindow> window;
        DesktopRenderer renderer;
        Session session;
        std::unique_ptr<DevOverlay> overlay;
        int width = 0;  // the picture's size, pixels
        int height = 0;
    };
    enum class SetUpFailure { Window, Renderer, Session };
    struct Devices;
    struct WindowLoop;

    // Opens the window of `config` and sets the stage up on it; `inWindow` marks a run shown in a
    // window (it records as it goes). Empty on success; otherwise the message, and `failure` says
    // which step failed.
    [[nodiscard]] std::string SetUp(const DesktopWindow::Config& config, bool inWindow, Stage& stage,
                                    SetUpFailure& failure) const;
    // Opens the devices, sets the stage up, then pumps the events and steps and draws each frame.
    [[nodiscard]] std::optional<int> RunWindow();
    [[nodiscard]] std::optional<int> RunScreenshot();
    // The developer overlay drawn by `renderer` over `session`, or nullptr outside development runs.
    [[nodiscard]] std::unique_ptr<DevOverlay> MakeOverlay(DesktopRenderer& renderer, Session& session) const;

    RunOptions options_;
    std::string rasterThreads_;  // the software renderer's thread count, for the log
};

}  // namespace app
