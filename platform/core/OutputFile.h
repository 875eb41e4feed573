#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace hl {

// Opens a file the game writes its output into (a trace, an event log, frame times, a picture)
// without ever waiting and only ever into a regular file: an ordinary open of a named pipe with no
// reader waits for one for ever, and a device or a pipe is not a file to leave a run's output in.
// A missing file is created; a symbolic link is followed, as the name the user gave.
class OutputFile {
public:
    enum class Mode { Replace, Append };

    OutputFile() = delete;

    // The file opened for writing (close-on-exec, emptied first for Replace), or nullptr with
    // `error` set: "not a regular file" for anything else at the name, else the system's text.
    [[nodiscard]] static std::FILE* Open(const std::filesystem::path& path, Mode mode, std::string& error);
    // Whether something other than a regular file stands at the name (following a symbolic link).
    [[nodiscard]] static bool NotRegular(const std::filesystem::path& path);
};

}  // namespace hl
