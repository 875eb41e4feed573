#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace app {

// Real frame times of a window run: the whole busy frame (events, game, drawing and swap, not the
// limiter's sleep), the game's part of it and the drawing with the swap. The first frames load
// scenes and compile shaders and are left out of the figures. Samples are kept in storage reserved
// up front, so recording never allocates; frames past the capacity still reach the file.
class FrameTimeLog {
public:
    static constexpr std::size_t kWarmUpFrames = 30;
    static constexpr std::size_t kCapacity = 1u << 16;

    struct Sample {
        double time = 0.0;   // the run's time at the frame, seconds (unscaled game time)
        double busy = 0.0;   // seconds
        double logic = 0.0;  // seconds
        double draw = 0.0;   // seconds
        double cpu = 0.0;    // seconds of processor time on all the process's threads (the renderer's too)
    };
    struct Figures {
        std::size_t frames = 0;  // counted frames (after the warm-up)
        double medianBusy = 0.0, p95Busy = 0.0;
        double medianLogic = 0.0, p95Logic = 0.0;
        double medianDraw = 0.0, p95Draw = 0.0;
        double medianCpu = 0.0, p95Cpu = 0.0;
    };

    FrameTimeLog() = default;
    ~FrameTimeLog();
    FrameTimeLog(const FrameTimeLog&) = delete;
    FrameTimeLog& operator=(const FrameTimeLog&) = delete;

    // Processor time of the whole process so far, in seconds: frames on a busy machine wait for a
    // core, and this shows what they cost apart from the wait.
    [[nodiscard]] static double ProcessCpuSeconds() noexcept;

    // Keeps samples in memory; with a non-empty `path` ("-" is standard error) also writes one line
    // a frame: frame number, the run's time in seconds and the four times in milliseconds. Empty on success.
    [[nodiscard]] std::string Start(const std::string& path);
    void Record(const Sample& sample) noexcept;
    // Closes the file; "" when every line reached it, else a message naming the file.
    [[nodiscard]] std::string Finish();
    [[nodiscard]] bool Started() const noexcept { return started_; }

    // Median and 95th percentile (nearest rank) of each time over the counted frames.
    [[nodiscard]] Figures Summarise() const;
    // One line for the log, in milliseconds; empty when too few frames were counted.
    [[nodiscard]] std::string Report() const;

private:
    std::vector<Sample> samples_;
    std::FILE* file_ = nullptr;
    std::string path_;
    bool ownsFile_ = false;
    bool writeFailed_ = false;
    bool started_ = false;
    std::size_t frames_ = 0;
};

}  // namespace app
