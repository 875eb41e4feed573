#pragma once

#include <string_view>

namespace hl {

// The debug log: each line goes to the trace (event "log") and, when echo is on, to standard error.
class Debug {
public:
    static void Log(std::string_view text) noexcept;
    static void LogWarning(std::string_view text) noexcept;
    static void LogError(std::string_view text) noexcept;

    // The desktop front-end echoes log lines to the terminal; the headless runner keeps them in the trace.
    static void SetEcho(bool echo) noexcept;
    [[nodiscard]] static bool Echo() noexcept;
};

}  // namespace hl
