#pragma once

#include <cstdio>
#include <string_view>

namespace app {

// Messages of a front-end (the desktop window, a browser page) about the machine (no audio device, a driver without a
// feature): to standard error, never into the game's trace, so a run's trace does not depend on
// the machine it ran on.
inline void HostLog(std::string_view text) noexcept {
    std::fprintf(stderr, "highline: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace app
