#include "platform/core/Debug.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Trace.h"

namespace hl {

namespace {
bool gEcho = false;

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
    if (gEcho) {
        std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(),
                     static_cast<int>(text.size()), text.data());
    }
}
}  // namespace

void Debug::Log(std::string_view text) noexcept { Emit({}, text); }
void Debug::LogWarning(std::string_view text) noexcept { Emit("warning: ", text); }
void Debug::LogError(std::string_view text) noexcept { Emit("error: ", text); }
void Debug::SetEcho(bool echo) noexcept { gEcho = echo; }
bool Debug::Echo() noexcept { return gEcho; }

}  // namespace hl
