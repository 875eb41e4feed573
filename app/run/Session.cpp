#include "app/run/Session.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/run/BaseSystems.h"
#include "app/run/SharedGhost.h"
#include "content/scenes/Scenes.h"
#include "shell/flow/AttractMode.h"
#include "character/GhostStore.h"
#include "shell/flow/DailyCourse.h"
#include "platform/services/Analytics.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/core/OutputFile.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/JsonInput.h"
#include "platform/services/FileSystem.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/PrefsCodec.h"
#include "platform/services/UserPaths.h"
#include "platform/math/Random.h"
#include "platform/core/Trace.h"

#ifndef HIGHLINE_VERSION
#define HIGHLINE_VERSION "0"
#endif

namespace app {

namespace {

constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
constexpr const char* kBuildName = "highline " HIGHLINE_VERSION;

// The preference store's contents as one line of JSON.
std::string PreferencesLine() {
    const nlohmann::json file = nlohmann::json::parse(hl::PrefsCodec::Encode(hl::PlayerPrefs::Snapshot()), nullptr, false);
    return file.is_discarded() ? std::string("{}") : file.dump();
}

std::string RemoteConfigLine() {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : hl::Analytics::RemoteConfigValues()) object[key] = value;
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Two names for one file: the same path, or two links to the same file.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
    const std::filesystem::path left = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec), ec);
    const std::filesystem::path right = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec), ec);
    return !ec && left == right;
}

// The files a run writes, refused before anything is opened: anything but a regular file at one
// of their names (a folder, a device, a pipe) is left as it is, and no output may be the
// preference store or another output.
std::string CheckPaths(const RunOptions& options, bool replay) {
    struct Named {
        const char* flag;
        std::string path;
    };
    std::vector<Named> outputs;
    for (const Named& named : {Named{"--trace", options.traceFile == "-" ? "" : options.traceFile},
                               Named{"--record", options.recordFile}, Named{"--analytics-log", options.analyticsLogFile},
                               Named{"--frame-times", options.frameTimesFile == "-" ? "" : options.frameTimesFile},
                               Named{"--screenshot", options.screenshotFile}}) {
        if (!named.path.empty()) outputs.push_back(named);
    }
    if (!options.prefsFile.empty() && hl::OutputFile::NotRegular(options.prefsFile)) {
        return "--prefs " + options.prefsFile + " is not a regular file (a folder, a device or a pipe): it is left as it is";
    }
    for (const Named& output : outputs) {
        if (hl::OutputFile::NotRegular(output.path)) {
            return std::string(output.flag) + " " + output.path +
                   " is not a regular file (a folder, a device or a pipe): it is left as it is";
        }
    }
    // The store in use: --prefs, else the player's own (a fresh run and a replay keep theirs in memory).
    std::string store = options.prefsFile;
    if (store.empty() && !options.fresh && !replay) store = hl::PlayerPrefs::DefaultPath().string();
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!store.empty() && SameFile(outputs[i].path, store)) {
            return std::string(outputs[i].flag) + " " + outputs[i].path +
                   " is the preference store: writing it there would destroy the store";
        }
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (SameFile(outputs[i].path, outputs[j].path)) {
                return std::string(outputs[i].flag) + " and " + outputs[j].flag + " name the same file " + outputs[i].path;
            }
        }
    }
    return {};
}

std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", t);
    return text;
}

}  // namespace

Session::~Session() { End(); }

std::string Session::ApplyRecording(const RecordingHeader& header, RunOptions& run, bool& prefsFromRecording) {
    if (header.seed && !run.seedGiven) run.seed = *header.seed;
    if (header.screenWidth && header.screenHeight && !run.screenGiven) {
        run.screenWidth = *header.screenWidth;
        run.screenHeight = *header.screenHeight;
    }
    if (header.scene && !run.sceneGiven) run.scene = *header.scene;
    if (header.development.value_or(false)) run.development = true;
    if (header.refreshHz) hl::Screen::SetRefreshRate(*header.refreshHz);
    if (header.dailyDay && !run.dailyDay) run.dailyDay = header.dailyDay;

    // A replay plays in a store of its own, never in the player's file, whatever its header says:
    // the recording's store, or an empty one when its preferences line is missing.
    prefsFromRecording = run.prefsFile.empty() && !run.fresh;
    if (prefsFromRecording) {
        hl::PrefMap values;
        if (header.preferences) {
            const hl::PrefsCodec::DecodeResult decoded = hl::PrefsCodec::Decode(*header.preferences, values);
            // The run began from exactly this store: a value left out would be another start.
            if (!decoded.Whole()) {
                return "the recording's preferences do not read: " +
                       (decoded.error.empty() ? decoded.dropped.front() : decoded.error);
            }
        } else {
            std::fprintf(stderr, "highline: replay: the recording has no preferences line; it plays from an empty store "
                                 "kept in memory, and the player's own is left alone\n");
        }
        hl::PlayerPrefs::OpenInMemory();
        hl::PlayerPrefs::ReplaceAll(std::move(values));
    }
    if (run.remoteConfigFile.empty() && header.remoteConfig) {
        // Bounded in depth like every JSON that comes from outside.
        std::string why;
        const nlohmann::json object = hl::JsonInput::Parse(*header.remoteConfig, why);
        if (!why.empty()) return "the recording's remote config does not read (" + why + ")";
        if (!object.is_object()) return "the recording's remote config is not a JSON object";
        hl::Analytics::RemoteValues values;
        for (const auto& [key, value] : object.items()) {
            if (value.is_string()) values.emplace(key, value.get<std::string>());
        }
        hl::Analytics::SetRemoteConfig(std::move(values));
    }
    return {};
}

std::string Session::Begin(const RunOptions& options) {
    RunOptions run = options;
    if (!options.scriptFile.empty()) {
        hl::ScriptParseResult parsed = hl::LoadInputScript(options.scriptFile);
        if (!parsed.ok()) return parsed.error;
        script_ = std::move(parsed.actions);
        hl::FileSystem::ReadResult text = hl::FileSystem::Native().Read(options.scriptFile, kMaxScriptBytes);
        RecordingHeaderResult header = ParseRecordingHeader(text.text);
        if (!header.error.empty()) return options.scriptFile + ": " + header.error;
        replay_ = std::move(header.header);
    }
    if (std::string error = CheckPaths(options, replay_.isRecording); !error.empty()) return error;
    if (!options.recordFile.empty()) {
        const std::filesystem::path folder = std::filesystem::absolute(options.recordFile).parent_path();
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            return "cannot write the recording " + options.recordFile + ": there is no folder " + folder.string();
        }
        // Found out now, not when the run is over and its input would be lost.
        hl::AtomicFile out;
        out.RemoveTemporaries(options.recordFile);
        if (std::string why = out.CheckWritable(options.recordFile); !why.empty()) {
            return "cannot write the recording " + options.recordFile + ": " + why;
        }
        recordFile_ = options.recordFile;
    }
    if (!options.traceFile.empty()) {
        std::string why;
        if (options.traceFile == "-") {
            hl::Trace::OpenStdout();
        } else if (!hl::Trace::Open(options.traceFile, &why)) {
            return "cannot write the trace file " + options.traceFile + (why.empty() ? "" : ": " + why);
        }
    }
    bool prefsFromRecording = false;
    if (replay_.isRecording) {
        if (std::string error = ApplyRecording(replay_, run, prefsFromRecording); !error.empty()) {
            return options.scriptFile + ": " + error;
        }
        // The recorded length stands in for --frames, and is held to the same year of game time.
        if (replay_.frames && options.frames < 0 && options.seconds < 0 &&
            static_cast<double>(*replay_.frames) * static_cast<double>(run.dt) > kMaxRunSeconds) {
            return options.scriptFile + ": the recording's " + std::to_string(*replay_.frames) +
                   " frames at a frame time of " + std::to_string(run.dt) +
                   " s run longer than a year of game time (31536000 s)";
        }
    }
    if (prefsFromRecording) {
        // Opened and filled by ApplyRecording.
    } else if (!run.prefsFile.empty()) {
        hl::PlayerPrefs::Open(run.prefsFile);
        if (run.fresh) hl::PlayerPrefs::DeleteAll();
    } else if (run.fresh) {
        hl::PlayerPrefs::OpenInMemory();
    } else {
        hl::PlayerPrefs::OpenDefault();
    }

    const char* play = options.daily ? "DailyButton" : "PlayButton";
    if (options.autoplay) autoplay_ = std::make_unique<Autoplay>(options.autoplayFail ? Autoplay::Mode::Fail : Autoplay::Mode::Win, play);
    if (options.autoplayKeys) keyPlay_ = std::make_unique<KeyPlay>(play);
    AttractMode::Enabled = run.inWindow || run.attract || replay_.attract;
    hl::Random::InitState(run.seed);
    DailyCourse::End();
    DailyCourse::SetDay(run.dailyDay);
    // Ghosts are kept beside the replays of the store in use; a fresh or replayed store keeps them
    // in memory only, so the player's own are never touched.
    GhostStore::Clear();
    GhostStore::game = kBuildName;
    if (run.fresh || prefsFromRecording) {
        GhostStore::folder.clear();
    } else if (!run.prefsFile.empty()) {
        GhostStore::folder = std::filesystem::absolute(run.prefsFile).parent_path() / "replays";
    } else {
        const std::filesystem::path data = hl::UserPaths::DataDir();
        GhostStore::folder = data.empty() ? std::filesystem::path() : data / "replays";
    }
    GhostStore::recording = [this] { return RecordingText(); };
    if (!run.ghostFile.empty()) {
        if (SharedGhost::Result ghost = SharedGhost::FromFile(run.ghostFile); !ghost.taken) return ghost.message;
    }
    hl::Application::SetDevelopmentBuild(run.development || hl::Application::IsDevelopmentBuild());
    // The command line's tuning, else the recording's.
    tunes_ = !run.tunes.empty() ? run.tunes : replay_.tunes;
    std::vector<TuningOverride> tuning;
    for (const std::string& text : tunes_) {
        std::string why;
        std::optional<TuningOverride> tune = ParseTuningOverride(text, why);
        if (!tune) return why;
        tuning.push_back(std::move(*tune));
    }
    if (!tuning.empty() && !hl::Application::IsDevelopmentBuild()) return "--tune is a developer tool: it needs --development";
    hl::Screen::SetSize(run.screenWidth, run.screenHeight);

    engine_ = std::make_unique<hl::Engine>();
    InstallBaseSystems(*engine_);
    InstallGameSystems(*engine_);
    if (!tuning.empty()) {
        tuning_ = std::make_unique<TuningOverrides>(std::move(tuning));
        engine_->AddSystem(tuning_.get());
    }
    // An empty path clears the configuration; a bad file is logged and the defaults serve. A
    // recording brought its own.
    if (!(replay_.isRecording && replay_.remoteConfig && run.remoteConfigFile.empty())) {
        hl::Analytics::LoadRemoteConfig(run.remoteConfigFile);
    }
    // A sandboxed run (its own or a fresh preference store, a replay) keeps away from the player's event log.
    if (!run.analyticsLogFile.empty()) {
        hl::Analytics::SetLogFile(run.analyticsLogFile);
    } else if (run.fresh || !run.prefsFile.empty() || replay_.isRecording) {
        hl::Analytics::DisableLogFile();
    }
    content::RegisterScenes(*engine_);
    if (!engine_->HasScene(run.scene)) {
        return "there is no scene with build index " + std::to_string(run.scene) + " (there are " +
               std::to_string(engine_->SceneCount()) + ")";
    }
    // NOTE: the digest starts here, after the stores have been opened: what they logged about the
    // player's files is not part of the game's run, and a replay opens other stores.
    if (!recordFile_.empty() || run.inWindow) StartRecorder(run);
    if (recorder_ || !replay_.checks.empty()) hl::Trace::SetDigest(true);
    startedPastSplash_ = run.scene != 0;
    engine_->LoadSceneNow(run.scene);
    if (tuning_) {
        tuning_->Apply(*engine_);
        // The first scene's refusals stop the run before it starts, as a bad option does.
        if (std::vector<std::string> refused = tuning_->TakeRefusals(); !refused.empty()) return refused.front();
    }
    return {};
}

void Session::StartRecorder(const RunOptions& run) {
    ReplayRecorder::Start start;
    start.recordedBy = std::string(kBuildName) + (run.inWindow ? ", window" : ", headless");
    start.seed = run.seed;
    start.screenWidth = run.screenWidth;
    start.screenHeight = run.screenHeight;
    start.refreshHz = hl::Screen::RefreshRate();
    start.scene = run.scene;
    start.development = hl::Application::IsDevelopmentBuild();
    start.remoteConfig = RemoteConfigLine();
    start.preferences = PreferencesLine();
    start.tunes = tunes_;
    start.attract = AttractMode::Enabled;
    start.dailyDay = DailyCourse::Day();
    recorder_ = std::make_unique<ReplayRecorder>(start);
    ReplayRecorder* recorder = recorder_.get();
    // A demo's hand is left out: the replay's game starts that hand again by itself.
    hl::Input::SetFeedObserver([recorder](const hl::FedInput& input, bool synthetic) {
        if (!synthetic) recorder->Observe(input);
    });
}

void Session::SetScreenSize(int width, int height) {
    hl::Screen::SetSize(width, height);
    if (recorder_) recorder_->ScreenChanged(hl::Screen::Width(), hl::Screen::Height());
}

void Session::Deliver(const hl::ScriptAction& action) {
    using Kind = hl::ScriptAction::Kind;
    const hl::Vec2 point(action.x, action.y);
    switch (action.kind) {
        case Kind::Press:
            if (action.id < 0) hl::Input::FeedMousePosition(point);
            hl::Input::FeedPointerDown(action.id, point);
            break;
        case Kind::Move:
            if (action.id < 0) hl::Input::FeedMousePosition(point);
            hl::Input::FeedPointerMove(action.id, point);
            break;
        case Kind::Release: hl::Input::FeedPointerUp(action.id); break;
        case Kind::Click:
            // Through the same path as a finger: the press lands this frame, the release the next.
            if (std::optional<hl::Vec2> at = hl::Input::LocateNamed(action.name)) {
                hl::Input::FeedMousePosition(*at);
                hl::Input::FeedPointerDown(hl::Input::kMouse, *at);
                hl::Input::FeedPointerUp(hl::Input::kMouse);
            } else {
                // NOTE: a note about the script, not about the game: a recording of this run holds no
                // click to fail, so its replay must not miss the line in its checks.
                hl::Trace::SuspendDigest(true);
                hl::Debug::LogWarning("script line " + std::to_string(action.line) + ": no active UI object named " +
                                      hl::Debug::Quote(action.name) + " to click");
                hl::Trace::SuspendDigest(false);
            }
            break;
        case Kind::Key: hl::Input::FeedKey(action.key, true); break;
        case Kind::KeyUp: hl::Input::FeedKey(action.key, false); break;
        case Kind::Hover: hl::Input::FeedMousePosition(point); break;
        case Kind::Stick: hl::Input::FeedStick(point); break;
        case Kind::Focus: hl::Input::FeedFocus(action.gained); break;
        case Kind::FrameTime: scriptStep_ = action.x; break;
        case Kind::Screen: SetScreenSize(action.width, action.height); break;
    }
}

void Session::Frame(float dt) {
    using Kind = hl::ScriptAction::Kind;
    // A frame time written for the very start applies to the first frame.
    while (nextAction_ < script_.size() && script_[nextAction_].kind == Kind::FrameTime &&
           script_[nextAction_].time <= runTime_ + 1e-9) {
        scriptStep_ = script_[nextAction_++].x;
    }
    const float step = scriptStep_ > 0.0f ? scriptStep_ : dt;
    if (recorder_) recorder_->FrameStarts(runTime_, step);
    runTime_ += step;
    // A small tolerance keeps an action written at 0.5 s in the frame whose time is 0.5 s, whatever
    // the rounding of repeated float additions.
    while (nextAction_ < script_.size() && script_[nextAction_].time <= runTime_ + 1e-9) Deliver(script_[nextAction_++]);
    if (autoplay_) autoplay_->BeforeFrame(runTime_, step);
    if (keyPlay_) keyPlay_->BeforeFrame(runTime_, step);
    PlayDemo(step);
    if (recorder_) recorder_->StampInput(runTime_);
    engine_->Tick(step);
    ++frames_;
    if (recorder_) recorder_->FrameEnded(frames_, runTime_, hl::Time::TimeAsDouble(), hl::Trace::Digest());
    CompareCheck();
}

void Session::PlayDemo(float step) {
    // The demonstration's hand is a playing hand's: its input never ends the demonstration.
    const hl::Input::SyntheticScope hand;
    if (AttractMode::DemoPlaying()) {
        if (!demoHand_) demoHand_ = std::make_unique<Autoplay>(Autoplay::Mode::Win);
        demoHand_->BeforeFrame(runTime_, step);
    } else if (demoHand_) {
        hl::Input::FeedPointerUp(Autoplay::kFinger);  // the finger it may hold comes off the glass
        demoHand_.reset();
    }
}

void Session::CompareCheck() {
    if (nextCheck_ >= replay_.checks.size() || replay_.checks[nextCheck_].frame != frames_) return;
    const ReplayCheck& check = replay_.checks[nextCheck_++];
    if (diverged_) return;
    if (hl::Trace::Digest() == check.digest) {
        lastMatch_ = check;
        return;
    }
    diverged_ = true;
    const std::string text = "replay: this run no longer plays like its recording: the trace first differs between " +
                             Seconds(lastMatch_.gameTime) + " and " + Seconds(check.gameTime) + " of game time (frames " +
                             std::to_string(lastMatch_.frame + 1) + " to " + std::to_string(check.frame) +
                             "); recorded by " + (replay_.recordedBy.empty() ? "an unknown build" : hl::Debug::Quote(replay_.recordedBy)) +
                             ", replayed by " + kBuildName;
    hl::Debug::PrintLine("highline: ", text);
    hl::Trace::Event("replay_diverged")
        .Num("from", lastMatch_.gameTime)
        .Num("to", check.gameTime)
        .Int("from_frame", lastMatch_.frame + 1)
        .Int("to_frame", check.frame);
}

std::string Session::RecordingText() const { return recorder_ ? recorder_->Text() : std::string(); }

std::string Session::SaveRecording(const std::string& file) const {
    if (!recorder_) return "this run records nothing";
    hl::AtomicFile out;
    return out.Replace(file, recorder_->Text());
}

bool Session::End() {
    if (ended_) return true;
    ended_ = true;
    if (recorder_ && !recordFile_.empty()) {
        if (std::string why = SaveRecording(recordFile_); !why.empty()) {
            hl::Debug::PrintLine("highline: ", "cannot write the recording " + recordFile_ + ": " + why);
            recordingSaved_ = false;
        }
    }
    if (recorder_) hl::Input::SetFeedObserver(nullptr);
    ReportReplayEnd();
    GhostStore::recording = nullptr;  // it reads this session
    if (tuning_) {
        for (const std::string& text : tuning_->TakeRefusals()) hl::Debug::PrintLine("highline: ", text);
        for (const std::string& text : tuning_->Untaken()) {
            hl::Debug::PrintLine("highline: ", "--tune " + text + ": no component took it (is the class or field misspelt?)");
        }
    }
    engine_.reset();
    tuning_.reset();
    demoHand_.reset();
    AttractMode::Enabled = false;
    // The splash scene begins the analytics session; a run started past it (--scene) never does,
    // and its events, kept waiting for a session that was never to come, are not lost ones.
    if (startedPastSplash_ && !hl::Analytics::IsInitialized()) hl::Analytics::DiscardWaiting();
    hl::Analytics::Shutdown();
    prefsSaved_ = hl::PlayerPrefs::Close();
    hl::Trace::SetDigest(false);
    return hl::Trace::Close();
}

void Session::ReportReplayEnd() {
    if (!replay_.isRecording || replayReported_) return;
    replayReported_ = true;
    const std::size_t compared = nextCheck_;
    const std::size_t carried = replay_.checks.size();
    if (compared == carried && replay_.frames) {
        if (carried > 0 && !diverged_) {
            std::fprintf(stderr, "highline: replay: the run matched its recording at every check (%zu)\n", carried);
        }
        return;
    }
    // A cut or edited recording, or a run stopped early: a replay that left checks out has not shown
    // that the runs agree, whatever the checks it did compare said.
    incomplete_ = true;
    std::string text = "replay: the run compared " + std::to_string(compared) + " of the recording's " +
                       std::to_string(carried) + " checks";
    if (compared < carried) {
        const ReplayCheck& next = replay_.checks[compared];
        text += ": it stopped after frame " + std::to_string(frames_) + ", before the check of frame " +
                std::to_string(next.frame) + " (" + Seconds(next.gameTime) + ")";
    }
    if (!replay_.frames) text += "; the recording has no end line, so it was cut short";
    hl::Debug::PrintLine("highline: ", text);
}

int Session::ExitCode() const noexcept {
    if (!recordingSaved_ || !prefsSaved_) return kExitWriteFailed;
    if (diverged_) return kExitDiverged;
    if (incomplete_) return kExitReplayIncomplete;
    return kExitOk;
}

bool Session::QuitRequested() const noexcept { return hl::Application::QuitRequested(); }

long long Session::FrameBudget(const RunOptions& options, double defaultSeconds) noexcept {
    if (options.frames >= 0) return options.frames;
    const double seconds = options.seconds >= 0 ? options.seconds : defaultSeconds;
    const double frames = std::ceil(seconds / options.dt - 1e-6);
    // The command line keeps both in range; this only keeps the cast defined whatever they hold.
    if (!(frames > 0.0)) return 0;
    if (frames >= 9.0e18) return 9'000'000'000'000'000'000LL;
    return static_cast<long long>(frames);
}

long long Session::RunFrames(const RunOptions& options, double defaultSeconds) const noexcept {
    if (options.frames < 0 && options.seconds < 0 && replay_.frames) return *replay_.frames;
    // A recording cut before its end line runs to its last check, so that every check it still
    // carries is compared.
    if (options.frames < 0 && options.seconds < 0 && replay_.isRecording && !replay_.checks.empty()) {
        return replay_.checks.back().frame;
    }
    return FrameBudget(options, defaultSeconds);
}

}  // namespace app
