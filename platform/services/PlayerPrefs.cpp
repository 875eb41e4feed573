#include "platform/services/PlayerPrefs.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PrefsCodec.h"
#include "platform/services/UserPaths.h"

namespace hl {

namespace fs = std::filesystem;

namespace {

// A preference file is a few kilobytes; anything this large is not ours and is not read into memory.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

struct PrefStore {
    std::mutex mutex;
    PrefMap values;
    fs::path file;  // empty: in memory only
    AtomicFile disk;
    // dirty: changed since the last write attempt. unsaved: the file does not hold what memory holds.
    // A failed write clears dirty but keeps unsaved, so it is retried at the next change, not every frame.
    bool dirty = false;
    bool unsaved = false;
    bool failureLogged = false;
    // Scratch: what to put back, and whether it was saved.
    bool scratch = false;
    PrefMap scratchValues;
    bool scratchDirty = false;
    bool scratchUnsaved = false;
};

PrefStore& Store() {
    static PrefStore store;
    return store;
}

// At most this many dropped entries are named in the log line; the rest are counted.
constexpr std::size_t kMaxDroppedNamed = 8;

std::string DroppedList(const std::vector<std::string>& dropped) {
    std::string list;
    for (std::size_t i = 0; i < dropped.size() && i < kMaxDroppedNamed; ++i) {
        if (i > 0) list += ", ";
        list += dropped[i];
    }
    if (dropped.size() > kMaxDroppedNamed) list += " and " + std::to_string(dropped.size() - kMaxDroppedNamed) + " more";
    return list;
}

// Sets the file aside, with what happened for the log line in `said`.
void SetAside(PrefStore& store, std::string& said) {
    std::string error;
    if (const auto aside = store.disk.SetAside(store.file, error)) {
        said = "moved aside to " + aside->string();
        return;
    }
    said = "it could not be moved aside either (" + error + ")";
}

void MarkChanged(PrefStore& store) noexcept {
    store.dirty = true;
    store.unsaved = true;
}

std::string KeyCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " well-formed key" : " well-formed keys");
}

void Load(PrefStore& store) {
    store.disk.RemoveTemporaries(store.file);
    FileSystem::ReadResult read = store.disk.Read(store.file, kMaxFileBytes);
    if (read.missing) return;
    const std::string prefix = "preferences file " + store.file.string();
    if (read.notRegular) {
        // A folder, a device or a pipe is not ours to move or to write over: it stays as it is.
        Debug::LogWarning(prefix + " is not a regular file; it is left as it is, and preferences are kept in memory "
                                   "and not saved");
        store.file.clear();
        return;
    }
    if (!read.linkTarget.empty()) {
        Debug::LogWarning("preferences file " + store.file.string() + " is a symbolic link to " +
                          Debug::Quote(read.linkTarget.string()) +
                          ", which is read but never written: saving replaces the link with a file of its own");
    }
    PrefsCodec::DecodeResult decoded;
    decoded.error = read.error;
    if (decoded.error.empty()) decoded = PrefsCodec::Decode(read.text, store.values);
    if (decoded.Whole()) return;

    if (!decoded.error.empty()) {
        std::string aside;
        SetAside(store, aside);
        Debug::LogWarning(prefix + " could not be read (" + decoded.error + "); " + aside + ", starting from defaults");
        return;
    }
    // A copy of the original is kept whole beside the store, and then the store is replaced by the
    // well-formed keys in one step, so that at every moment one of the two stands at its name: a
    // crash in between leaves the old file to be mended again at the next start, never none. A file
    // that could not be copied is not written over, so its bad values are not lost either.
    std::string error;
    const std::optional<fs::path> copy = store.disk.KeepCopy(store.file, read.text, error);
    std::string said = copy ? "a copy was kept as " + copy->string() : "it could not be copied aside (" + error + ")";
    if (copy) {
        std::string failure;
        try {
            failure = store.disk.Replace(store.file, PrefsCodec::Encode(store.values));
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            // Retried at the next change, as any failed save.
            store.unsaved = true;
            store.failureLogged = true;
            said += "; the mended store could not be written (" + failure + ") and is kept in memory";
        }
    }
    Debug::LogWarning(prefix + " held bad values, left out: " + DroppedList(decoded.dropped) + "; " + said + ", kept " +
                      KeyCount(store.values.size()));
}

// Caller holds the lock.
void EndScratchLocked(PrefStore& store) noexcept {
    if (!store.scratch) return;
    store.scratch = false;
    store.values.swap(store.scratchValues);
    store.scratchValues.clear();
    store.dirty = store.scratchDirty;
    store.unsaved = store.scratchUnsaved;
}

// Caller holds the lock.
bool Write(PrefStore& store, bool atExit) noexcept {
    if (store.scratch) return !store.unsaved;  // scratch values never reach the file
    store.dirty = false;
    if (!store.unsaved) return true;
    if (store.file.empty()) {
        store.unsaved = false;
        return true;
    }
    std::string failure;
    try {
        failure = store.disk.Replace(store.file, PrefsCodec::Encode(store.values));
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

bool CloseLocked(PrefStore& store) noexcept {
    EndScratchLocked(store);
    const bool saved = Write(store, true);
    store.values.clear();
    store.file.clear();
    store.dirty = false;
    store.unsaved = false;
    store.failureLogged = false;
    return saved;
}

template <typename T>
const T* Find(const PrefStore& store, std::string_view key) noexcept {
    const auto it = store.values.find(key);
    return it == store.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

// --- opening ---

void PlayerPrefs::Open(fs::path file) {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    CloseLocked(store);
    std::error_code ec;
    // Absolute, so a later change of the working folder does not move the store. A symbolic link is
    // not resolved: the store is the name in its folder, and a save replaces the link itself, never
    // a file that it points to somewhere else.
    fs::path absolute = fs::absolute(file, ec);
    if (!ec) file = std::move(absolute);
    store.file = std::move(file);
    try {
        Load(store);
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
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    CloseLocked(store);
}

bool PlayerPrefs::Close() noexcept {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    return CloseLocked(store);
}

fs::path PlayerPrefs::DefaultPath() {
    const fs::path folder = UserPaths::DataDir();
    return folder.empty() ? fs::path{} : folder / "prefs.json";
}

fs::path PlayerPrefs::File() {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    return store.file;
}

// --- reads ---

int PlayerPrefs::GetInt(std::string_view key, int def) noexcept {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    const auto* value = Find<std::int32_t>(store, key);
    return value != nullptr ? *value : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) noexcept {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    const auto* value = Find<float>(store, key);
    return value != nullptr ? *value : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    const auto* value = Find<std::string>(store, key);
    return value != nullptr ? *value : std::string(def);
}

std::string_view PlayerPrefs::GetStringView(std::string_view key, std::string_view def) noexcept {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    const auto* value = Find<std::string>(store, key);
    return value != nullptr ? std::string_view(*value) : def;
}

bool PlayerPrefs::HasKey(std::string_view key) noexcept {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    return store.values.find(key) != store.values.end();
}

// --- writes ---

void PlayerPrefs::SetInt(std::string_view key, int value) {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    if (it == store.values.end()) {
        store.values.emplace(std::string(key), std::int32_t{value});
    } else if (const auto* old = std::get_if<std::int32_t>(&it->second); old != nullptr && *old == value) {
        return;
    } else {
        it->second = std::int32_t{value};
    }
    MarkChanged(store);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    auto& store = Store();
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
    MarkChanged(store);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    auto& store = Store();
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
    MarkChanged(store);
}

void PlayerPrefs::DeleteKey(std::string_view key) noexcept {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    if (it == store.values.end()) return;
    store.values.erase(it);
    MarkChanged(store);
}

void PlayerPrefs::DeleteAll() noexcept {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    if (store.values.empty()) return;
    store.values.clear();
    MarkChanged(store);
}

// --- the whole store ---

PrefMap PlayerPrefs::Snapshot() {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    return store.values;
}

void PlayerPrefs::ReplaceAll(PrefMap values) {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    if (values == store.values) return;
    store.values = std::move(values);
    MarkChanged(store);
}

// --- scratch ---

void PlayerPrefs::BeginScratch() {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    if (store.scratch) return;
    store.scratchValues = store.values;
    store.scratchDirty = store.dirty;
    store.scratchUnsaved = store.unsaved;
    store.scratch = true;
}

void PlayerPrefs::EndScratch() {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    EndScratchLocked(store);
}

bool PlayerPrefs::InScratch() noexcept {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    return store.scratch;
}

// --- persistence ---

bool PlayerPrefs::Save() noexcept {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    return Write(store, false);
}

void PlayerPrefs::FlushIfDirty() noexcept {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    if (store.dirty && !store.scratch) Write(store, false);
}

bool PlayerPrefs::HasUnsavedChanges() noexcept {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    return store.unsaved;
}

}  // namespace hl
