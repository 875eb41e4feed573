#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/services/AnalyticsBackend.h"

namespace hl {

// The local analytics back end: appends one JSON object a line to a file, so that runs can be read
// back later. Each line holds the game time the event was sent at, the run's session id and the
// event's fields:
//     {"t":12.5,"session":"5f0c9a2be1d4473a","kind":"progression","status":"Fail","names":["Zipline"]}
//     {"t":3.2,"session":"5f0c9a2be1d4473a","kind":"design","id":"SlackLine_Btn_click"}
// The session id is drawn afresh at every Begin from the system's entropy, never from the game's
// seeded generator, and appears only in the file. A file that cannot be opened or written is
// logged once per session; the game goes on and the events are not saved.
class AnalyticsLog final : public AnalyticsBackend {
public:
    AnalyticsLog() = default;
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // $XDG_STATE_HOME/highline/analytics.jsonl (an absolute XDG_STATE_HOME only), else
    // ~/.local/state/highline/analytics.jsonl; empty when no home folder is known.
    [[nodiscard]] static std::filesystem::path DefaultPath();

    // The file to append to; an empty path writes nothing. Takes effect at once when a session runs.
    void SetFile(std::filesystem::path file);
    // Back to DefaultPath(), resolved when a session begins.
    void UseDefaultFile();
    // The file being written in this session; empty when none.
    [[nodiscard]] const std::filesystem::path& OpenFile() const noexcept { return openPath_; }
    // This session's id; empty before Begin.
    [[nodiscard]] const std::string& SessionId() const noexcept { return session_; }

    void Begin() override;
    void Send(const AnalyticsEvent& event) override;
    void End() override;

private:
    void OpenFileNow();
    void CloseFile() noexcept;

    std::filesystem::path file_;
    bool useDefault_ = true;
    bool running_ = false;
    std::filesystem::path openPath_;
    std::FILE* stream_ = nullptr;
    bool reported_ = false;  // a failure of this session was logged
    std::string session_;
};

}  // namespace hl
