/*
 * Chooses how a run is carried out from the parsed command line and returns the process's exit
 * code. Options that cannot be used end with 2 and help ends with 0, both before a runner is made.
 * Otherwise the window runner goes first when a display is there, and the headless one is the
 * fallback.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/DesktopRunner.h"
#include "app/run/Runner.h"
#include "platform/core/Debug.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParsedOptions parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        hl::Debug::PrintLine("highline: ", parsed.error);
        return 2;
    }
    const app::RunOptions& options = parsed.options;
    // Whoever runs the game sees its warnings at once, whether or not a trace is written.
    hl::Debug::SetWarningEcho(true);
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    const bool screenshot = !options.screenshotFile.empty();
    if (screenshot && options.headless) {
        std::fputs("highline: --screenshot draws with OpenGL and cannot be combined with --headless\n", stderr);
        return 2;
    }
    if (!options.headless && app::DesktopRunner::DisplayAvailable()) {
        app::DesktopRunner desktop(options);
        // An empty result means that no window opened, and falls through to the headless run; a
        // code of 0 is a result too and ends the program here.
        if (const std::optional<int> code = desktop.Run()) return *code;
        std::fputs("highline: no window could be opened; running headless instead\n", stderr);
    } else if (screenshot) {
        std::fputs("highline: --screenshot needs a display (DISPLAY or WAYLAND_DISPLAY); without one, run it under "
                   "xvfb-run with LIBGL_ALWAYS_SOFTWARE=1\n",
                   stderr);
        return 2;
    }
    return app::RunHeadless(options);
}
