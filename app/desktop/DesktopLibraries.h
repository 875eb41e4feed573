#pragma once

#include <string>

namespace app {

// SDL2 and SDL2_mixer are opened at run time rather than linked: together they pull in some seventy
// shared libraries whose loading was most of a headless run's start-up, and a headless run needs
// none of them. DesktopLibraries.cpp defines the functions of theirs the desktop front-end calls;
// each looks its library function up on its first call.

// Opens both libraries now; empty when they are all there, else why one is not (the window
// runs check this first, so that a machine without them still runs headless).
[[nodiscard]] std::string LoadDesktopLibraries();

}  // namespace app
