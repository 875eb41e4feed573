#pragma once

#include <filesystem>

namespace hl {

// The game's folders in the user's home, by the XDG base directory rules: the variable's value when
// it is an absolute path, else the usual folder under the home directory. Empty when no home is known.
class UserPaths {
public:
    // $XDG_DATA_HOME/highline or ~/.local/share/highline: preferences.
    [[nodiscard]] static std::filesystem::path DataDir();
    // $XDG_STATE_HOME/highline or ~/.local/state/highline: logs such as the analytics events.
    [[nodiscard]] static std::filesystem::path StateDir();
};

}  // namespace hl
