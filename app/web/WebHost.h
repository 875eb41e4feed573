#pragma once

#include "app/run/RunOptions.h"

namespace app::web {

// The page's run: a WebGL2 context on the page's canvas, the page's input, sound, vibration and
// links, and the browser's frame callback driving the session. Called once the page's store
// (IDBFS under /save, loaded before this) is in; `storeRefused` says the browser refused it, and
// the game then plays on with defaults in memory. Returns an exit code when the run cannot start;
// otherwise it returns 0 with the frame callback running.
int StartPage(RunOptions options, bool storeRefused);

}  // namespace app::web
