// The floating-point text the WebAssembly build writes and reads: its fallbacks on the C library must give
// what the standard library gives on the desktop, byte for byte and bit for bit. The input is read
// as text (both readers, double and float), and its first bytes as a double's and a float's bits
// (both writers).
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/math/FloatChars.h"

namespace {

template <class T>
void CheckRead(const char* first, const char* last) {
    T ours = T(42);
    T theirs = T(42);
    const std::from_chars_result a = hl::FloatChars::ReadFallback(first, last, ours);
    const std::from_chars_result b = std::from_chars(first, last, theirs);
    if (a.ec != b.ec || a.ptr != b.ptr) std::abort();
    if (std::isnan(ours) != std::isnan(theirs)) std::abort();
    if (!std::isnan(ours) && std::memcmp(&ours, &theirs, sizeof ours) != 0) std::abort();
}

template <class T>
void CheckWrite(T value) {
    char ours[64];
    char theirs[64];
    const std::to_chars_result a = hl::FloatChars::WriteFallback(ours, ours + sizeof ours, value);
    const std::to_chars_result b = std::to_chars(theirs, theirs + sizeof theirs, value);
    if (a.ec != b.ec || a.ptr - ours != b.ptr - theirs) std::abort();
    if (std::memcmp(ours, theirs, static_cast<std::size_t>(a.ptr - ours)) != 0) std::abort();
    // Too small a buffer is refused, as the standard library refuses it.
    const auto size = a.ptr - ours;
    if (size > 0) {
        const std::to_chars_result shortA = hl::FloatChars::WriteFallback(ours, ours + size - 1, value);
        if (shortA.ec != std::errc::value_too_large) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    CheckRead<double>(text, text + size);
    CheckRead<float>(text, text + size);
    if (size >= sizeof(double)) {
        double d;
        std::memcpy(&d, data, sizeof d);
        CheckWrite(d);
    }
    if (size >= sizeof(float)) {
        float f;
        std::memcpy(&f, data, sizeof f);
        CheckWrite(f);
    }
    return 0;
}
