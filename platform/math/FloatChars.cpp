#include "platform/math/FloatChars.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

// libstdc++ announces floating-point to_chars/from_chars with this macro; libc++ of the
// WebAssembly toolchain does not have them.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define HL_STD_FLOAT_CHARCONV 1
#else
#define HL_STD_FLOAT_CHARCONV 0
#endif

namespace hl {

namespace {

double ReadC(const char* text, double) noexcept { return std::strtod(text, nullptr); }
float ReadC(const char* text, float) noexcept { return std::strtof(text, nullptr); }

template <class T>
constexpr int kMostDigits = sizeof(T) == 4 ? 9 : 17;  // enough digits for any value to read back

// Whether the decimal digits * 10^exponent read back as value.
template <class T>
bool ReadsBack(std::uint64_t digits, int exponent, T value) noexcept {
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(digits), exponent);
    return ReadC(text, T{}) == value;
}

// The shortest decimal digits that read back as the positive, finite `value`: value is near
// digits * 10^exponent, digits without trailing zeros. For each length the value rounded to that
// many digits is tried, then the nearest digits on the other side of the value (they can read back
// when the rounded ones do not, where the gap below a power of two is half the gap above it).
template <class T>
void ShortestDigits(T value, std::uint64_t& digits, int& exponent) noexcept {
    for (int count = 1; count <= kMostDigits<T>; ++count) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
        std::uint64_t rounded = 0;
        const char* c = text;
        for (; *c != 'e'; ++c) {
            if (*c >= '0' && *c <= '9') rounded = rounded * 10 + static_cast<std::uint64_t>(*c - '0');
        }
        const int scale = std::atoi(c + 1) - (count - 1);  // value ~ rounded * 10^scale
        std::uint64_t found = 0;
        if (ReadsBack(rounded, scale, value)) {
            found = rounded;
        } else {
            const std::uint64_t other = ReadC(text, T{}) > value ? rounded - 1 : rounded + 1;
            if (other != 0 && ReadsBack(other, scale, value)) found = other;
        }
        if (found != 0 || count == kMostDigits<T>) {
            digits = found != 0 ? found : rounded;
            exponent = scale;
            while (digits % 10 == 0) {
                digits /= 10;
                ++exponent;
            }
            return;
        }
    }
}

std::to_chars_result Put(char* first, char* last, const char* text, std::size_t size) noexcept {
    if (static_cast<std::size_t>(last - first) < size) return {last, std::errc::value_too_large};
    std::memcpy(first, text, size);
    return {first + size, std::errc()};
}

template <class T>
std::to_chars_result WriteShortest(char* first, char* last, T value) noexcept {
    const bool negative = std::signbit(value);
    const char* sign = negative ? "-" : "";
    char text[64];
    if (std::isnan(value)) return Put(first, last, text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%snan", sign)));
    if (std::isinf(value)) return Put(first, last, text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%sinf", sign)));
    if (value == 0) return Put(first, last, text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%s0", sign)));
    std::uint64_t digits = 0;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    char d[24];
    const int n = std::snprintf(d, sizeof d, "%llu", static_cast<unsigned long long>(digits));
    const int x = exponent + n - 1;  // the value is d[0].d[1...] * 10^x
    // Scientific: d[0] [. d[1...]] e sign two or more exponent digits.
    char sci[64];
    int sciSize = std::snprintf(sci, sizeof sci, "%s%c", sign, d[0]);
    if (n > 1) sciSize += std::snprintf(sci + sciSize, sizeof sci - static_cast<std::size_t>(sciSize), ".%s", d + 1);
    sciSize += std::snprintf(sci + sciSize, sizeof sci - static_cast<std::size_t>(sciSize), "e%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
    // Fixed: its length is known before it is written, which matters for the long ones.
    const std::size_t signSize = negative ? 1 : 0;
    const std::size_t fixedSize = signSize + (x >= n - 1 ? static_cast<std::size_t>(x) + 1
                                              : x >= 0    ? static_cast<std::size_t>(n) + 1
                                                          : static_cast<std::size_t>(n + 1 - x));
    if (fixedSize > static_cast<std::size_t>(sciSize)) return Put(first, last, sci, static_cast<std::size_t>(sciSize));
    if (static_cast<std::size_t>(last - first) < fixedSize) return {last, std::errc::value_too_large};
    char* out = first;
    if (negative) *out++ = '-';
    if (x >= n - 1) {
        // A whole number prints its exact digits, as the standard library prints it, not the
        // shortest digits padded with zeros; both are as long.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        std::memcpy(out, whole, static_cast<std::size_t>(x) + 1);
        out += x + 1;
    } else if (x >= 0) {
        std::memcpy(out, d, static_cast<std::size_t>(x) + 1);
        out += x + 1;
        *out++ = '.';
        std::memcpy(out, d + x + 1, static_cast<std::size_t>(n - x - 1));
        out += n - x - 1;
    } else {
        *out++ = '0';
        *out++ = '.';
        for (int i = 1; i < -x; ++i) *out++ = '0';
        std::memcpy(out, d, static_cast<std::size_t>(n));
        out += n;
    }
    return {out, std::errc()};
}

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Case-insensitive: whether [p, last) starts with the lower-case `word`.
bool StartsWith(const char* p, const char* last, const char* word) noexcept {
    for (; *word != '\0'; ++p, ++word) {
        if (p == last || (*p | 0x20) != *word) return false;
    }
    return true;
}

template <class T>
std::from_chars_result ReadGeneral(const char* first, const char* last, T& value) noexcept {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (StartsWith(p, last, "inf")) {
        p += StartsWith(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (StartsWith(p, last, "nan")) {
        p += 3;
        // "nan(chars)" with letters, digits and underscores between the parentheses.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }
    bool anyDigit = false;
    bool nonZero = false;
    for (; p != last && IsDigit(*p); ++p) {
        anyDigit = true;
        nonZero = nonZero || *p != '0';
    }
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && IsDigit(*p); ++p) {
            anyDigit = true;
            nonZero = nonZero || *p != '0';
        }
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    // The C library reads a terminated copy; the matched text holds nothing it reads otherwise.
    const auto size = static_cast<std::size_t>(p - first);
    char small[128];
    std::string large;
    const char* text = small;
    if (size < sizeof small) {
        std::memcpy(small, first, size);
        small[size] = '\0';
    } else {
        try {
            large.assign(first, size);
        } catch (...) {
            return {first, std::errc::not_enough_memory};
        }
        text = large.c_str();
    }
    const T result = ReadC(text, T{});
    if (std::isinf(result) || (result == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = result;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result FloatChars::WriteFallback(char* first, char* last, double value) noexcept {
    return WriteShortest(first, last, value);
}
std::to_chars_result FloatChars::WriteFallback(char* first, char* last, float value) noexcept {
    return WriteShortest(first, last, value);
}
std::from_chars_result FloatChars::ReadFallback(const char* first, const char* last, double& value) noexcept {
    return ReadGeneral(first, last, value);
}
std::from_chars_result FloatChars::ReadFallback(const char* first, const char* last, float& value) noexcept {
    return ReadGeneral(first, last, value);
}

#if HL_STD_FLOAT_CHARCONV
std::to_chars_result FloatChars::Write(char* first, char* last, double value) noexcept {
    return std::to_chars(first, last, value);
}
std::to_chars_result FloatChars::Write(char* first, char* last, float value) noexcept {
    return std::to_chars(first, last, value);
}
std::from_chars_result FloatChars::Read(const char* first, const char* last, double& value) noexcept {
    return std::from_chars(first, last, value);
}
std::from_chars_result FloatChars::Read(const char* first, const char* last, float& value) noexcept {
    return std::from_chars(first, last, value);
}
#else
std::to_chars_result FloatChars::Write(char* first, char* last, double value) noexcept {
    return WriteFallback(first, last, value);
}
std::to_chars_result FloatChars::Write(char* first, char* last, float value) noexcept {
    return WriteFallback(first, last, value);
}
std::from_chars_result FloatChars::Read(const char* first, const char* last, double& value) noexcept {
    return ReadFallback(first, last, value);
}
std::from_chars_result FloatChars::Read(const char* first, const char* last, float& value) noexcept {
    return ReadFallback(first, last, value);
}
#endif

}  // namespace hl
