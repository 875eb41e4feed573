#include "platform/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace hl {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

constexpr const char* kNotRegular = "not a regular file";

}  // namespace

std::FILE* OutputFile::Open(const std::filesystem::path& path, Mode mode, std::string& error) {
    error.clear();
    // Non-blocking for the open alone: a pipe with no reader fails at once (ENXIO) instead of
    // waiting, and one with a reader is refused below. Not emptied yet: only a regular file is.
    int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (mode == Mode::Append) flags |= O_APPEND;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        // ENXIO: a pipe with no reader; EISDIR: a folder.
        error = errno == ENXIO || errno == EISDIR ? std::string(kNotRegular) : ErrnoText(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = ErrnoText(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = kNotRegular;
    } else if (mode == Mode::Replace && ::ftruncate(fd, 0) != 0) {
        error = ErrnoText(errno);
    } else if (const int status = ::fcntl(fd, F_GETFL); status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        error = ErrnoText(errno);
    }
    if (!error.empty()) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, mode == Mode::Append ? "a" : "w");
    if (file == nullptr) {
        error = ErrnoText(errno);
        ::close(fd);
    }
    return file;
}

bool OutputFile::NotRegular(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace hl
