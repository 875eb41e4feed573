#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "character/PoseTrack.h"

// A ghost file: one run of a daily course to race against, kept beside the replays and shared as
// it is. Its first line names the format, its second is a JSON object saying which course and game
// made it and how the run went (with the session's input recording, when one was kept), and the
// pose track follows to the end of the file:
//     highline ghost 1
//     {"game":"highline 0.1","date":"2027-01-04","level":0,"completed":true,"seconds":41.2,"score":0,"recording":"..."}
//     HLPT...
struct GhostFile {
    static constexpr std::string_view kMagic = "highline ghost";
    static constexpr int kFormat = 1;
    static constexpr std::size_t kMaxBytes = std::size_t{24} << 20;  // a track and a long recording

    std::string game;    // the build that made it, e.g. "highline 0.1"
    std::string date;    // "YYYY-MM-DD" of the course
    int level = 0;       // 0 slackline, 1 zipline
    bool completed = false;
    float seconds = 0.0f;  // slackline: the crossing, or the time on the rope
    int score = 0;         // zipline
    std::string recording;  // the input recording of the session that ran it; may be empty
    PoseTrack track;

    [[nodiscard]] std::string Encode() const;

    struct Decoded;
    // Reads a ghost file; a malformed, truncated or foreign one is refused with the reason.
    [[nodiscard]] static Decoded Decode(std::string_view bytes);

    // Why this file cannot race on the daily course of `date` for `level` in the build `game`, or ""
    // when it can: another day's course, another mini-game, another version of the game.
    [[nodiscard]] std::string RefusalFor(std::string_view game, std::string_view date, int level) const;
    // Whether it can race on any course of this build (the day and mini-game aside).
    [[nodiscard]] std::string RefusalForGame(std::string_view game) const;
};

struct GhostFile::Decoded {
    std::optional<GhostFile> file;
    std::string error;  // why it was refused, when it was
};
