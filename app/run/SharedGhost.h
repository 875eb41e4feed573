#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// Someone else's ghost handed to the game by a host: a file given with --ghost or dropped on the
// window, or, in a browser, the bytes of an uploaded file. It races instead of the player's own best
// on its day's daily course. Each returns the line to show the player: that the ghost will race, or
// why it was refused (not a ghost file, damaged, of another day or version of the game).
struct SharedGhost {
    struct Result {
        bool taken = false;
        std::string message;
    };
    [[nodiscard]] static Result FromFile(const std::filesystem::path& file);
    [[nodiscard]] static Result FromBytes(std::string_view bytes, std::string_view name);
    // The day's best of a mini-game (0 slackline, 1 zipline) as one file's bytes to hand on (a
    // browser's download); empty when that day has no best yet.
    [[nodiscard]] static std::string DaysBest(int level);
};

}  // namespace app
