/*
 * Records how long frames take, as text lines in an optional file and as samples in memory, and
 * sums the samples up as medians and 95th percentiles. Start has to come first, because Record
 * ignores samples until then. Finish closes the file and returns any write error met on the way,
 * while Report works from memory and needs no file.
 */
#include "app/run/FrameTimeLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/core/OutputFile.h"

namespace app {

namespace {

struct Percentiles {
    double median = 0.0, p95 = 0.0;
};

// Sorts the caller's vector in place.
Percentiles Of(std::vector<double>& values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Nearest rank: the smallest value that at least p of the samples do not exceed.
    const auto rank = [n](std::size_t percent) { return std::max<std::size_t>(1, (percent * n + 99) / 100) - 1; };
    // With 30 samples the ranks are 15 and 29, so the values at indexes 14 and 28 are taken.
    return {values[rank(50)], values[rank(95)]};
}

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds * 1000.0);
    return text;
}

}  // namespace

double FrameTimeLog::ProcessCpuSeconds() noexcept {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

FrameTimeLog::~FrameTimeLog() {
    // Finish clears both members, so a file it has closed is not closed again, and stderr is never
    // closed.
    if (ownsFile_ && file_ != nullptr) std::fclose(file_);
}


std::string FrameTimeLog::Start(const std::string& path) {
    samples_.reserve(kCapacity);
    // Set before the file is opened, so samples are kept for Report even with an empty path or a
    // failed open.
    started_ = true;
    if (path.empty()) return {};
    if (path == "-") {
        file_ = stderr;
        return {};
    }
    std::string error;
    file_ = hl::OutputFile::Open(path, hl::OutputFile::Mode::Replace, error);
    if (file_ == nullptr) return "cannot write the frame times to " + path + ": " + error;
    ownsFile_ = true;
    path_ = path;
    writeFailed_ = std::fputs("# frame time_s busy_ms logic_ms draw_ms cpu_ms\n", file_) < 0;
    return {};
}

std::string FrameTimeLog::Finish() {
    if (file_ == nullptr) return {};
    bool failed = writeFailed_ || std::ferror(file_) != 0;
    // Cleared so that an error left by some earlier call is not given as the reason below.
    errno = 0;
    // The close stands to the left of || so that it runs even after an earlier failure; it also
    // writes out buffered lines, so it can be the first call to fail.
    failed = (ownsFile_ ? std::fclose(file_) : std::fflush(file_)) != 0 || failed;
    const int error = errno;
    file_ = nullptr;
    ownsFile_ = false;
    if (!failed) return {};
    return "the frame times could not be written completely to " + (path_.empty() ? std::string("standard error") : path_) +
           (error != 0 ? std::string(": ") + std::strerror(error) : std::string());
}

void FrameTimeLog::Record(const Sample& sample) noexcept {
    if (!started_) return;
    if (file_ != nullptr) {
        if (std::fprintf(file_, "%zu %.4f %.3f %.3f %.3f %.3f\n", frames_, sample.time, sample.busy * 1000.0,
                         sample.logic * 1000.0, sample.draw * 1000.0, sample.cpu * 1000.0) < 0) {
            writeFailed_ = true;
        }
    }
    ++frames_;
    // The capacity reserved by Start is the limit, so push_back does not allocate in this noexcept
    // method. Later frames still reach the file and the frame count, but not the summary.
    if (samples_.size() < samples_.capacity()) samples_.push_back(sample);
}

FrameTimeLog::Figures FrameTimeLog::Summarise() const {
    Figures figures;
    // The first kWarmUpFrames samples are left out, so a run no longer than that has no figures.
    if (samples_.size() <= kWarmUpFrames) return figures;
    const auto counted = samples_.begin() + static_cast<std::ptrdiff_t>(kWarmUpFrames);
    figures.frames = static_cast<std::size_t>(samples_.end() - counted);
    std::vector<double> values(figures.frames);
    // Each call overwrites the whole of values, so the sorting done by the last one does no harm.
    // The fields are ranked separately: the median logic and draw times may come from different
    // frames and need not add up to the median busy time.
    const auto take = [&](double Sample::*field) {
        std::transform(counted, samples_.end(), values.begin(), [field](const Sample& s) { return s.*field; });
        return Of(values);
    };
    const Percentiles busy = take(&Sample::busy);
    const Percentiles logic = take(&Sample::logic);
    const Percentiles draw = take(&Sample::draw);
    const Percentiles cpu = take(&Sample::cpu);
    figures.medianBusy = busy.median, figures.p95Busy = busy.p95;
    figures.medianLogic = logic.median, figures.p95Logic = logic.p95;
    figures.medianDraw = draw.median, figures.p95Draw = draw.p95;
    figures.medianCpu = cpu.median, figures.p95Cpu = cpu.p95;
    return figures;
}

std::string FrameTimeLog::Report() const {
    const Figures f = Summarise();
    if (f.frames == 0) return {};
    return "frame time over " + std::to_string(f.frames) + " frames (median / 95th percentile, ms): whole frame " +
           Milliseconds(f.medianBusy) + " / " + Milliseconds(f.p95Busy) + ", game " + Milliseconds(f.medianLogic) + " / " +
           Milliseconds(f.p95Logic) + ", drawing and swap " + Milliseconds(f.medianDraw) + " / " + Milliseconds(f.p95Draw) +
           ", processor time on all threads " + Milliseconds(f.medianCpu) + " / " + Milliseconds(f.p95Cpu);
}

}  // namespace app
