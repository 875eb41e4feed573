#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hl::test {

// A fresh temporary folder for one test, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::string& Path() const noexcept { return path_; }
    [[nodiscard]] std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes text to a file in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Each line of a text file, without its newline.
std::vector<std::string> ReadLines(const std::string& path);
// Each non-empty line of a trace file parsed as JSON.
std::vector<nlohmann::json> ReadTrace(const std::string& path);

}  // namespace hl::test
