/*
 * Works out the per-user folders from the environment, falling back to the home directory, which
 * comes from HOME or else the user database. Only absolute paths are taken at each step, and paths
 * are only computed: no folder is created here.
 */
#include "platform/services/UserPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace hl {

namespace {
std::filesystem::path HomeDir() {
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] == '/') return env;
    // The strings that entry points to live in this buffer, so it must outlast the copy of pw_dir
    // into the returned path.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

std::filesystem::path GameDir(const char* variable, const char* underHome) {
    // Relative values are to be ignored, as the XDG rules say.
    if (const char* xdg = std::getenv(variable); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "highline";
    }
    const std::filesystem::path home = HomeDir();
    if (home.empty()) return {};
    return home / underHome / "highline";
}
}  // namespace

std::filesystem::path UserPaths::DataDir() { return GameDir("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path UserPaths::StateDir() { return GameDir("XDG_STATE_HOME", ".local/state"); }

}  // namespace hl
