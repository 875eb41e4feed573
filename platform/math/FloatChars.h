#pragma once

#include <charconv>

namespace hl {

// Numbers as text alike in every build: Write gives the shortest text that reads back as the same
// value, in the plain form of std::to_chars (fixed or scientific, whichever is shorter, fixed on a
// tie); Read takes what std::from_chars takes in its general format and reports the same errors.
// Where the standard library converts floating point itself (libstdc++) its functions are used;
// the WebAssembly build's library converts integers only, so there the fallbacks below serve.
// The fallbacks are built everywhere, so that a fuzz target holds them to the library's results.
struct FloatChars {
    static std::to_chars_result Write(char* first, char* last, double value) noexcept;
    static std::to_chars_result Write(char* first, char* last, float value) noexcept;
    static std::from_chars_result Read(const char* first, const char* last, double& value) noexcept;
    static std::from_chars_result Read(const char* first, const char* last, float& value) noexcept;

    // On the C library's exactly rounded conversions (snprintf's %e and strtod/strtof).
    static std::to_chars_result WriteFallback(char* first, char* last, double value) noexcept;
    static std::to_chars_result WriteFallback(char* first, char* last, float value) noexcept;
    static std::from_chars_result ReadFallback(const char* first, const char* last, double& value) noexcept;
    static std::from_chars_result ReadFallback(const char* first, const char* last, float& value) noexcept;
};

}  // namespace hl
