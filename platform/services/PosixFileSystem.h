#pragma once

#include "platform/services/FileSystem.h"

namespace hl {

// FileSystem on POSIX calls (Linux): handles are file descriptors, opened close-on-exec so that a
// browser the game opens does not inherit them. MoveNoReplace uses renameat2's RENAME_NOREPLACE,
// and where the file system lacks it, checks for the target before renaming.
class PosixFileSystem final : public FileSystem {
public:
    [[nodiscard]] ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes) override;
    [[nodiscard]] std::vector<std::string> List(const std::filesystem::path& folder) override;
    void CreateFolders(const std::filesystem::path& folder) override;
    [[nodiscard]] std::string CreateUnique(const std::filesystem::path& folder, std::string_view prefix, Handle& handle,
                                           std::filesystem::path& path) override;
    [[nodiscard]] std::string Write(Handle handle, std::string_view bytes) override;
    [[nodiscard]] std::string Sync(Handle handle) override;
    [[nodiscard]] std::string Close(Handle handle) override;
    [[nodiscard]] std::string Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    [[nodiscard]] Move MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                                     std::string& error) override;
    void Remove(const std::filesystem::path& file) override;
    [[nodiscard]] std::string SyncFolder(const std::filesystem::path& folder) override;
};

}  // namespace hl
