#pragma once

#include <string_view>

#include "platform/core/Debug.h"

namespace app {

// Messages of a front-end (the desktop window, a browser page) about the machine (no audio device, a driver without a
// feature): to standard error, never into the game's trace, so a run's trace does not depend on
// the machine it ran on.
// Every message goes out as one line made printable (hl::Debug::PrintLine), so that text from a
// file, the store or a recording in it can neither forge a line nor drive the terminal.
inline void HostLog(std::string_view text) noexcept { hl::Debug::PrintLine("highline: ", text); }

}  // namespace app
