#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run/Autoplay.h"
#include "app/run/KeyPlay.h"
#include "app/run/ReplayFile.h"
#include "app/run/ReplayRecorder.h"
#include "app/run/RunOptions.h"
#include "app/run/TuningOverrides.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"

namespace app {

// The exit codes of a run (listed in --help).
inline constexpr int kExitOk = 0;
inline constexpr int kExitWriteFailed = 1;       // an output (trace, recording, picture, store) could not be written
inline constexpr int kExitBadInput = 2;          // the command line or an input file was refused before the run
inline constexpr int kExitDiverged = 3;          // a replay no longer plays like its recording
inline constexpr int kExitReplayIncomplete = 4;  // a replay did not compare every check its recording carries

// One run of the game: the engine with the game's scenes, the trace, the preference store and the
// input script. The headless runner and the desktop front-end both drive one.
//
// A run with --record (and every window run, for the save key) records its input as it goes; a
// run whose script is a recording starts the way the recording says and checks its trace against
// the recording's checks (app/ReplayFile.h).
class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Sets everything up and loads the first scene; returns an error message, empty on success.
    std::string Begin(const RunOptions& options);
    // Feeds the script actions that are due, then runs one frame. A script's dt lines stand in for
    // `dt`.
    void Frame(float dt);
    // Tears the run down, writing the --record file; false when the trace could not be written whole.
    bool End();

    // The front-end's window took a new size (recorded like input).
    void SetScreenSize(int width, int height);

    [[nodiscard]] bool QuitRequested() const noexcept;
    // With --autoplay: the run has ended and its end screen has been watched.
    [[nodiscard]] bool AutoplayDone() const noexcept { return (autoplay_ && autoplay_->Done()) || (keyPlay_ && keyPlay_->Done()); }
    // Frames to run for --frames or --seconds, or `defaultSeconds` when neither is given.
    [[nodiscard]] static long long FrameBudget(const RunOptions& options, double defaultSeconds) noexcept;
    // The same, except that a recording replayed without either runs as long as it was recorded.
    [[nodiscard]] long long RunFrames(const RunOptions& options, double defaultSeconds) const noexcept;
    [[nodiscard]] hl::Engine& GetEngine() noexcept { return *engine_; }
    [[nodiscard]] double RunTime() const noexcept { return runTime_; }

    // --- recording and replay ---
    // The recording of this run so far; empty when the run records nothing.
    [[nodiscard]] std::string RecordingText() const;
    // Writes the recording so far to `file` at once (replacing it); "" on success, else why not.
    [[nodiscard]] std::string SaveRecording(const std::string& file) const;
    // False when --record was given and its file could not be written (the reason went to stderr).
    [[nodiscard]] bool RecordingSaved() const noexcept { return recordingSaved_; }
    // The replayed recording's trace stopped matching at one of its checks.
    [[nodiscard]] bool ReplayDiverged() const noexcept { return diverged_; }
    // The replayed recording has played as long as it was recorded (a host that runs on after it,
    // such as the page, says how it went with ReportReplayEnd then rather than at End).
    [[nodiscard]] bool ReplayOver() const noexcept { return replay_.isRecording && replay_.frames && frames_ >= *replay_.frames; }
    // Says how the replay ended: every check matched, or which were never compared. Once per run.
    void ReportReplayEnd();
    // After End: what the run comes to as an exit code, the trace aside (kExitOk, kExitWriteFailed
    // for the recording or the preference store, kExitDiverged, kExitReplayIncomplete).
    [[nodiscard]] int ExitCode() const noexcept;

private:
    void Deliver(const hl::ScriptAction& action);
    // Options a recording fills in where the command line said nothing; "" or an error.
    std::string ApplyRecording(const RecordingHeader& header, RunOptions& run, bool& prefsFromRecording);
    void StartRecorder(const RunOptions& run);
    void CompareCheck();
    void PlayDemo(float step);

    std::unique_ptr<hl::Engine> engine_;
    std::unique_ptr<Autoplay> autoplay_;
    std::unique_ptr<KeyPlay> keyPlay_;
    std::unique_ptr<Autoplay> demoHand_;  // plays the attract mode's demonstrations
    std::vector<hl::ScriptAction> script_;
    std::size_t nextAction_ = 0;
    double runTime_ = 0.0;  // unscaled time the runner has advanced
    float scriptStep_ = 0.0f;  // a recording's frame time; 0: the caller's
    long long frames_ = 0;
    bool ended_ = false;

    std::unique_ptr<TuningOverrides> tuning_;
    std::vector<std::string> tunes_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::string recordFile_;
    bool recordingSaved_ = true;
    bool prefsSaved_ = true;
    bool startedPastSplash_ = false;

    RecordingHeader replay_;  // the script's recording lines, when it is a recording
    std::size_t nextCheck_ = 0;
    ReplayCheck lastMatch_{};  // frame 0, time 0: the start
    bool diverged_ = false;
    bool incomplete_ = false;
    bool replayReported_ = false;
};

}  // namespace app
