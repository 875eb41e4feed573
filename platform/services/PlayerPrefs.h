#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/PrefsCodec.h"

namespace hl {

// The preference store: one value per key, a 32-bit integer, a 32-bit float or a string, kept in
// a JSON file between runs. Reads and writes act on memory at once; a changed store is written at
// the end of the frame (FlushIfDirty) and at Close, by replacing the file atomically, so a crash or
// a power cut leaves either the previous or the new file, never a torn one.
//
// A damaged file is kept whole as "<file>.broken-<YYYYmmdd-HHMMSS>" with one log line. When only
// some of its values are bad (of the wrong type or range), the line names them, a copy of the file
// is kept under that name and the file is replaced at once by its well-formed keys, so that a crash
// at any moment leaves the old or the mended store in place; a file that cannot be read at all (not
// JSON, another format version) is moved aside and the defaults serve. Anything but a regular file
// at the name (a folder, a device, a pipe) is left as it is and the store stays in memory. A
// symbolic link is read through, and the first save replaces the link itself, never its target. A
// failed write is logged once; the changes stay in memory and the write is tried again at the next
// change.
//
// Until one of the Open calls, the current store lives in memory. Every call is thread-safe, but
// the view GetStringView returns is only good until that key is written or deleted, or the store
// is closed.
//
// File format (sections may be missing; floats that are not finite are the strings "nan", "inf"
// and "-inf"; PrefsCodec reads and writes it, AtomicFile puts it on disk):
//
//     {"version":1,"ints":{"Coins":12},"floats":{"Sound":1.0},"strings":{"Scenario":"Manual"}}
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // --- opening ---
    // Closes the current store (writing it if changed) and loads `file`; a missing file is an empty
    // store, and the file and its folder are created at the first write.
    static void Open(std::filesystem::path file);
    // The file at DefaultPath(), or an in-memory store (with one log line) when there is no home.
    static void OpenDefault();
    // An empty store that is never written anywhere.
    static void OpenInMemory();
    // Writes the store if changed, then leaves an empty in-memory store current. False when changes
    // were lost because the write failed (logged).
    static bool Close() noexcept;

    // $XDG_DATA_HOME/highline/prefs.json (an absolute XDG_DATA_HOME only), else
    // ~/.local/share/highline/prefs.json; empty when no home folder is known.
    [[nodiscard]] static std::filesystem::path DefaultPath();
    // The file of the current store; empty for an in-memory store.
    [[nodiscard]] static std::filesystem::path File();

    // --- reads: a missing key, or a key holding another type, gives the default ---
    [[nodiscard]] static int GetInt(std::string_view key, int def = 0) noexcept;
    [[nodiscard]] static float GetFloat(std::string_view key, float def = 0.0f) noexcept;
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view def = "");
    // No copy; see the class comment for how long the view is good.
    [[nodiscard]] static std::string_view GetStringView(std::string_view key,
                                                        std::string_view def = "") noexcept;
    [[nodiscard]] static bool HasKey(std::string_view key) noexcept;

    // --- writes: a write that leaves the value as it was (bit for bit, for floats) changes nothing ---
    // A key takes the type of its last write.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    // Strings are kept as given; bytes that are not UTF-8 are written to the file as U+FFFD.
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key) noexcept;
    static void DeleteAll() noexcept;

    // --- the whole store ---
    // A copy of every value.
    [[nodiscard]] static PrefMap Snapshot();
    // Puts `values` in place of every value (a change like any other, written at the next flush).
    static void ReplaceAll(PrefMap values);

    // --- scratch ---
    // From BeginScratch to EndScratch the store is scratch: reads and writes act on memory as ever,
    // but nothing reaches the file, and EndScratch puts back the values (and whether they were
    // saved) of the moment BeginScratch was called. Opening or closing a store ends the scratch
    // first. A demonstration plays in scratch so that it leaves the player's store as it was.
    static void BeginScratch();
    static void EndScratch();
    [[nodiscard]] static bool InScratch() noexcept;

    // --- persistence ---
    // Writes now if there are unsaved changes; true when the file holds what memory holds.
    static bool Save() noexcept;
    // End of every frame: writes when something changed since the last write attempt.
    static void FlushIfDirty() noexcept;
    // Changes not yet in the file: not written yet, or the last write failed.
    [[nodiscard]] static bool HasUnsavedChanges() noexcept;
};

}  // namespace hl
