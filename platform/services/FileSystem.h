#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

// The few file operations AtomicFile is built from, so that a port to a system without POSIX
// files brings its own implementation (of this interface and of Native()), and tests can stand in
// one that fails on purpose. Operations that can fail return "" on success, else the system's
// text for the error ("No space left on device").
class FileSystem {
public:
    using Handle = std::intptr_t;

    struct ReadResult {
        bool missing = false;  // no such file, nor a folder it could be in
        std::string text;
        std::string error;  // non-empty: the file exists but could not be read
        bool notRegular = false;  // a folder, a named pipe, a device or a socket stands at the name
        std::filesystem::path linkTarget;  // non-empty: the name is a symbolic link, read through to this
    };

    // What MoveNoReplace did.
    enum class Move { Moved, TargetExists, Failed };

    // The implementation for the system the game runs on.
    [[nodiscard]] static FileSystem& Native();

    virtual ~FileSystem() = default;

    // --- reading ---
    // The whole of a regular file of at most `maxBytes` bytes. Anything else (a folder, a named pipe,
    // a device) is refused without waiting on it; a symbolic link is followed, and said so.
    [[nodiscard]] virtual ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes) = 0;
    // Names of the entries of `folder`; empty when it cannot be listed.
    [[nodiscard]] virtual std::vector<std::string> List(const std::filesystem::path& folder) = 0;

    // --- writing a new file ---
    // Creates `folder` and its parents where missing; a failure shows up at the next step.
    virtual void CreateFolders(const std::filesystem::path& folder) = 0;
    // Creates a new empty file in `folder`, named `prefix` and six more characters, and opens it
    // for writing; sets `handle` and `path`.
    [[nodiscard]] virtual std::string CreateUnique(const std::filesystem::path& folder, std::string_view prefix,
                                                   Handle& handle, std::filesystem::path& path) = 0;
    // Writes all of `bytes`.
    [[nodiscard]] virtual std::string Write(Handle handle, std::string_view bytes) = 0;
    // Returns once what was written is on the storage device.
    [[nodiscard]] virtual std::string Sync(Handle handle) = 0;
    // Closes the handle, even when it reports an error.
    [[nodiscard]] virtual std::string Close(Handle handle) = 0;

    // --- names ---
    // Renames `from` to `to` in one step, replacing a file at `to`.
    [[nodiscard]] virtual std::string Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Renames `from` to `to` unless something is at `to` already; `error` tells why it Failed.
    [[nodiscard]] virtual Move MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                                             std::string& error) = 0;
    virtual void Remove(const std::filesystem::path& file) = 0;
    // Returns once the folder's entries (a rename into it) are on the storage device; "" too where
    // the system cannot do this.
    [[nodiscard]] virtual std::string SyncFolder(const std::filesystem::path& folder) = 0;
};

}  // namespace hl
