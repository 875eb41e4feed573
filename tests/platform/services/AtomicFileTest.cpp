/*
 * Drives AtomicFile against an in-memory FileSystem, so the tests can check both what ends up
 * under each name and the order of the calls that got it there. A test seeds the file map, may
 * choose one operation to fail or a number of names to report taken, runs one AtomicFile
 * operation, then compares the map, the open handles and the call log. The central rule is that
 * new content is synced under a temporary name before it takes a real one, and that a failure
 * before that point leaves the old file as the only one.
 */
#include "platform/services/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace hl {
namespace {

namespace fs = std::filesystem;

// Files in memory, with a record of every call and one operation that fails on purpose. A write
// that fails has written half its bytes first, as on a disk that fills up.
class FakeFileSystem final : public FileSystem {
public:
    // Keyed by full path, so the same file name can exist in two folders. Iteration follows the
    // order of the paths, not of the bare names.
    std::map<fs::path, std::string> files;
    // Handles created and not yet closed. Write and Sync look them up with at(), so using a closed
    // handle throws and fails the test.
    std::map<Handle, fs::path> open;
    std::vector<std::string> calls;
    std::string failing;  // the call that fails: "create", "write", "sync", "close", "rename", "move", "sync folder"
    int takenTargets = 0;  // this many MoveNoReplace targets are reported taken before one is free
    // Targets in the order they were tried, failed attempts included; the length also serves as
    // the attempt count for takenTargets.
    std::vector<fs::path> moveTargets;

    static constexpr const char* kError = "Input/output error";

    // The size limit is ignored, and an absent file is reported through the missing flag, not as
    // an error.
    ReadResult Read(const fs::path& file, std::size_t) override {
        calls.push_back("read");
        ReadResult result;
        const auto it = files.find(file);
        if (it == files.end()) {
            result.missing = true;
        } else {
            result.text = it->second;
        }
        return result;
    }
    // Gives bare names of direct children, since only the immediate parent is compared. It adds
    // nothing to the call log.
    std::vector<std::string> List(const fs::path& folder) override {
        std::vector<std::string> names;
        for (const auto& [path, text] : files) {
            if (path.parent_path() == folder) names.push_back(path.filename().string());
        }
        return names;
    }
    void CreateFolders(const fs::path& folder) override { calls.push_back("create folders " + folder.string()); }
    // The suffix is fixed, so tests can spell out the temporary's name: prefix ".prefs.json.tmp-"
    // gives ".prefs.json.tmp-Ab12Cd". On failure no file is made and handle and path stay as they
    // were.
    std::string CreateUnique(const fs::path& folder, std::string_view prefix, Handle& handle, fs::path& path) override {
        if (std::string error = Call("create"); !error.empty()) return error;
        handle = nextHandle_++;
        path = folder / (std::string(prefix) + "Ab12Cd");
        // Indexing inserts an empty file, so a temporary that is never written to still shows up
        // in Names().
        files[path];
        open[handle] = path;
        return {};
    }
    std::string Write(Handle handle, std::string_view bytes) override {
        std::string& text = files.at(open.at(handle));
        if (std::string error = Call("write"); !error.empty()) {
            // "new content" is 11 bytes, so a failing write leaves the first 5, "new c", in the
            // temporary.
            text.append(bytes.substr(0, bytes.size() / 2));
            return error;
        }
        text.append(bytes);
        return {};
    }
    std::string Sync(Handle handle) override {
        (void)open.at(handle);
        return Call("sync");
    }
    std::string Close(Handle handle) override {
        // The handle is released before the result is known, so a failed close still counts as
        // closed. Closing twice would not throw; it shows as a second "close" in the log.
        open.erase(handle);
        return Call("close");
    }
    std::string Rename(const fs::path& from, const fs::path& to) override {
        if (std::string error = Call("rename"); !error.empty()) return error;
        // An existing target is overwritten, as rename does. A missing source makes at() throw.
        files[to] = files.at(from);
        files.erase(from);
        return {};
    }
    // The attempt is recorded before anything can refuse it. With takenTargets at 3, attempts 1 to
    // 3 find the name taken and the fourth moves the file.
    Move MoveNoReplace(const fs::path& from, const fs::path& to, std::string& error) override {
        moveTargets.push_back(to);
        if (error = Call("move"); !error.empty()) return Move::Failed;
        // A target also counts as taken when the map really holds it, so the move cannot overwrite
        // a file.
        if (static_cast<int>(moveTargets.size()) <= takenTargets || files.count(to) != 0) return Move::TargetExists;
        files[to] = files.at(from);
        files.erase(from);
        return Move::Moved;
    }
    void Remove(const fs::path& file) override {
        calls.push_back("remove " + file.filename().string());
        files.erase(file);
    }
    // The folder goes into the log entry only; setting failing to "sync folder" matches whatever
    // the folder is.
    std::string SyncFolder(const fs::path& folder) override { return Call("sync folder", " " + folder.string()); }

    [[nodiscard]] std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [path, text] : files) names.push_back(path.filename().string());
        return names;
    }

private:
    // Logs first, then decides, so the failing call itself appears in the log. The detail takes no
    // part in the comparison with failing.
    std::string Call(const std::string& name, const std::string& detail = {}) {
        calls.push_back(name + detail);
        return name == failing ? kError : "";
    }

    Handle nextHandle_ = 3;
};

// These paths are plain map keys here; nothing is created on disk.
const fs::path kFolder = "/data/highline";
const fs::path kFile = kFolder / "prefs.json";

TEST(AtomicFileTest, AReplacementIsWrittenSyncedAndRenamedBeforeTheFolderIsSynced) {
    FakeFileSystem files;
    files.files[kFile] = "old";
    AtomicFile file(files);

    EXPECT_EQ(file.Replace(kFile, "new content"), "");
    EXPECT_EQ(files.files.at(kFile), "new content");
    EXPECT_EQ(files.Names(), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(files.open.empty());
    // Syncing before the rename keeps the name from pointing at content that may not be stored
    // yet; the folder sync afterwards makes the rename itself last.
    EXPECT_EQ(files.calls, (std::vector<std::string>{"create folders /data/highline", "create", "write", "sync",
                                                     "close", "rename", "sync folder /data/highline"}));
}

TEST(AtomicFileTest, AFailedReplacementKeepsTheOldFileAndLeavesNoTemporary) {
    struct Case {
        const char* failing;
        std::string error;
        std::vector<std::string> calls;  // after "create folders"
    };
    const std::string io = FakeFileSystem::kError;
    // A failed create leaves nothing to close or remove. In the later rows the temporary is
    // removed after its handle is closed, and the close row expects no second close.
    const std::vector<Case> cases = {
        {"create", "cannot create a file in /data/highline: " + io, {"create"}},
        {"write", io, {"create", "write", "close", "remove .prefs.json.tmp-Ab12Cd"}},
        {"sync", io, {"create", "write", "sync", "close", "remove .prefs.json.tmp-Ab12Cd"}},
        {"close", io, {"create", "write", "sync", "close", "remove .prefs.json.tmp-Ab12Cd"}},
        {"rename", io, {"create", "write", "sync", "close", "rename", "remove .prefs.json.tmp-Ab12Cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        FakeFileSystem files;
        files.files[kFile] = "old";
        files.failing = c.failing;
        AtomicFile file(files);

        EXPECT_EQ(file.Replace(kFile, "new content"), c.error);
        EXPECT_EQ(files.files.at(kFile), "old");
        EXPECT_EQ(files.Names(), std::vector<std::string>{"prefs.json"});
        EXPECT_TRUE(files.open.empty()) << "a handle was left open";
        std::vector<std::string> calls = c.calls;
        calls.insert(calls.begin(), "create folders /data/highline");
        EXPECT_EQ(files.calls, calls);
    }

    // Once the rename is done the new file is in place; only its lasting through a power cut is in doubt.
    FakeFileSystem files;
    files.files[kFile] = "old";
    files.failing = "sync folder";
    // The rename has used up the temporary and the old content is gone, so there is nothing to
    // roll back: the error is returned although the new content is in place.
    EXPECT_EQ(AtomicFile(files).Replace(kFile, "new content"), "syncing /data/highline: " + io);
    EXPECT_EQ(files.files.at(kFile), "new content");
    EXPECT_EQ(files.Names(), std::vector<std::string>{"prefs.json"});
}

TEST(AtomicFileTest, ADamagedFileIsSetAsideUnderTheFirstFreeName) {
    // Eight digits, a dash and six digits, as in 20240101-120000. regex_match needs the whole path
    // to fit, so the first name tried may carry no counter.
    const std::regex stamped(R"(/data/highline/prefs\.json\.broken-\d{8}-\d{6})");
    struct Case {
        const char* name;
        int taken;
        const char* failing;
        std::string suffix;  // of the name it gets; empty: it stays where it is
        std::string error;
    };
    // With 100000 names reported taken, the search has to give up within that many attempts; one
    // more would find a free name and the expected error would not come.
    const std::vector<Case> cases = {
        {"free name", 0, "", "", ""},
        {"names taken", 3, "", "-3", ""},
        {"every name taken", 100000, "", "", "File exists"},
        {"the move fails", 0, "move", "", FakeFileSystem::kError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem files;
        files.files[kFile] = "damaged";
        files.takenTargets = c.taken;
        files.failing = c.failing;
        std::string error;
        const std::optional<fs::path> aside = AtomicFile(files).SetAside(kFile, error);

        // Must stop the test here, because front() on an empty vector is undefined.
        ASSERT_FALSE(files.moveTargets.empty());
        const std::string base = files.moveTargets.front().string();
        EXPECT_TRUE(std::regex_match(base, stamped)) << base;
        // Every attempt counts up from the stamped name.
        for (std::size_t i = 1; i < files.moveTargets.size(); ++i)
            EXPECT_EQ(files.moveTargets[i], base + "-" + std::to_string(i));
        EXPECT_EQ(error, c.error);
        if (c.error.empty()) {
            ASSERT_TRUE(aside.has_value());
            EXPECT_EQ(*aside, base + c.suffix);
            EXPECT_EQ(files.files.at(*aside), "damaged");
            EXPECT_EQ(files.files.count(kFile), 0u);
        } else {
            EXPECT_FALSE(aside.has_value());
            EXPECT_EQ(files.files.at(kFile), "damaged");
        }
    }
}

TEST(AtomicFileTest, AKeptCopyIsWrittenWholeUnderAFreeNameAndTheFileStaysInPlace) {
    struct Case {
        const char* name;
        int taken;
        const char* failing;
        std::string suffix;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"free name", 0, "", "", ""},
        {"names taken", 2, "", "-2", ""},
        {"the write fails", 0, "write", "", FakeFileSystem::kError},
        {"the sync fails", 0, "sync", "", FakeFileSystem::kError},
        {"the move fails", 0, "move", "", FakeFileSystem::kError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem files;
        files.files[kFile] = "damaged";
        files.takenTargets = c.taken;
        files.failing = c.failing;
        std::string error;
        // The content is handed in by the caller; the original stays under its own name
        // throughout.
        const std::optional<fs::path> copy = AtomicFile(files).KeepCopy(kFile, "damaged", error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(files.files.at(kFile), "damaged") << "the file itself is never moved";
        if (c.error.empty()) {
            ASSERT_TRUE(copy.has_value());
            ASSERT_FALSE(files.moveTargets.empty());
            EXPECT_EQ(*copy, files.moveTargets.front().string() + c.suffix);
            EXPECT_EQ(files.files.at(*copy), "damaged");
            // Synced before it got its name, so the name never stands for half a copy.
            const auto sync = std::find(files.calls.begin(), files.calls.end(), "sync");
            const auto move = std::find(files.calls.begin(), files.calls.end(), "move");
            // If the sync were missing, its iterator would be end() and this would fail. A missing
            // move is already caught by the check on moveTargets.
            EXPECT_LT(sync, move);
            // The original and the copy: the temporary was renamed into the copy, not left beside
            // it.
            EXPECT_EQ(files.Names().size(), 2u);
        } else {
            EXPECT_FALSE(copy.has_value());
            EXPECT_EQ(files.Names(), std::vector<std::string>{"prefs.json"}) << "no temporary is left behind";
        }
    }
}

TEST(AtomicFileTest, OnlyTheFilesOwnTemporariesAreRemoved) {
    FakeFileSystem files;
    // Near misses: suffixes of five and seven characters instead of six, another file's temporary,
    // one without the leading dot, an unrelated file and a file set aside earlier.
    const std::vector<std::string> kept = {
        "prefs.json", ".prefs.json.tmp-short", ".prefs.json.tmp-toolong", ".other.json.tmp-Ab12Cd",
        "prefs.json.tmp-Ab12Cd", "notes.txt", "prefs.json.broken-20240101-120000"};
    for (const std::string& name : kept) files.files[kFolder / name] = "x";
    files.files[kFolder / ".prefs.json.tmp-Ab12Cd"] = "half";
    files.files[kFolder / ".prefs.json.tmp-zzzzzz"] = "half";
    files.files["/elsewhere/.prefs.json.tmp-Ab12Cd"] = "not in this folder";

    AtomicFile(files).RemoveTemporaries(kFile);
    std::vector<std::string> expected = kept;
    expected.push_back(".prefs.json.tmp-Ab12Cd");  // the one in /elsewhere
    // Both lists are sorted because Names() follows full paths while the expected names are in the
    // order written.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> names = files.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    // The bare name is still in the list because of the file in /elsewhere, so the full path is
    // checked to show which of the two went.
    EXPECT_EQ(files.files.count(kFolder / ".prefs.json.tmp-Ab12Cd"), 0u);
}

TEST(AtomicFileTest, TemporariesOfTheGamesFilesInAFolderAreRemovedAndNothingElse) {
    FakeFileSystem files;
    const fs::path replays = kFolder / "replays";
    // Each of these misses one part of the pattern: the six-character suffix, the "replay-"
    // prefix, the leading dot, or everything after the prefix.
    const std::vector<std::string> kept = {"replay-20270104-010203.script", ".replay-1.script.tmp-short",
                                           ".notes.txt.tmp-Ab12Cd", "replay-1.script.tmp-Ab12Cd", ".replay-"};
    for (const std::string& name : kept) files.files[replays / name] = "x";
    files.files[replays / ".replay-20270104-010203.script.tmp-Ab12Cd"] = "half";
    files.files[replays / ".replay-20270104-010204.script.tmp-zZ9yY8"] = "half";
    AtomicFile(files).RemoveTemporaries(replays, "replay-");
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> names = files.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace hl
