#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/gl/GraphicsSettings.h"

namespace app {

// The ranges the command line accepts for the run's numbers.
inline constexpr double kMinFrameTime = 1e-4;           // seconds
inline constexpr double kMaxFrameTime = 1.0;            // seconds
inline constexpr double kMaxRunSeconds = 31'536'000.0;  // a year of game time

// Command-line settings shared by the headless runner and the desktop front-end.
struct RunOptions {
    bool headless = false;
    double seconds = -1.0;  // run length in game seconds; < 0 means not given
    long long frames = -1;  // run length in frames; < 0 means not given
    float dt = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    bool seedGiven = false;
    std::string prefsFile;  // empty: the player's own store
    bool fresh = false;
    std::string remoteConfigFile;
    std::string analyticsLogFile;  // empty: the player's own log, or none for --fresh/--prefs runs
    std::string scriptFile;
    std::string traceFile;  // "-" for standard output
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool screenGiven = false;
    bool development = false;
    int scene = 0;
    bool sceneGiven = false;
    std::string screenshotFile;
    std::vector<std::string> tunes;  // --tune Type.field=value, in order
    std::string recordFile;  // --record: the run's input, written as a recording at the end
    bool inWindow = false;   // set by the desktop front-end for its window runs, not a flag
    std::string inspect;  // --inspect: the object the developer overlay shows at start (and opens it)
    bool autoplay = false;      // --autoplay: a hand plays the current mini-game
    bool autoplayFail = false;  // --autoplay=fail: that hand drags the wrong way
    bool autoplayKeys = false;  // --autoplay-keys: the slackline with the keyboard alone
    bool attract = false;       // --attract: the gameplay menu's demonstration (always on in a window)
    std::string frameTimesFile;  // --frame-times: a window run's per-frame times ("-": standard error)
    std::optional<Antialiasing> antialiasing;  // --antialiasing: overrides the stored setting
    std::optional<float> renderScale;          // --render-scale: overrides the stored setting
    int rasterThreads = kAutoRasterThreads;    // --raster-threads: the software rasteriser's threads
    bool daily = false;           // --daily: the autoplay starts the daily course instead of Play
    std::optional<int> dailyDay;  // --date: the daily course's day (days since 1970-01-01), else today (UTC)
    std::string ghostFile;        // --ghost: someone's shared ghost file to race on its day's course
    bool help = false;
};

}  // namespace app
