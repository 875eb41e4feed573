#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A recording is an input script whose comment lines also say how its run began and how its
// trace went, so that a replay can start the same way and notice where it stops matching:
//
//     # highline recording 1
//     # recorded by: highline 0.1, headless
//     # seed: 1
//     # screen: 1080x1920
//     # refresh: 60
//     # scene: 0
//     # development: 0
//     # remote config: {"Senario":"SlackLine"}
//     # preferences: {"version":1,"ints":{"PP":1},"floats":{},"strings":{}}
//     # tune: WalkingPlayer.moveSpeed=3     <- one line per --tune, when the run had any
//     # attract: 0                          <- 1: the attract mode's demonstrations were on
//     # date: 2027-01-04                    <- the day of the daily course the run would start
//     0 dt 0.01666666753590107
//     0.01666666753590107 key space
//     # check 60 1 9b1c0f2e55a7d3c1      <- frame, game time, digest of the trace so far
//     # end: 600 frames
//
// Scripts without the first line are plain scripts: their comments mean nothing.
inline constexpr std::string_view kRecordingMagic = "# highline recording";
inline constexpr int kRecordingFormat = 1;
// Seconds of runner time between two checks of the trace.
inline constexpr double kCheckInterval = 1.0;

struct ReplayCheck {
    long long frame = 0;     // frames the run had done (1 after its first)
    double gameTime = 0.0;   // game time at the end of that frame
    std::uint64_t digest = 0;

    friend bool operator==(const ReplayCheck&, const ReplayCheck&) = default;
};

struct RecordingHeader {
    bool isRecording = false;  // the magic line came first
    std::string recordedBy;
    std::optional<std::uint32_t> seed;
    std::optional<int> screenWidth, screenHeight;
    std::optional<int> refreshHz;
    std::optional<int> scene;
    std::optional<bool> development;
    std::optional<std::string> remoteConfig;  // a JSON object of strings
    std::optional<std::string> preferences;   // the preference file's JSON, on one line
    std::vector<std::string> tunes;           // --tune values the run had, "Type.field=value"
    bool attract = false;                     // the attract mode was on (a window's run)
    std::optional<int> dailyDay;              // the daily course's day, days since 1970-01-01
    std::vector<ReplayCheck> checks;          // in frame order
    std::optional<long long> frames;          // how long the recorded run was
};

struct RecordingHeaderResult {
    RecordingHeader header;
    std::string error;  // a recording line that does not read, e.g. `line 4: seed "x" is not a number`
};

// Reads the recording lines of a script's text. A plain script gives isRecording false and no
// error; a recording in a newer format, or with a line that does not read, gives an error.
[[nodiscard]] RecordingHeaderResult ParseRecordingHeader(std::string_view text);

// Numbers as recordings write them: the shortest text that reads back to the same double (a float
// is written as the double it converts to, so reading it as a double and narrowing is exact).
[[nodiscard]] std::string NumberText(double value);
[[nodiscard]] std::string DigestText(std::uint64_t digest);

}  // namespace app
