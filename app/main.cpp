#include <cstdio>
#include <string>
#include <vector>

#include "app/Runner.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParsedOptions parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "highline: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (!parsed.options.screenshotFile.empty()) {
        std::fprintf(stderr, "highline: --screenshot needs the desktop renderer, which this build does not have yet\n");
        return 2;
    }
    return app::RunHeadless(parsed.options);
}
