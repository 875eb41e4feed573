#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Trace.h"

namespace hl::test {

// A scratch folder named after the running test, removed again at the end.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() / ("hl_" + std::string(info->test_suite_name()) + "_" +
                                                          info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return path_; }
    [[nodiscard]] std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

[[nodiscard]] inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Opens the trace into a file of the scratch folder for the life of the object; Events() closes it
// and returns the events, parsed, optionally only those of one kind.
class TraceFile {
public:
    // The clock starts at frame 0 too: a new engine resets game time, not the trace's clock.
    explicit TraceFile(const ScratchDir& dir) : path_(dir / "trace.jsonl") {
        EXPECT_TRUE(Trace::Open(path_.string()));
        Trace::SetClock(0, 0.0);
    }
    ~TraceFile() { (void)Trace::Close(); }
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    [[nodiscard]] std::vector<nlohmann::json> Events(std::string_view ev = {}) {
        (void)Trace::Close();
        std::vector<nlohmann::json> events;
        for (const std::string& line : ReadLines(path_)) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (ev.empty() || e["ev"] == ev) events.push_back(std::move(e));
        }
        return events;
    }

private:
    std::filesystem::path path_;
};

}  // namespace hl::test
