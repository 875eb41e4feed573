#pragma once

#include <string>
#include <vector>

namespace app::web {

// A command-line run in the browser build, in node or in a page that is handed arguments: the
// desktop's options, always headless (no window here; --screenshot is refused). The exit code.
[[nodiscard]] int RunCommandLine(const std::vector<std::string>& args);

}  // namespace app::web
