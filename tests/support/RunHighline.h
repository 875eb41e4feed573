#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hl::test {

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs the real highline binary with the given arguments (no shell is involved).
RunResult RunHighline(const std::vector<std::string>& args);

class TempDir;

// A headless run kept to the folder: its preference file is "prefs.json" and its trace
// "trace.jsonl" there, the script (when one is given) is written to "run.script", and `args` come
// after those. The run is expected to exit with 0; returns the trace it wrote.
std::vector<nlohmann::json> RunTraced(const TempDir& dir, const std::vector<std::string>& args,
                                      const std::string& script = "");

// The text of a store whose terms were accepted before ("PP" 1), with these integers besides,
// e.g. R"("Tutorial":5)".
[[nodiscard]] std::string AcceptedStore(const std::string& ints = "");

}  // namespace hl::test
