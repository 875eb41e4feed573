#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/FileSystem.h"

namespace hl {

// A file that is replaced whole or not at all, so that a crash or a power cut leaves either the
// old or the new content, never a torn file. Built on FileSystem, so it stays the same on every
// system; only the FileSystem underneath is the port's own.
//
// A replacement goes through a temporary beside the file, ".<name>.tmp-XXXXXX": written whole,
// synced, closed, renamed over the file, and then the folder is synced so the rename itself
// survives a power cut. A damaged file is set aside as "<file>.broken-<YYYYmmdd-HHMMSS>", with
// "-1", "-2"... when that name is taken, so that an earlier one is never overwritten.
class AtomicFile {
public:
    static constexpr int kMaxSetAsideCounter = 1000;

    explicit AtomicFile(FileSystem& files = FileSystem::Native()) noexcept : files_(files) {}

    // The whole file, if it is a regular file of at most `maxBytes` bytes.
    [[nodiscard]] FileSystem::ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes) const;
    // Puts `bytes` in place of the file, creating its folder where missing. "" on success, else what
    // went wrong. A failure before the rename leaves the old file as it was and no temporary behind.
    [[nodiscard]] std::string Replace(const std::filesystem::path& file, std::string_view bytes);
    // Renames the file to the first free set-aside name; that name, or nullopt with `error` set.
    [[nodiscard]] std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, std::string& error);
    // Writes `bytes` (the file's content as read) whole and synced to the first free set-aside name,
    // leaving the file where it is, so that it can then be replaced in one step; that name, or
    // nullopt with `error` set (nothing is left behind then).
    [[nodiscard]] std::optional<std::filesystem::path> KeepCopy(const std::filesystem::path& file, std::string_view bytes,
                                                                std::string& error);
    // Whether a replacement of `file` could be written now: a temporary is made beside it and
    // removed again. "" when it can, else why not.
    [[nodiscard]] std::string CheckWritable(const std::filesystem::path& file);
    // Removes the temporaries of `file` that a crash between creating and renaming left behind.
    void RemoveTemporaries(const std::filesystem::path& file);
    // The same for every file of `folder` whose name starts with `namePrefix` (the game's own
    // files there, made under changing names, such as "replay-").
    void RemoveTemporaries(const std::filesystem::path& folder, std::string_view namePrefix);

private:
    // Writes `bytes` whole and synced to a new temporary beside `file`; "" or what went wrong (the
    // temporary is removed then).
    [[nodiscard]] std::string WriteTemporary(const std::filesystem::path& file, std::string_view bytes,
                                             std::filesystem::path& temporary);
    [[nodiscard]] std::optional<std::filesystem::path> MoveToSetAsideName(const std::filesystem::path& from,
                                                                          const std::filesystem::path& file,
                                                                          std::string& error);

    FileSystem& files_;
};

}  // namespace hl
