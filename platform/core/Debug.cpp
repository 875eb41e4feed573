#include "platform/core/Debug.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/JsonWriter.h"
#include "platform/core/Trace.h"

namespace hl {

namespace {
bool gEcho = false;
bool gWarningEcho = false;

// Writes text to standard error with its control characters escaped (tabs stay), so that no text
// can start a line of its own or drive the terminal.
void EchoEscaped(std::string_view text) noexcept {
    constexpr char kHex[] = "0123456789abcdef";
    char buffer[512];
    std::size_t used = 0;
    auto flush = [&] {
        std::fwrite(buffer, 1, used, stderr);
        used = 0;
    };
    for (const char c : text) {
        if (used + 6 > sizeof buffer) flush();
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            buffer[used++] = c;
        } else if (c == '\t') {
            buffer[used++] = c;
        } else if (c == '\n' || c == '\r') {
            buffer[used++] = '\\';
            buffer[used++] = c == '\n' ? 'n' : 'r';
        } else {
            const char escaped[6] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 0xF]};
            std::copy(escaped, escaped + 6, buffer + used);
            used += 6;
        }
    }
    flush();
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
    if (cut) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

}  // namespace hl
