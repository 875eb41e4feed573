#include "platform/core/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/math/FloatChars.h"

namespace hl {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD, stands in for an invalid byte

// Below this magnitude v * 1e6 is still exact to the unit; above it a double has no digits left
// at the sixth decimal, so it prints as it is.
constexpr double kRoundingLimit = 9.0e9;
constexpr double kRoundingScale = 1.0e6;

constexpr std::size_t kNumberChars = 32;  // the longest shortest-form double is 24 characters

std::size_t FormatNumber(double value, char (&out)[kNumberChars]) noexcept {
    if (!std::isfinite(value)) {
        std::memcpy(out, "null", 4);
        return 4;
    }
    if (std::fabs(value) < kRoundingLimit) value = std::round(value * kRoundingScale) / kRoundingScale;
    if (value == 0.0) value = 0.0;  // NOTE: drops the sign of -0, which would print "-0"
    const auto result = FloatChars::Write(out, out + kNumberChars, value);
    return static_cast<std::size_t>(result.ptr - out);
}

// The bytes one character of `text` at `i` becomes inside a JSON string, and how many input bytes
// it consumed. Control characters are escaped; valid UTF-8 passes through; any byte that does not
// start a valid UTF-8 sequence becomes U+FFFD, so the output is always valid JSON.
struct EscapedUnit {
    char bytes[6];
    std::size_t size;
    std::size_t consumed;

    [[nodiscard]] std::string_view Text() const noexcept { return {bytes, size}; }
};

EscapedUnit EscapeAt(std::string_view text, std::size_t i) noexcept {
    EscapedUnit unit{};
    const auto c = static_cast<unsigned char>(text[i]);
    auto set = [&unit](std::string_view s, std::size_t consumed) {
        std::memcpy(unit.bytes, s.data(), s.size());
        unit.size = s.size();
        unit.consumed = consumed;
    };
    if (c < 0x80) {
        switch (c) {
            case '"': set("\\\"", 1); return unit;
            case '\\': set("\\\\", 1); return unit;
            case '\n': set("\\n", 1); return unit;
            case '\r': set("\\r", 1); return unit;
            case '\t': set("\\t", 1); return unit;
            case '\b': set("\\b", 1); return unit;
            case '\f': set("\\f", 1); return unit;
            default: break;
        }
        if (c < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            set(std::string_view(escaped, 6), 1);
        } else {
            const char plain = static_cast<char>(c);
            set(std::string_view(&plain, 1), 1);
        }
        return unit;
    }
    // Sequence length from the lead byte, and the range its second byte must fall in to exclude
    // overlong forms, UTF-16 surrogates and code points above U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    }
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        valid = b >= lo && b <= hi;
    }
    if (valid) {
        set(text.substr(i, length), length);
    } else {
        set(kReplacement, 1);
    }
    return unit;
}

template <typename Integer>
std::string_view FormatInteger(Integer value, char (&out)[kNumberChars]) noexcept {
    const auto end = std::to_chars(out, out + kNumberChars, value).ptr;
    return {out, static_cast<std::size_t>(end - out)};
}

}  // namespace

bool JsonWriter::Raw(std::string_view text) {
    if (grow_ != nullptr) {
        grow_->append(text);
        return true;
    }
    if (size_ + text.size() > capacity_) return false;
    if (!text.empty()) std::memcpy(buffer_ + size_, text.data(), text.size());
    size_ += text.size();
    return true;
}

bool JsonWriter::Number(double value) {
    char number[kNumberChars];
    return Raw(std::string_view(number, FormatNumber(value, number)));
}

bool JsonWriter::Int(long long value) {
    char number[kNumberChars];
    return Raw(FormatInteger(value, number));
}

bool JsonWriter::UInt(unsigned long long value) {
    char number[kNumberChars];
    return Raw(FormatInteger(value, number));
}

bool JsonWriter::Bool(bool value) { return Raw(value ? "true" : "false"); }

bool JsonWriter::String(std::string_view text) {
    const std::size_t start = Size();
    if (Raw("\"") && Escaped(text) && Raw("\"")) return true;
    Truncate(start);
    return false;
}

bool JsonWriter::Key(std::string_view key) {
    const std::size_t start = Size();
    if (Raw("\"") && Escaped(key) && Raw("\":")) return true;
    Truncate(start);
    return false;
}

JsonWriter::Fit JsonWriter::StringOrCut(std::string_view text, std::size_t keepFree) {
    const std::size_t start = Size();
    if (Raw("\"") && Escaped(text) && Fits(1 + keepFree)) {
        (void)Raw("\"");
        return Fit::Whole;
    }
    // Too long for a fixed buffer (a string always takes it whole): keep whole characters while
    // '…"' and keepFree still fit behind them.
    Truncate(start);
    if (!Fits(1 + kEllipsis.size() + 1 + keepFree)) return Fit::None;
    const std::size_t limit = capacity_ - kEllipsis.size() - 1 - keepFree;
    (void)Raw("\"");
    for (std::size_t i = 0; i < text.size();) {
        const EscapedUnit unit = EscapeAt(text, i);
        if (size_ + unit.size > limit) break;
        (void)Raw(unit.Text());
        i += unit.consumed;
    }
    (void)Raw(kEllipsis);
    (void)Raw("\"");
    return Fit::Cut;
}

void JsonWriter::Truncate(std::size_t size) noexcept {
    if (grow_ != nullptr) {
        if (size < grow_->size()) grow_->resize(size);
    } else if (size < size_) {
        size_ = size;
    }
}

bool JsonWriter::Escaped(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const EscapedUnit unit = EscapeAt(text, i);
        if (!Raw(unit.Text())) return false;
        i += unit.consumed;
    }
    return true;
}

}  // namespace hl
