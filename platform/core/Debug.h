#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hl {

// The debug log: each line goes to the trace (event "log") and, when echo is on, to standard error.
// An echoed line is always one line: control characters in its text are written escaped, the way
// the trace's JSON writes them.
class Debug {
public:
    // Quote cuts text longer than this (in bytes) and marks the cut with "...".
    static constexpr std::size_t kMaxQuoted = 80;

    static void Log(std::string_view text) noexcept;
    static void LogWarning(std::string_view text) noexcept;
    static void LogError(std::string_view text) noexcept;

    // The desktop front-end echoes every log line to the terminal.
    static void SetEcho(bool echo) noexcept;
    [[nodiscard]] static bool Echo() noexcept;
    // The runners echo warnings and errors, so that whoever runs the game sees them at once.
    static void SetWarningEcho(bool echo) noexcept;

    // Text from outside the game (a file's keys, a script's names, remote values) as it goes into a
    // log line: in double quotes, escaped as in JSON (and C1 and bidirectional controls too), bytes
    // that are not UTF-8 as U+FFFD, and cut after kMaxQuoted bytes.
    [[nodiscard]] static std::string Quote(std::string_view text);
    // Text fit for one terminal line, quotes and all as they stand: control characters (C0 but the
    // tab, DEL, C1), the bidirectional controls and the line and paragraph separators as \uXXXX (\n
    // and \r as such), bytes that are not UTF-8 as U+FFFD. Quote and every echo of the log go
    // through it too.
    [[nodiscard]] static std::string Printable(std::string_view text);
    // `prefix` and then `text` made Printable, as one line on standard error.
    static void PrintLine(std::string_view prefix, std::string_view text) noexcept;
};

}  // namespace hl
