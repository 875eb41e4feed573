#pragma once

#include <memory>
#include <optional>

#include "app/run/Runner.h"

namespace app {

class DesktopRenderer;
class DevOverlay;
class Session;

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
    [[nodiscard]] std::optional<int> RunWindow();
    [[nodiscard]] std::optional<int> RunScreenshot();
    // The developer overlay drawn by `renderer` over `session`, or nullptr outside development runs.
    [[nodiscard]] std::unique_ptr<DevOverlay> MakeOverlay(DesktopRenderer& renderer, Session& session) const;

    RunOptions options_;
};

}  // namespace app
