#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/AnalyticsBackend.h"
#include "platform/services/AnalyticsLog.h"

namespace hl {

// The analytics service the game reports to, and its remote configuration.
//
// Events are handed to the back end (by default the local AnalyticsLog) once the game has called
// Initialize; events sent before that wait, in order, and go out inside Initialize, so nothing is
// lost. Each event is written to the trace when it goes out:
//     {"frame":80,"t":1.33,"ev":"analytics","kind":"progression","status":"Fail","names":["Zipline","120"]}
//     {"frame":12,"t":0.2,"ev":"analytics","kind":"design","id":"SlackLine_Btn_click"}
// The session id of the local back end stays out of the trace, so runs stay byte for byte the same.
//
// Remote configuration is a JSON object of strings read from a local file (the runner's
// --remote-config). A key that is missing, or holds a value that is not a string, gives the default.
// Main thread only.
class Analytics {
public:
    static constexpr std::size_t kMaxWaiting = 10000;  // events kept before Initialize
    static constexpr std::uintmax_t kMaxConfigBytes = 1u << 20;

    Analytics() = delete;

    // --- service -----------------------------------------------------------------------------------
    // Begins the session and sends what was waiting; later calls do nothing.
    static void Initialize();
    [[nodiscard]] static bool IsInitialized() noexcept;
    // Ends the session and forgets everything: waiting events (with one log line if there were any),
    // the log file setting, the back end choice and the remote configuration. For runners and tests.
    static void Shutdown();

    // --- events: an empty name or id is refused with a log line ------------------------------------
    static void ProgressionEvent(ProgressionStatus status, std::string_view name1,
                                 std::string_view name2 = {}, std::optional<int> score = std::nullopt);
    static void DesignEvent(std::string_view id, std::optional<float> value = std::nullopt);
    // While suppressed, events are dropped unseen (not sent, not traced): a demonstration's run
    // reports nothing. Shutdown lifts it.
    static void SetSuppressed(bool suppressed) noexcept;
    [[nodiscard]] static bool Suppressed() noexcept;
    // Events sent before Initialize and not yet handed on.
    [[nodiscard]] static std::size_t WaitingCount() noexcept;
    // Forgets the waiting events without a word: for a run that by design never begins the session
    // (one started past the scene that begins it), whose events are nobody's.
    static void DiscardWaiting() noexcept;

    // --- remote configuration ------------------------------------------------------------------------
    [[nodiscard]] static std::string RemoteConfig(std::string_view key, std::string_view def);
    // Replaces the configuration with the object in `file`. An empty path clears it quietly; a missing,
    // unreadable, oversized or malformed file clears it with one log line, and a value that is not a
    // string is left out with one log line for its key. True when the file was read.
    static bool LoadRemoteConfig(const std::filesystem::path& file);
    // The same for a file's text; `source` names it in log lines.
    static bool LoadRemoteConfigText(std::string_view text, std::string_view source);
    using RemoteValues = std::map<std::string, std::string, std::less<>>;
    // Every key of the configuration with its value; and putting a whole configuration in place
    // (a recording carries the one its run started with).
    [[nodiscard]] static RemoteValues RemoteConfigValues();
    static void SetRemoteConfig(RemoteValues values);

    // --- back end ------------------------------------------------------------------------------------
    // Where the local back end appends; empty writes nothing. By default AnalyticsLog::DefaultPath().
    static void SetLogFile(std::filesystem::path file);
    static void DisableLogFile();
    // nullptr: the local back end. A running session moves to the new back end (End, then Begin).
    static void SetBackend(AnalyticsBackend* backend);
    [[nodiscard]] static AnalyticsLog& LocalLog() noexcept;
};

}  // namespace hl
