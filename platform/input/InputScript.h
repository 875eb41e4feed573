#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"

namespace hl {

// One line of an input script:
//
//     TIME press X Y [ID]     TIME move X Y [ID]     TIME release [ID]
//     TIME click NAME         TIME key NAME          TIME keyup NAME
//     TIME hover X Y          TIME stick X Y         TIME focus lost|gained
//     TIME dt SECONDS         TIME screen WIDTH HEIGHT
//
// TIME is seconds of game time; X and Y are screen pixels with the origin at the bottom left.
// Without an ID the pointer is the mouse; an ID >= 0 is a finger. hover moves the mouse with no
// button held; stick sets a game controller's stick (each axis -1..1); focus says the window lost
// or got back the input focus; dt sets the frame time of the frames from TIME on (recordings of
// window runs, whose frames are not all alike); screen says the window took a new size in pixels.
// '#' starts a comment.
struct ScriptAction {
    enum class Kind { Press, Move, Release, Click, Key, KeyUp, Hover, Stick, Focus, FrameTime, Screen };

    double time = 0.0;  // seconds of game time, never earlier than the action before
    Kind kind = Kind::Press;
    float x = 0.0f;  // press, move, hover and stick; dt: the frame time in seconds
    float y = 0.0f;
    int id = -1;  // -1 = the mouse, otherwise the finger
    int width = 0, height = 0;  // screen only
    std::string name;  // click: the UI object's name; key and keyup: the key's lower-case name
    Key key = Key::None;  // key and keyup only
    bool gained = false;  // focus only: gained (true) or lost
    int line = 0;  // 1-based line in the script
};

// The word a script uses for an action kind ("press", "keyup", ...).
[[nodiscard]] std::string_view ActionName(ScriptAction::Kind kind) noexcept;

struct ScriptParseResult {
    std::vector<ScriptAction> actions;  // in file order; empty when the script is malformed
    std::string error;  // the first problem, e.g. `script line 3: unknown action "jump"`

    [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

// Parses a whole script; the first malformed line stops parsing and gives the error.
[[nodiscard]] ScriptParseResult ParseInputScript(std::string_view text);
// Reads and parses the file at `path`. A file that cannot be read gives an error naming the path;
// parse errors are prefixed with the path.
[[nodiscard]] ScriptParseResult LoadInputScript(const std::string& path);

}  // namespace hl
