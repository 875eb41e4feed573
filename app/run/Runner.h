#pragma once

#include <string>
#include <vector>

#include "app/run/RunOptions.h"

namespace app {

struct ParsedOptions {
    RunOptions options;
    std::string error;  // empty when the command line was good
};

[[nodiscard]] ParsedOptions ParseOptions(const std::vector<std::string>& args);
[[nodiscard]] std::string HelpText();

// Runs the frame loop with a fixed frame time and no window. Returns the process exit code.
int RunHeadless(const RunOptions& options);

}  // namespace app
