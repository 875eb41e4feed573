/*
 * Turns an argument list into one headless run: parse errors and help are answered here, and
 * anything else goes to the runner, whose result becomes the exit code.
 */
#include "app/web/CommandLine.h"

#include <cstdio>

#include "app/run/Runner.h"
#include "platform/core/Debug.h"

namespace app::web {

int RunCommandLine(const std::vector<std::string>& args) {
    const ParsedOptions parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "highline: %s\n", parsed.error.c_str());
        return 2;
    }
    RunOptions options = parsed.options;
    hl::Debug::SetWarningEcho(true);
    // Help comes before the screenshot check, so asking for both prints it and returns 0.
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (!options.screenshotFile.empty()) {
        std::fputs("highline: --screenshot needs the desktop build; the browser build runs headless only\n", stderr);
        return 2;
    }
    options.headless = true;
    return RunHeadless(options);
}

}  // namespace app::web
