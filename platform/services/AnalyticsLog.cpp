#include "platform/services/AnalyticsLog.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

#include "platform/core/Debug.h"
#include "platform/core/JsonWriter.h"
#include "platform/core/OutputFile.h"
#include "platform/services/UserPaths.h"

namespace hl {

namespace fs = std::filesystem;

namespace {

std::string NewSessionId() {
    std::uint64_t bits = 0;
    try {
        std::random_device device;
        bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // No entropy source: the clock and the process still tell runs apart.
    }
    bits ^= static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    bits ^= static_cast<std::uint64_t>(::getpid()) << 48;
    // SplitMix64 finaliser, so ids from close clocks still look unrelated.
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    bits ^= bits >> 31;
    constexpr char kHex[] = "0123456789abcdef";
    std::string id(16, '0');
    for (int i = 15; i >= 0; --i, bits >>= 4) id[static_cast<std::size_t>(i)] = kHex[bits & 0xF];
    return id;
}

}  // namespace

AnalyticsLog::~AnalyticsLog() {
    CloseFile();
}

fs::path AnalyticsLog::DefaultPath() {
    const fs::path folder = UserPaths::StateDir();
    return folder.empty() ? fs::path{} : folder / "analytics.jsonl";
}

void AnalyticsLog::SetFile(fs::path file) {
    file_ = std::move(file);
    useDefault_ = false;
    if (running_) OpenFileNow();
}

void AnalyticsLog::UseDefaultFile() {
    file_.clear();
    useDefault_ = true;
    if (running_) OpenFileNow();
}

void AnalyticsLog::Begin() {
    if (running_) return;
    running_ = true;
    reported_ = false;
    session_ = NewSessionId();
    OpenFileNow();
}

void AnalyticsLog::End() {
    CloseFile();
    running_ = false;
}

void AnalyticsLog::CloseFile() noexcept {
    if (stream_ != nullptr) {
        if (std::fclose(stream_) != 0 && !reported_) {
            reported_ = true;
            Debug::LogWarning("analytics: closing " + openPath_.string() +
                              " failed: " + std::strerror(errno));
        }
        stream_ = nullptr;
    }
    openPath_.clear();
}

void AnalyticsLog::OpenFileNow() {
    CloseFile();
    const fs::path path = useDefault_ ? DefaultPath() : file_;
    if (path.empty()) {
        if (useDefault_ && !reported_) {
            reported_ = true;
            Debug::LogWarning("analytics: no home folder is known; events are not saved");
        }
        return;
    }
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // Appended to, close on exec (an opened browser does not inherit it), and never a pipe or a
    // device: a pipe with no reader would hold the start up for ever.
    std::string error;
    stream_ = OutputFile::Open(path, OutputFile::Mode::Append, error);
    if (stream_ == nullptr) {
        if (!reported_) {
            reported_ = true;
            Debug::LogWarning("analytics: cannot open " + path.string() + " (" + error + "); events are not saved");
        }
        return;
    }
    openPath_ = path;
}

void AnalyticsLog::Send(const AnalyticsEvent& event) {
    if (stream_ == nullptr) return;
    // Written as the trace writes its numbers and strings, so times read the same in both
    // (0.1 + 0.2 is written 0.3), and text the game passes that is not UTF-8 is written as U+FFFD.
    // A writer onto a string never runs out of room, so its results need no checks.
    std::string text;
    JsonWriter line(text);
    auto field = [&line](std::string_view key) {
        line.Raw(",");
        line.Key(key);
    };
    line.Raw("{");
    line.Key("t");
    line.Number(event.time);
    field("session");
    line.String(session_);
    if (event.kind == AnalyticsEvent::Kind::Progression) {
        field("kind");
        line.String("progression");
        field("status");
        line.String(ToString(event.status));
        field("names");
        line.Raw("[");
        line.String(event.name1);
        if (!event.name2.empty()) {
            line.Raw(",");
            line.String(event.name2);
        }
        line.Raw("]");
        if (event.score) {
            field("score");
            line.Int(*event.score);
        }
    } else {
        field("kind");
        line.String("design");
        field("id");
        line.String(event.id);
        if (event.value) {
            field("value");
            line.Number(static_cast<double>(*event.value));
        }
    }
    line.Raw("}\n");
    // Flushed at once: a crash loses no event already sent.
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size() || std::fflush(stream_) != 0) {
        if (!reported_) {
            reported_ = true;
            Debug::LogWarning("analytics: writing " + openPath_.string() + " failed (" +
                              std::strerror(errno) + "); later events may be lost");
        }
    }
}

}  // namespace hl
