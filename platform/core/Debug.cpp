#include "platform/core/Debug.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/JsonWriter.h"
#include "platform/core/Trace.h"

namespace hl {

namespace {
bool gEcho = false;
bool gWarningEcho = false;

// What one character of `text` at `i` becomes on a terminal line: control characters (C0 but the
// tab, DEL and C1) and the characters that reorder or break a line without showing (the
// bidirectional controls, the line and paragraph separators) as \uXXXX escapes, \n and \r as such,
// any byte that does not start valid UTF-8 as U+FFFD, the rest as it stands. Returns the number
// of input bytes taken; `out` gets at most 6 bytes.
std::size_t TerminalUnit(std::string_view text, std::size_t i, char (&out)[6], std::size_t& size) noexcept {
    constexpr char kHex[] = "0123456789abcdef";
    const auto escape = [&](unsigned code) {
        const char escaped[6] = {'\\', 'u', kHex[(code >> 12) & 0xF], kHex[(code >> 8) & 0xF], kHex[(code >> 4) & 0xF],
                                 kHex[code & 0xF]};
        std::copy(escaped, escaped + 6, out);
        size = 6;
    };
    const auto u = static_cast<unsigned char>(text[i]);
    if (u < 0x80) {
        if (u == '\n' || u == '\r') {
            out[0] = '\\';
            out[1] = u == '\n' ? 'n' : 'r';
            size = 2;
        } else if ((u < 0x20 && u != '\t') || u == 0x7F) {
            escape(u);
        } else {
            out[0] = static_cast<char>(u);
            size = 1;
        }
        return 1;
    }
    std::size_t length = 0;
    unsigned code = 0;
    if (u >= 0xC2 && u <= 0xDF) {
        length = 2, code = u & 0x1Fu;
    } else if (u >= 0xE0 && u <= 0xEF) {
        length = 3, code = u & 0x0Fu;
    } else if (u >= 0xF0 && u <= 0xF4) {
        length = 4, code = u & 0x07u;
    }
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        valid = (b & 0xC0) == 0x80;
        code = (code << 6) | (b & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
    const unsigned least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    valid = valid && code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) {
        constexpr char kReplacement[] = "\xEF\xBF\xBD";
        std::copy(kReplacement, kReplacement + 3, out);
        size = 3;
        return 1;
    }
    const bool invisible = code <= 0x9F || code == 0x061C || code == 0x200E || code == 0x200F ||
                           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    if (invisible) {
        escape(code);
    } else {
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(i + length), out);
        size = length;
    }
    return length;
}

// Writes text to standard error as TerminalUnit makes it, so that no text can start a line of its
// own, drive the terminal or turn the line round.
void EchoEscaped(std::string_view text) noexcept {
    char buffer[512];
    std::size_t used = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (used + 6 > sizeof buffer) {
            std::fwrite(buffer, 1, used, stderr);
            used = 0;
        }
        char unit[6];
        std::size_t size = 0;
        i += TerminalUnit(text, i, unit, size);
        std::copy(unit, unit + size, buffer + used);
        used += size;
    }
    std::fwrite(buffer, 1, used, stderr);
}

void Emit(std::string_view prefix, std::string_view text) noexcept {
    if (prefix.empty()) {
        Trace::Log(text);
    } else {
        // Warnings and errors keep their level in the trace text so a reader can grep for them.
        char buffer[1024];
        const int n = std::snprintf(buffer, sizeof buffer, "%.*s%.*s", static_cast<int>(prefix.size()),
                                    prefix.data(), static_cast<int>(text.size()), text.data());
        Trace::Log(std::string_view(buffer, n < 0 ? 0 : std::min<std::size_t>(n, sizeof buffer - 1)));
    }
    if (gEcho || (gWarningEcho && !prefix.empty())) {
        if (!prefix.empty()) std::fwrite(prefix.data(), 1, prefix.size(), stderr);
        EchoEscaped(text);
        std::fputc('\n', stderr);
    }
}
}  // namespace

void Debug::Log(std::string_view text) noexcept { Emit({}, text); }
void Debug::LogWarning(std::string_view text) noexcept { Emit("warning: ", text); }
void Debug::LogError(std::string_view text) noexcept { Emit("error: ", text); }
void Debug::SetEcho(bool echo) noexcept { gEcho = echo; }
bool Debug::Echo() noexcept { return gEcho; }
void Debug::SetWarningEcho(bool echo) noexcept { gWarningEcho = echo; }

void Debug::PrintLine(std::string_view prefix, std::string_view text) noexcept {
    std::fwrite(prefix.data(), 1, prefix.size(), stderr);
    EchoEscaped(text);
    std::fputc('\n', stderr);
}

std::string Debug::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char unit[6];
        std::size_t size = 0;
        i += TerminalUnit(text, i, unit, size);
        out.append(unit, size);
    }
    return out;
}

std::string Debug::Quote(std::string_view text) {
    const bool cut = text.size() > kMaxQuoted;
    if (cut) {
        std::size_t end = kMaxQuoted;
        // Back to the start of a character, so the cut never splits one.
        for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back) --end;
        text = text.substr(0, end);
    }
    std::string quoted;
    JsonWriter(quoted).String(text);
    // JSON lets C1 controls and the bidirectional ones through; a terminal acts on them.
    quoted = Printable(quoted);
    if (cut) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

}  // namespace hl
