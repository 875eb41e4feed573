#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace app {

// Writes a run's input as it happens into a recording (app/ReplayFile.h): the header of how the
// run began, every event fed to the input (by the window, a script or the autoplay's hand) at the
// runner time of the frame that took it, the frame time whenever it changes, and a check of the
// trace every kCheckInterval seconds. A playing demo's hand (fed in an Input::SyntheticScope) is
// left out: a replay's game starts that hand again by itself.
class ReplayRecorder {
public:
    // Recordings are read back as input scripts, which stop at 16 MiB.
    static constexpr std::size_t kMaxBytes = (std::size_t{16} << 20) - 4096;

    struct Start {
        std::string recordedBy;  // e.g. "highline 0.1, window"
        std::uint32_t seed = 1;
        int screenWidth = 0, screenHeight = 0;
        int refreshHz = 0;
        int scene = 0;
        bool development = false;
        std::string remoteConfig;  // JSON object of strings, one line
        std::string preferences;   // the preference file's JSON, one line
        std::vector<std::string> tunes;  // "Type.field=value"
        bool attract = false;            // the attract mode was on
        int dailyDay = 0;                // the daily course's day, days since 1970-01-01
    };

    explicit ReplayRecorder(const Start& start);

    // --- fed between and inside frames ---
    void Observe(const hl::FedInput& input);
    void ScreenChanged(int width, int height);

    // --- around each frame ---
    // The frame starting at `runTime` lasts `step`; before its input is stamped.
    void FrameStarts(double runTime, float step);
    // Everything observed since the last stamp happened at `runTime`, the end of this frame.
    void StampInput(double runTime);
    // After the frame: `frames` done so far, the game time and the trace's digest now.
    void FrameEnded(long long frames, double runTime, double gameTime, std::uint64_t digest);

    // The whole recording so far, ending with the run length.
    [[nodiscard]] std::string Text() const;
    // Grew past kMaxBytes: the recording stopped at FramesKept().
    [[nodiscard]] bool Full() const noexcept { return full_; }
    [[nodiscard]] long long FramesKept() const noexcept { return frames_; }

private:
    struct Pending {
        hl::FedInput input;
        bool screen = false;  // a screen size (input.position) rather than input
    };
    // Append to the body in place.
    void Number(double value);
    void Point(hl::Vec2 p);
    void Begin(double time, std::string_view action);

    std::string header_;
    std::string body_;
    std::vector<Pending> pending_;
    float lastStep_ = -1.0f;
    double nextCheck_ = 0.0;
    long long frames_ = 0;
    bool full_ = false;
};

}  // namespace app
