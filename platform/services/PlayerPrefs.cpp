#include "platform/services/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/services/PrefsCodec.h"
#include "platform/services/UserPaths.h"

namespace hl {

namespace fs = std::filesystem;

namespace detail {

// A preference file is a few kilobytes; anything this large is not ours and is not read into memory.
constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;
constexpr int kMaxBrokenNameCounter = 1000;

struct PrefStore {
    std::mutex mutex;
    PrefMap values;
    fs::path file;  // empty: in memory only
    // dirty: changed since the last write attempt. unsaved: the file does not hold what memory holds.
    // A failed write clears dirty but keeps unsaved, so it is retried at the next change, not every frame.
    bool dirty = false;
    bool unsaved = false;
    bool failureLogged = false;
};

PrefStore& Store() {
    static PrefStore store;
    return store;
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// --- reading ---

struct ReadResult {
    bool missing = false;
    std::string text;
    std::string error;  // non-empty: the file exists but could not be read
};

ReadResult ReadWholeFile(const fs::path& file) {
    ReadResult result;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {  // ENOTDIR: a file stands where a folder would be
            result.missing = true;
        } else {
            result.error = ErrnoText(errno);
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = ErrnoText(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = "not a regular file";
    } else if (info.st_size > kMaxFileBytes) {
        result.error = "larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB";
    } else {
        result.text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        for (;;) {
            if (done == result.text.size()) result.text.resize(done + 4096);  // the file may have grown
            const ssize_t n = ::read(fd, result.text.data() + done, result.text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.error = ErrnoText(errno);
                break;
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
            if (done > static_cast<std::size_t>(kMaxFileBytes)) {
                result.error = "larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB";
                break;
            }
        }
        result.text.resize(done);
    }
    ::close(fd);
    return result;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames `file` to the first free "<file>.broken-<time>[-N]"; the new name, or nullopt and errno.
std::optional<fs::path> MoveAside(const fs::path& file) {
    const std::string base = file.string() + ".broken-" + Timestamp();
    for (int counter = 0; counter <= kMaxBrokenNameCounter; ++counter) {
        fs::path target = counter == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(counter));
        // RENAME_NOREPLACE keeps an earlier broken file from being overwritten.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without RENAME_NOREPLACE: check, then rename.
            std::error_code ec;
            if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) continue;
            if (::rename(file.c_str(), target.c_str()) == 0) return target;
        }
        return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

// A crash between creating the temporary file and renaming it leaves the temporary behind.
void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = "." + file.filename().string() + ".tmp-";
    std::error_code ec;
    fs::directory_iterator it(file.parent_path(), ec);
    std::vector<fs::path> stale;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            stale.push_back(it->path());
        }
    }
    for (const auto& path : stale) fs::remove(path, ec);
}

void Load(PrefStore& store) {
    RemoveStaleTemporaries(store.file);
    ReadResult read = ReadWholeFile(store.file);
    if (read.missing) return;
    std::string reason = read.error;
    if (reason.empty()) reason = PrefsCodec::Decode(read.text, store.values);
    if (reason.empty()) return;

    std::string line = "preferences file " + store.file.string() + " could not be read (" + reason + "); ";
    if (const auto aside = MoveAside(store.file)) {
        line += "moved aside to " + aside->string() + ", starting from defaults";
    } else {
        line += "it could not be moved aside either (" + ErrnoText(errno) + "), starting from defaults";
    }
    Debug::LogWarning(line);
}

// --- writing ---

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Temporary file in the same folder, written whole, synced, renamed over the file, folder synced.
// Returns "" on success, else what went wrong; the old file is untouched on failure.
std::string WriteAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);  // a failure shows up, with a clearer reason, just below

    std::string temporary = (folder / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return "cannot create a file in " + folder.string() + ": " + ErrnoText(errno);

    std::string failure;
    if (!WriteAll(fd, bytes)) {
        failure = ErrnoText(errno);
    } else if (::fsync(fd) != 0) {
        failure = ErrnoText(errno);
    }
    if (::close(fd) != 0 && failure.empty()) failure = ErrnoText(errno);
    if (failure.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) failure = ErrnoText(errno);
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        return failure;
    }

    // Without this the rename itself may be lost in a power cut, bringing back the old file.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        const bool synced = ::fsync(folderFd) == 0 || errno == EINVAL;  // EINVAL: not supported here
        const int error = errno;
        ::close(folderFd);
        if (!synced) return "syncing " + folder.string() + ": " + ErrnoText(error);
    }
    return {};
}

// Caller holds the lock.
bool Write(PrefStore& store, bool atExit) noexcept {
    store.dirty = false;
    if (!store.unsaved) return true;
    if (store.file.empty()) {
        store.unsaved = false;
        return true;
    }
    std::string failure;
    try {
        failure = WriteAtomically(store.file, PrefsCodec::Encode(store.values));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure.empty()) {
        store.unsaved = false;
        if (store.failureLogged) Debug::Log("preferences saved to " + store.file.string() + " again");
        store.failureLogged = false;
        return true;
    }
    if (atExit) {
        Debug::LogWarning("preferences could not be saved to " + store.file.string() + " at exit (" +
                          failure + "); the changes since the last save are lost");
    } else if (!store.failureLogged) {
        Debug::LogWarning("preferences could not be saved to " + store.file.string() + " (" + failure +
                          "); they stay in memory and saving is retried at the next change");
        store.failureLogged = true;
    }
    return false;
}

void MarkChanged(PrefStore& store) noexcept {
    store.dirty = true;
    store.unsaved = true;
}

void CloseLocked(PrefStore& store) noexcept {
    Write(store, true);
    store.values.clear();
    store.file.clear();
    store.dirty = false;
    store.unsaved = false;
    store.failureLogged = false;
}

template <typename T>
const T* Find(const PrefStore& store, std::string_view key) noexcept {
    const auto it = store.values.find(key);
    return it == store.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace detail

// --- opening ---

void PlayerPrefs::Open(fs::path file) {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    detail::CloseLocked(store);
    std::error_code ec;
    // Absolute, so a later change of the working folder does not move the store; through symlinks,
    // so the atomic rename replaces the target and not the link.
    fs::path absolute = fs::absolute(file, ec);
    if (!ec) file = std::move(absolute);
    fs::path resolved = fs::weakly_canonical(file, ec);
    if (!ec) file = std::move(resolved);
    store.file = std::move(file);
    try {
        detail::Load(store);
    } catch (const std::exception& e) {
        store.values.clear();
        Debug::LogWarning("preferences file " + store.file.string() + " could not be read (" + e.what() +
                          "), starting from defaults");
    }
}

void PlayerPrefs::OpenDefault() {
    const fs::path file = DefaultPath();
    if (file.empty()) {
        OpenInMemory();
        Debug::LogWarning("no home folder is known: preferences are kept in memory and not saved");
        return;
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    Open(file);
}

void PlayerPrefs::OpenInMemory() {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    detail::CloseLocked(store);
}

void PlayerPrefs::Close() noexcept {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    detail::CloseLocked(store);
}

fs::path PlayerPrefs::DefaultPath() {
    const fs::path folder = UserPaths::DataDir();
    return folder.empty() ? fs::path{} : folder / "prefs.json";
}

fs::path PlayerPrefs::File() {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    return store.file;
}

// --- reads ---

int PlayerPrefs::GetInt(std::string_view key, int def) noexcept {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    const auto* value = detail::Find<std::int32_t>(store, key);
    return value != nullptr ? *value : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) noexcept {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    const auto* value = detail::Find<float>(store, key);
    return value != nullptr ? *value : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    const auto* value = detail::Find<std::string>(store, key);
    return value != nullptr ? *value : std::string(def);
}

std::string_view PlayerPrefs::GetStringView(std::string_view key, std::string_view def) noexcept {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    const auto* value = detail::Find<std::string>(store, key);
    return value != nullptr ? std::string_view(*value) : def;
}

bool PlayerPrefs::HasKey(std::string_view key) noexcept {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    return store.values.find(key) != store.values.end();
}

// --- writes ---

void PlayerPrefs::SetInt(std::string_view key, int value) {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    if (it == store.values.end()) {
        store.values.emplace(std::string(key), std::int32_t{value});
    } else if (const auto* old = std::get_if<std::int32_t>(&it->second); old != nullptr && *old == value) {
        return;
    } else {
        it->second = std::int32_t{value};
    }
    detail::MarkChanged(store);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    if (it == store.values.end()) {
        store.values.emplace(std::string(key), value);
    } else if (const auto* old = std::get_if<float>(&it->second);
               old != nullptr && std::memcmp(old, &value, sizeof value) == 0) {
        // Bitwise: 0 and -0 differ, and the same NaN is no change.
        return;
    } else {
        it->second = value;
    }
    detail::MarkChanged(store);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    if (it == store.values.end()) {
        store.values.emplace(std::string(key), std::string(value));
    } else if (auto* old = std::get_if<std::string>(&it->second)) {
        if (*old == value) return;
        old->assign(value);  // reuses the string's buffer
    } else {
        it->second = std::string(value);
    }
    detail::MarkChanged(store);
}

void PlayerPrefs::DeleteKey(std::string_view key) noexcept {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    if (it == store.values.end()) return;
    store.values.erase(it);
    detail::MarkChanged(store);
}

void PlayerPrefs::DeleteAll() noexcept {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    if (store.values.empty()) return;
    store.values.clear();
    detail::MarkChanged(store);
}

// --- persistence ---

bool PlayerPrefs::Save() noexcept {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    return detail::Write(store, false);
}

void PlayerPrefs::FlushIfDirty() noexcept {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    if (store.dirty) detail::Write(store, false);
}

bool PlayerPrefs::HasUnsavedChanges() noexcept {
    auto& store = detail::Store();
    std::lock_guard lock(store.mutex);
    return store.unsaved;
}

}  // namespace hl
