// The headless runner in node: the desktop's command line on the real file system (NODERAWFS),
// so that the same seed, preferences and script give the same trace as the desktop build.
#include <string>
#include <vector>

#include "app/web/CommandLine.h"

int main(int argc, char** argv) { return app::web::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc)); }
