#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hl {

// JSON text written the one way the game writes it (the trace, the analytics log), either into a
// fixed buffer the caller owns, which never allocates, or onto the end of a growing string.
//
// Numbers are rounded to 1e-6 and printed in their shortest round-trip form, so the same value
// gives the same bytes everywhere: 0.1 + 0.2 prints 0.3, 2.0 prints 2, -0 prints 0. Beyond 9e9 a
// double has no sixth decimal left and prints as it is. NaN and infinities print null.
//
// Strings are quoted and escaped ('"', '\', control characters); valid UTF-8 passes through and
// every byte that does not start a valid UTF-8 sequence becomes U+FFFD, so the text always parses.
//
// The writer adds no commas, braces or brackets of its own: callers put those with Raw. Every call
// writes all of its text or, when a fixed buffer has no room for it, nothing, and returns false.
class JsonWriter {
public:
    // Writes nowhere: every call fails.
    JsonWriter() noexcept = default;
    // Writes into buffer[0, capacity).
    JsonWriter(char* buffer, std::size_t capacity) noexcept : buffer_(buffer), capacity_(capacity) {}
    // Appends to `out`, which grows as needed (and may throw std::bad_alloc doing so).
    explicit JsonWriter(std::string& out) noexcept : grow_(&out) {}

    // --- values ---
    bool Raw(std::string_view text);
    bool Number(double value);
    bool Int(long long value);
    bool UInt(unsigned long long value);
    bool Bool(bool value);
    bool String(std::string_view text);
    // "key":
    bool Key(std::string_view key);

    // A quoted string that, when it does not fit, is cut after its last whole character that does,
    // with "…" before the closing quote; either way `keepFree` bytes stay free behind it (for a
    // closing bracket). None: not even '"…"' fits, and nothing was written.
    enum class Fit { Whole, Cut, None };
    Fit StringOrCut(std::string_view text, std::size_t keepFree);

    // --- position ---
    // Bytes in the buffer, or the whole length of the string.
    [[nodiscard]] std::size_t Size() const noexcept { return grow_ != nullptr ? grow_->size() : size_; }
    // Whether `bytes` more would still fit.
    [[nodiscard]] bool Fits(std::size_t bytes) const noexcept {
        return grow_ != nullptr || size_ + bytes <= capacity_;
    }
    // Back to an earlier Size(), dropping what was written since.
    void Truncate(std::size_t size) noexcept;

private:
    bool Escaped(std::string_view text);

    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::string* grow_ = nullptr;
};

}  // namespace hl
