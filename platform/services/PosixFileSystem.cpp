/*
 * Carries out file operations with POSIX calls and std::filesystem, turning failures into the
 * system's error text and success into an empty string. Writing a new file goes through
 * CreateUnique, Write, Sync and Close on one handle, then a rename, then SyncFolder on the folder.
 * The object holds no state between calls: the handle is the bare descriptor, so the caller must
 * close it.
 */
#include "platform/services/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace hl {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kReadStep = 4096;

// Takes the number as an argument, so errno is read before anything here can change it.
std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// 16777216 gives "larger than 16 MiB", while 1000, no whole number of MiB, gives "larger than 1000
// bytes".
std::string TooLarge(std::size_t maxBytes) {
    if (maxBytes % kMiB == 0) return "larger than " + std::to_string(maxBytes / kMiB) + " MiB";
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

int Descriptor(FileSystem::Handle handle) noexcept { return static_cast<int>(handle); }

}  // namespace

// Built at the first call and kept until the program ends, so references to it may be held.
FileSystem& FileSystem::Native() {
    static PosixFileSystem files;
    return files;
}

FileSystem::ReadResult PosixFileSystem::Read(const fs::path& file, std::size_t maxBytes) {
    ReadResult result;
    std::error_code linkError;
    // Has to ask about the name itself, since the open below follows links and fstat then
    // describes only the target.
    if (fs::is_symlink(fs::symlink_status(file, linkError))) result.linkTarget = fs::read_symlink(file, linkError);
    // Non-blocking, so that a named pipe (or a link to one) cannot hold the game up waiting for a
    // writer; once fstat has shown a regular file, the flag means nothing.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {  // ENOTDIR: a file stands where a folder would be
            result.missing = true;
        } else {
            result.error = ErrnoText(errno);
        }
        return result;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the name
    // is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        result.error = ErrnoText(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = "not a regular file";
        result.notRegular = true;
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        result.error = TooLarge(maxBytes);
    } else {
        result.text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        for (;;) {
            // A 10-byte file fills its buffer in one read, grows it to 4106, and the next read
            // returns 0, which proves the end.
            if (done == result.text.size()) result.text.resize(done + kReadStep);  // the file may have grown
            const ssize_t n = ::read(fd, result.text.data() + done, result.text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.error = ErrnoText(errno);
                break;
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
            // The size check above saw only the size at opening; this one stops a file that grows
            // past the limit during reading. Exactly maxBytes is still accepted.
            if (done > maxBytes) {
                result.error = TooLarge(maxBytes);
                break;
            }
        }
        // Cuts off the unread tail of the buffer, also when the file shrank. After an error the
        // text may hold a partial read, so callers must check the error first.
        result.text.resize(done);
    }
    ::close(fd);
    return result;
}

std::vector<std::string> PosixFileSystem::List(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder that cannot be opened skips the loop; an error midway ends it with the names
    // gathered so far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) names.push_back(it->path().filename().string());
    return names;
}

void PosixFileSystem::CreateFolders(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
}

std::string PosixFileSystem::CreateUnique(const fs::path& folder, std::string_view prefix, Handle& handle,
                                          fs::path& path) {
    std::string name = (folder / (std::string(prefix) + "XXXXXX")).string();
    // mkostemp writes the chosen characters over the six X's in the string's own buffer, so the
    // name must end in them. It creates and opens in one step, never reusing an existing file.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return ErrnoText(errno);
    handle = fd;
    path = std::move(name);
    return {};
}

std::string PosixFileSystem::Write(Handle handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(Descriptor(handle), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrnoText(errno);
        // Treated as an error because no progress on a non-empty rest would loop forever.
        if (n == 0) return ErrnoText(EIO);
        // A write may take only part: with 4 of 10 bytes written, the next round sends the other
        // 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::string PosixFileSystem::Sync(Handle handle) {
    return ::fsync(Descriptor(handle)) == 0 ? std::string() : ErrnoText(errno);
}

std::string PosixFileSystem::Close(Handle handle) {
    // Not repeated on EINTR: Linux has already freed the descriptor, and a second close could hit
    // one just opened by another thread.
    return ::close(Descriptor(handle)) == 0 ? std::string() : ErrnoText(errno);
}

std::string PosixFileSystem::Rename(const fs::path& from, const fs::path& to) {
    // Both names must be on one file system, or rename fails with EXDEV.
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::string() : ErrnoText(errno);
}

FileSystem::Move PosixFileSystem::MoveNoReplace(const fs::path& from, const fs::path& to, std::string& error) {
#if defined(RENAME_NOREPLACE)
    // The kernel checks and renames in one step, so nothing can appear at the target in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Move::Moved;
    if (errno == EEXIST) return Move::TargetExists;
#else
    // A C library without renameat2 (the browser's in-memory files): only the check and rename.
    errno = ENOSYS;
#endif
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without RENAME_NOREPLACE: check, then rename.
        std::error_code ec;
        // symlink_status sees a dangling link as taken. A status that cannot be determined also
        // counts as taken, so the rename runs only when the name is known to be free.
        if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) return Move::TargetExists;
        if (::rename(from.c_str(), to.c_str()) == 0) return Move::Moved;
    }
    error = ErrnoText(errno);
    return Move::Failed;
}

void PosixFileSystem::Remove(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

std::string PosixFileSystem::SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};  // a folder that cannot be opened for this cannot be synced either
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: not supported here
    // Kept before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return synced ? std::string() : ErrnoText(error);
}

}  // namespace hl
