#include "platform/core/Trace.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>

namespace hl {

namespace detail {

constexpr std::string_view kTruncatedTail = ",\"truncated\":true";
constexpr std::string_view kLineEnd = "}\n";
constexpr std::size_t kUsable = Trace::kLineCapacity - kTruncatedTail.size() - kLineEnd.size();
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
    const auto result = std::to_chars(out, out + kNumberChars, value);
    return static_cast<std::size_t>(result.ptr - out);
}

// The bytes one character of `text` at `i` becomes inside a JSON string, and how many input bytes
// it consumed. Control characters are escaped; valid UTF-8 passes through; any byte that does not
// start a valid UTF-8 sequence becomes U+FFFD, so the output is always valid JSON.
struct EscapedUnit {
    char bytes[6];
    std::size_t size;
    std::size_t consumed;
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

// The sink. Lines are written under the lock so that a sink closed on one thread is never
// written by another; building a line takes no lock.
std::mutex gSinkMutex;
std::FILE* gSink = nullptr;
bool gSinkOwned = false;
bool gSinkFailed = false;
// Files the trace opens itself get this buffer, so that writing never allocates one.
char gFileBuffer[1 << 16];

bool CloseLocked() noexcept {
    if (gSink == nullptr) return true;
    bool ok = !gSinkFailed;
    if (gSinkOwned) {
        ok = std::fclose(gSink) == 0 && ok;
    } else {
        ok = std::fflush(gSink) == 0 && ok;
    }
    gSink = nullptr;
    gSinkOwned = false;
    gSinkFailed = false;
    return ok;
}

}  // namespace detail

// --- sink ---

void Trace::Open(std::FILE* stream) noexcept {
    const std::lock_guard lock(detail::gSinkMutex);
    (void)detail::CloseLocked();
    detail::gSink = stream;
    enabled_.store(stream != nullptr);
}

bool Trace::Open(const std::string& path) noexcept {
    const std::lock_guard lock(detail::gSinkMutex);
    (void)detail::CloseLocked();
    enabled_.store(false);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    std::setvbuf(file, detail::gFileBuffer, _IOFBF, sizeof detail::gFileBuffer);
    detail::gSink = file;
    detail::gSinkOwned = true;
    enabled_.store(true);
    return true;
}

void Trace::OpenStdout() noexcept { Open(stdout); }

bool Trace::Close() noexcept {
    const std::lock_guard lock(detail::gSinkMutex);
    enabled_.store(false);
    return detail::CloseLocked();
}

void Trace::Flush() noexcept {
    const std::lock_guard lock(detail::gSinkMutex);
    if (detail::gSink != nullptr && std::fflush(detail::gSink) != 0) detail::gSinkFailed = true;
}

bool Trace::Enabled() noexcept { return enabled_.load(std::memory_order_relaxed); }

void Trace::SetClock(std::uint64_t frame, double time) noexcept {
    frame_.store(frame, std::memory_order_relaxed);
    time_.store(time, std::memory_order_relaxed);
}

void Trace::Log(std::string_view text) noexcept { Event("log").Str("text", text); }

void Trace::WriteLine(const char* line, std::size_t length) noexcept {
    const std::lock_guard lock(detail::gSinkMutex);
    if (detail::gSink == nullptr) return;
    if (std::fwrite(line, 1, length, detail::gSink) != length) detail::gSinkFailed = true;
}

// --- event builder ---

Trace::EventBuilder::EventBuilder(std::string_view ev, std::uint64_t frame, double time) noexcept
    : active_(true) {
    char number[detail::kNumberChars];
    // The header always fits: only "ev" can be long, and PutQuoted cuts it.
    (void)Put("{\"frame\":");
    const auto frameEnd = std::to_chars(number, number + sizeof number, frame).ptr;
    (void)Put(std::string_view(number, static_cast<std::size_t>(frameEnd - number)));
    (void)Put(",\"t\":");
    (void)Put(std::string_view(number, detail::FormatNumber(time, number)));
    (void)Put(",\"ev\":");
    (void)PutQuoted(ev, 0);
}

void Trace::EventBuilder::AddStr(std::string_view key, std::string_view value) noexcept {
    if (full_) {
        truncated_ = true;
        return;
    }
    const std::size_t mark = length_;
    if (!BeginField(key) || !PutQuoted(value, 0)) RollBack(mark);
}

void Trace::EventBuilder::AddNum(std::string_view key, double value) noexcept {
    if (full_) {
        truncated_ = true;
        return;
    }
    const std::size_t mark = length_;
    char number[detail::kNumberChars];
    if (!BeginField(key) || !Put(std::string_view(number, detail::FormatNumber(value, number)))) RollBack(mark);
}

void Trace::EventBuilder::AddInt(std::string_view key, long long value) noexcept {
    if (full_) {
        truncated_ = true;
        return;
    }
    const std::size_t mark = length_;
    char number[detail::kNumberChars];
    const auto end = std::to_chars(number, number + sizeof number, value).ptr;
    if (!BeginField(key) || !Put(std::string_view(number, static_cast<std::size_t>(end - number)))) {
        RollBack(mark);
    }
}

void Trace::EventBuilder::AddBool(std::string_view key, bool value) noexcept {
    if (full_) {
        truncated_ = true;
        return;
    }
    const std::size_t mark = length_;
    if (!BeginField(key) || !Put(value ? "true" : "false")) RollBack(mark);
}

void Trace::EventBuilder::Finish() noexcept {
    // The tail was kept free from the start, so these always fit.
    assert(length_ <= detail::kUsable);
    if (truncated_) {
        std::memcpy(buffer_ + length_, detail::kTruncatedTail.data(), detail::kTruncatedTail.size());
        length_ += detail::kTruncatedTail.size();
    }
    std::memcpy(buffer_ + length_, detail::kLineEnd.data(), detail::kLineEnd.size());
    length_ += detail::kLineEnd.size();
    active_ = false;
    WriteLine(buffer_, length_);
}

bool Trace::EventBuilder::Put(std::string_view text) noexcept {
    if (length_ + text.size() > detail::kUsable) return false;
    std::memcpy(buffer_ + length_, text.data(), text.size());
    length_ += text.size();
    return true;
}

bool Trace::EventBuilder::PutEscaped(std::string_view text) noexcept {
    for (std::size_t i = 0; i < text.size();) {
        const detail::EscapedUnit unit = detail::EscapeAt(text, i);
        if (!Put(std::string_view(unit.bytes, unit.size))) return false;
        i += unit.consumed;
    }
    return true;
}

bool Trace::EventBuilder::PutQuoted(std::string_view text, std::size_t keepFree) noexcept {
    const std::size_t start = length_;
    if (Put("\"") && PutEscaped(text) && length_ + 1 + keepFree <= detail::kUsable) {
        (void)Put("\"");
        return true;
    }
    // Too long: keep whole characters while '…"' and keepFree still fit behind them.
    const std::size_t minimal = 1 + detail::kEllipsis.size() + 1 + keepFree;
    if (start + minimal > detail::kUsable) {
        length_ = start;
        return false;
    }
    length_ = start + 1;
    const std::size_t limit = detail::kUsable - detail::kEllipsis.size() - 1 - keepFree;
    for (std::size_t i = 0; i < text.size();) {
        const detail::EscapedUnit unit = detail::EscapeAt(text, i);
        if (length_ + unit.size > limit) break;
        (void)Put(std::string_view(unit.bytes, unit.size));
        i += unit.consumed;
    }
    (void)Put(detail::kEllipsis);
    (void)Put("\"");
    MarkFull();
    return true;
}

bool Trace::EventBuilder::BeginField(std::string_view key) noexcept {
    return Put(",\"") && PutEscaped(key) && Put("\":");
}

bool Trace::EventBuilder::BeginArray(std::string_view key) noexcept {
    if (full_) {
        truncated_ = true;
        return false;
    }
    const std::size_t mark = length_;
    // The closing ']' is kept free from here on.
    if (!BeginField(key) || !Put("[") || length_ + 1 > detail::kUsable) {
        RollBack(mark);
        return false;
    }
    arrayCount_ = 0;
    return true;
}

bool Trace::EventBuilder::IntElement(long long value) noexcept {
    if (full_) return false;
    const std::size_t mark = length_;
    char number[detail::kNumberChars];
    const auto end = std::to_chars(number, number + sizeof number, value).ptr;
    if ((arrayCount_ > 0 && !Put(",")) || !Put(std::string_view(number, static_cast<std::size_t>(end - number))) ||
        length_ + 1 > detail::kUsable) {
        RollBack(mark);
        return false;
    }
    ++arrayCount_;
    return true;
}

bool Trace::EventBuilder::StrElement(std::string_view value) noexcept {
    if (full_) return false;
    const std::size_t mark = length_;
    if ((arrayCount_ > 0 && !Put(",")) || !PutQuoted(value, 1)) {
        RollBack(mark);
        return false;
    }
    ++arrayCount_;
    return !full_;
}

void Trace::EventBuilder::EndArray() noexcept {
    // BeginArray and every element kept this byte free.
    assert(length_ < detail::kUsable + 1);
    buffer_[length_++] = ']';
}

}  // namespace hl
