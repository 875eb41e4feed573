/*
 * Runs file operations against real files in a temporary folder that each test creates for itself.
 * The read test goes through a table of paths and size limits and checks the missing flag, error
 * and text together. The replacement test carries one handle and one temporary path from creation
 * through writing, syncing and closing to the rename over the old file. The move test works in
 * steps that build on each other, since a later step needs the source already gone.
 */
#include "platform/services/PosixFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Files.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed when the statement ends, and a test can
// read the file straight afterwards.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PosixFileSystemTest, ReadTellsAMissingFileFromOneThatCannotBeRead) {
    const test::TempDir temp;
    const fs::path dir{temp.Path()};
    constexpr std::size_t kMiB = 1024 * 1024;
    WriteFile(dir / "plain", "not a folder");
    WriteFile(dir / "ten", "0123456789");
    WriteFile(dir / "empty", "");
    WriteFile(dir / "big", std::string(kMiB + 1, 'x'));
    fs::create_directories(dir / "folder");
    struct Case {
        const char* name;
        fs::path file;
        std::size_t maxBytes;
        bool missing;
        std::string text;
        std::string error;
    };
    // A path that runs through a regular file counts as missing, not as an error. The limit is
    // inclusive: ten bytes pass with a limit of 10 and fail with 9, and an empty file passes with
    // 0.
    const Case cases[] = {
        {"missing", dir / "missing", 100, true, "", ""},
        {"below a file", dir / "plain" / "prefs.json", 100, true, "", ""},
        {"a folder", dir / "folder", 100, false, "", "not a regular file"},
        {"at the limit", dir / "ten", 10, false, "0123456789", ""},
        {"over the limit", dir / "ten", 9, false, "", "larger than 9 bytes"},
        {"over a limit in MiB", dir / "big", kMiB, false, "", "larger than 1 MiB"},
        {"an empty file", dir / "empty", 0, false, "", ""},
    };
    PosixFileSystem files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileSystem::ReadResult read = files.Read(c.file, c.maxBytes);
        EXPECT_EQ(read.missing, c.missing);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.text, c.text);
    }
}

TEST(PosixFileSystemTest, AUniqueFileIsWrittenAndRenamedOverTheOld) {
    const test::TempDir temp;
    const fs::path dir{temp.Path()};
    WriteFile(dir / "prefs.json", "old");
    PosixFileSystem files;
    FileSystem::Handle handle = -1;
    fs::path temporary;
    ASSERT_EQ(files.CreateUnique(dir, ".prefs.json.tmp-", handle, temporary), "");
    EXPECT_EQ(temporary.parent_path(), dir);
    EXPECT_EQ(temporary.filename().string().size(), std::string(".prefs.json.tmp-").size() + 6);
    // The first file is still there, so the same prefix has to yield a different name.
    FileSystem::Handle second = -1;
    fs::path other;
    ASSERT_EQ(files.CreateUnique(dir, ".prefs.json.tmp-", second, other), "");
    EXPECT_NE(other, temporary);
    EXPECT_EQ(files.Close(second), "");

    // Data is written, synced and closed before the rename, so the final name never points to
    // half-written content; syncing the folder afterwards is what makes the rename itself durable.
    EXPECT_EQ(files.Write(handle, "new"), "");
    EXPECT_EQ(files.Sync(handle), "");
    EXPECT_EQ(files.Close(handle), "");
    EXPECT_EQ(files.Rename(temporary, dir / "prefs.json"), "");
    EXPECT_EQ(files.SyncFolder(dir), "");
    EXPECT_EQ(ReadFile(dir / "prefs.json"), "new");
    EXPECT_FALSE(fs::exists(temporary));

    EXPECT_NE(files.CreateUnique(dir / "missing-folder", "x", handle, temporary), "");
    EXPECT_EQ(files.SyncFolder(dir / "missing"), "") << "a folder that cannot be opened is not reported";
}

TEST(PosixFileSystemTest, MoveNoReplaceNeverOverwrites) {
    const test::TempDir temp;
    const fs::path dir{temp.Path()};
    WriteFile(dir / "damaged", "damaged");
    WriteFile(dir / "earlier", "earlier");
    PosixFileSystem files;
    std::string error;

    EXPECT_EQ(files.MoveNoReplace(dir / "damaged", dir / "earlier", error), FileSystem::Move::TargetExists);
    EXPECT_EQ(ReadFile(dir / "earlier"), "earlier");
    EXPECT_EQ(ReadFile(dir / "damaged"), "damaged");

    EXPECT_EQ(files.MoveNoReplace(dir / "damaged", dir / "aside", error), FileSystem::Move::Moved);
    EXPECT_EQ(ReadFile(dir / "aside"), "damaged");
    EXPECT_FALSE(fs::exists(dir / "damaged"));

    // The previous move took "damaged" away, so this one fails for want of a source and fills in
    // the error text.
    EXPECT_EQ(files.MoveNoReplace(dir / "damaged", dir / "again", error), FileSystem::Move::Failed);
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace hl
