#pragma once

#include <string>
#include <vector>

namespace hl::test {

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs the real highline binary with the given arguments (no shell is involved).
RunResult RunHighline(const std::vector<std::string>& args);

}  // namespace hl::test
