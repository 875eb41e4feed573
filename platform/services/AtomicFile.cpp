/*
 * Replaces files whole by writing a temporary beside the target, syncing it and renaming it over
 * the old file, and moves or copies damaged files to time-stamped names. Disk access goes through
 * files_, and failures come back as text, where empty means success. A crash can leave temporaries
 * behind; the RemoveTemporaries overloads recognise them by the name that TemporaryPrefix builds,
 * so the naming and the matching must change together.
 */
#include "platform/services/AtomicFile.h"

#include <ctime>
#include <system_error>

namespace hl {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryTag = ".tmp-";
constexpr std::size_t kUniqueChars = 6;  // what FileSystem::CreateUnique adds to the prefix

std::string TemporaryPrefix(const fs::path& file) { return "." + file.filename().string() + std::string(kTemporaryTag); }

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The text is 15 characters in local time, which fits the buffer with its terminator. Two
    // calls within one second give the same text, hence the counter in MoveToSetAsideName.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

FileSystem::ReadResult AtomicFile::Read(const fs::path& file, std::size_t maxBytes) const {
    return files_.Read(file, maxBytes);
}

// The temporary lies in the target's own folder, so the later rename stays within one folder. On
// success the caller owns it and must rename or remove it.
std::string AtomicFile::WriteTemporary(const fs::path& file, std::string_view bytes, fs::path& temporary) {
    const fs::path folder = file.parent_path();
    FileSystem::Handle handle{};
    if (std::string error = files_.CreateUnique(folder, TemporaryPrefix(file), handle, temporary); !error.empty())
        return "cannot create a file in " + folder.string() + ": " + error;

    std::string failure = files_.Write(handle, bytes);
    if (failure.empty()) failure = files_.Sync(handle);
    // Close runs whatever happened before, so the handle is not leaked, but its error counts only
    // if writing and syncing succeeded: the first failure is the one reported.
    if (std::string closed = files_.Close(handle); failure.empty()) failure = std::move(closed);
    if (!failure.empty()) files_.Remove(temporary);
    return failure;
}

// An error does not always mean the old file still stands: when only the folder sync fails, the
// new contents are already in place.
std::string AtomicFile::Replace(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.parent_path();
    files_.CreateFolders(folder);

    fs::path temporary;
    if (std::string failure = WriteTemporary(file, bytes, temporary); !failure.empty()) return failure;
    if (std::string failure = files_.Rename(temporary, file); !failure.empty()) {
        files_.Remove(temporary);
        return failure;
    }

    // Without this the rename itself may be lost in a power cut, bringing back the old file.
    if (std::string error = files_.SyncFolder(folder); !error.empty()) return "syncing " + folder.string() + ": " + error;
    return {};
}

std::optional<fs::path> AtomicFile::MoveToSetAsideName(const fs::path& from, const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".broken-" + Timestamp();
    // The first try has no suffix, then come -1, -2 and so on up to and including
    // kMaxSetAsideCounter. Only a taken name leads to another try; any other failure ends the
    // search.
    for (int counter = 0; counter <= kMaxSetAsideCounter; ++counter) {
        fs::path target = counter == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(counter));
        switch (files_.MoveNoReplace(from, target, error)) {
            case FileSystem::Move::Moved: return target;
            case FileSystem::Move::TargetExists: continue;
            case FileSystem::Move::Failed: return std::nullopt;
        }
    }
    error = std::make_error_code(std::errc::file_exists).message();
    return std::nullopt;
}

std::optional<fs::path> AtomicFile::SetAside(const fs::path& file, std::string& error) {
    return MoveToSetAsideName(file, file, error);
}

std::optional<fs::path> AtomicFile::KeepCopy(const fs::path& file, std::string_view bytes, std::string& error) {
    // The copy is made whole under a temporary name first, so a crash never leaves half a copy
    // under the set-aside name (the next open clears the temporary).
    fs::path temporary;
    if (error = WriteTemporary(file, bytes, temporary); !error.empty()) return std::nullopt;
    std::optional<fs::path> kept = MoveToSetAsideName(temporary, file, error);
    if (!kept) files_.Remove(temporary);
    return kept;
}

// Proves that a file can be created in the folder by making an empty one and removing it. The
// target is not touched, and a missing folder is not created.
std::string AtomicFile::CheckWritable(const fs::path& file) {
    const fs::path folder = file.parent_path();
    FileSystem::Handle handle{};
    fs::path temporary;
    if (std::string error = files_.CreateUnique(folder, TemporaryPrefix(file), handle, temporary); !error.empty())
        return "cannot create a file in " + folder.string() + ": " + error;
    (void)files_.Close(handle);
    files_.Remove(temporary);
    return {};
}

void AtomicFile::RemoveTemporaries(const fs::path& folder, std::string_view namePrefix) {
    const std::string start = "." + std::string(namePrefix);
    for (const std::string& name : files_.List(folder)) {
        // For .save.json.tmp-ab12cd, 21 characters long, the tag starts at 21 - 5 - 6 = 10. The 0
        // for short names avoids unsigned wrap-around, and the length test below then rejects
        // them.
        const std::size_t tag = name.size() >= kTemporaryTag.size() + kUniqueChars ? name.size() - kTemporaryTag.size() - kUniqueChars : 0;
        // Strictly longer, so at least one character must stand between namePrefix and the tag:
        // "save" matches the name above, the full "save.json" does not.
        if (name.size() > start.size() + kTemporaryTag.size() + kUniqueChars && name.compare(0, start.size(), start) == 0 &&
            name.compare(tag, kTemporaryTag.size(), kTemporaryTag) == 0) {
            files_.Remove(folder / name);
        }
    }
}

void AtomicFile::RemoveTemporaries(const fs::path& file) {
    const fs::path folder = file.parent_path();
    const std::string prefix = TemporaryPrefix(file);
    for (const std::string& name : files_.List(folder)) {
        // The exact length keeps the sweep to this one file's temporaries: for save.json the
        // prefix has 15 characters, so only names of 21 match.
        if (name.size() == prefix.size() + kUniqueChars && name.compare(0, prefix.size(), prefix) == 0)
            files_.Remove(folder / name);
    }
}

}  // namespace hl
