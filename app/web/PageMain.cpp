// The page's program. The page's script (web/highline-page.js) loads the store, then runs main
// with the page's options (a short list the address may give, such as the autoplay hand of a
// demonstration), or, for a test harness, a full headless command line.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/run/Runner.h"
#include "app/web/CommandLine.h"
#include "app/web/WebHost.h"
#include "platform/core/Debug.h"

EM_JS(void, hl_page_exited, (int code), {
    if (Module.hlExited) Module.hlExited(code);
});

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "--headless") {
        // The page lives on after main; its script learns the run's end here.
        const int code = app::web::RunCommandLine(args);
        std::fflush(stdout);
        std::fflush(stderr);
        hl_page_exited(code);
        return code;
    }
    const app::ParsedOptions parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "highline: %s\n", parsed.error.c_str());
        return 2;
    }
    hl::Debug::SetWarningEcho(true);
    // The store the page mounted and loaded (IndexedDB under /save): preferences, records, replays.
    ::setenv("HOME", "/save/home", 1);
    ::setenv("XDG_DATA_HOME", "/save/data", 1);
    ::setenv("XDG_STATE_HOME", "/save/state", 1);
    const bool storeRefused = EM_ASM_INT({ return Module.hlStoreRefused ? 1 : 0; }) != 0;
    return app::web::StartPage(parsed.options, storeRefused);
}
