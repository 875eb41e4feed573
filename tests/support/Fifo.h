#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace hl::test {

// A named pipe for tests of code that must not block on one. If the code under test is still
// stuck in open() after a grace period, the guard opens the other end so that it goes on, and
// records that it had to: a test then fails instead of hanging until its time-out. For code that
// writes (Side::Writer), the guard's end is a reader that drains whatever comes.
class FifoGuard {
public:
    enum class Side { Reader, Writer };  // what the code under test opens the pipe for

    explicit FifoGuard(std::filesystem::path path, std::chrono::seconds grace = std::chrono::seconds(5),
                       Side side = Side::Reader)
        : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        watcher_ = std::thread([this, grace, side] {
            const auto deadline = std::chrono::steady_clock::now() + grace;
            while (!stop_ && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (side == Side::Writer) {
                Drain();
                return;
            }
            // Only a reader blocked in open() lets a non-blocking writer in.
            while (!stop_) {
                struct stat info {};
                if (::stat(path_.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) {  // moved away: nothing waits on it
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    unblocked_ = true;
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoGuard() {
        stop_ = true;
        watcher_.join();
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return path_; }
    // Whether something sat in open() past the grace period.
    [[nodiscard]] bool HadToUnblock() const noexcept { return unblocked_; }

private:
    // Opens the reading end (which lets a writer blocked in open() go on) and reads until the guard
    // goes; a writer that got in is recorded.
    void Drain() {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        char buffer[4096];
        while (!stop_) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0 || (n < 0 && errno == EAGAIN)) unblocked_ = true;
            if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(fd);
    }

    std::filesystem::path path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> unblocked_{false};
    std::thread watcher_;
};

}  // namespace hl::test
