/*
 * Carries one run from Begin through repeated calls of Frame to End. Begin reads the script, opens
 * the trace and preferences, and only then builds the engine, its systems and the first scene;
 * Frame may be called only after Begin has returned an empty string. Much of the state is reached
 * through static hl calls rather than members, so sessions should follow one another, not overlap.
 */
#include "app/Session.h"

#include <cmath>
#include <string>

#include "app/BaseSystems.h"
#include "content/Scenes.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/services/Analytics.h"
#include "platform/core/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/physics/Physics.h"
#include "platform/math/Random.h"
#include "platform/ui/ScreenFader.h"
#include "platform/core/Trace.h"
#include "platform/ui/UiSystem.h"

namespace app {

// The result of End is lost here; a caller who needs to know whether the trace was written must
// call End first.
Session::~Session() { End(); }

std::string Session::Begin(const RunOptions& options) {
    // The script is parsed before anything is opened, so a bad one fails without touching the
    // trace file or the preferences.
    if (!options.scriptFile.empty()) {
        hl::ScriptParseResult parsed = hl::LoadInputScript(options.scriptFile);
        if (!parsed.ok()) return parsed.error;
        script_ = std::move(parsed.actions);
    }
    if (!options.traceFile.empty()) {
        if (options.traceFile == "-") {
            hl::Trace::OpenStdout();
        } else if (!hl::Trace::Open(options.traceFile)) {
            return "cannot write the trace file " + options.traceFile;
        }
    }
    // With a named file, fresh empties that file; without one, it uses a store in memory and
    // leaves the default store unopened.
    if (!options.prefsFile.empty()) {
        hl::PlayerPrefs::Open(options.prefsFile);
        if (options.fresh) hl::PlayerPrefs::DeleteAll();
    } else if (options.fresh) {
        hl::PlayerPrefs::OpenInMemory();
    } else {
        hl::PlayerPrefs::OpenDefault();
    }

    if (options.autoplay) autoplay_ = std::make_unique<Autoplay>(options.autoplayFail ? Autoplay::Mode::Fail : Autoplay::Mode::Win);
    // Seed, build flag and screen size are set before the systems are installed and the scene
    // loads, so code running there already works with them.
    hl::Random::InitState(options.seed);
    // The option can switch development mode on but not off: a build that already has it keeps it.
    hl::Application::SetDevelopmentBuild(options.development || hl::Application::IsDevelopmentBuild());
    hl::Screen::SetSize(options.screenWidth, options.screenHeight);

    engine_ = std::make_unique<hl::Engine>();
    InstallBaseSystems(*engine_);
    hl::Audio::Install(*engine_);
    hl::Physics::Install(*engine_);
    hl::AnimationSystem::Install(*engine_);
    hl::UiSystem::Install(*engine_);
    hl::ScreenFader::Install(*engine_);
    // An empty path clears the configuration; a bad file is logged and the defaults serve.
    hl::Analytics::LoadRemoteConfig(options.remoteConfigFile);
    // A sandboxed run (its own or a fresh preference store) keeps away from the player's event log.
    if (!options.analyticsLogFile.empty()) {
        // A log file named in the options wins even in a fresh run.
        hl::Analytics::SetLogFile(options.analyticsLogFile);
    } else if (options.fresh || !options.prefsFile.empty()) {
        hl::Analytics::DisableLogFile();
    }
    content::RegisterScenes(*engine_);
    // Scenes must be registered before this check. On failure the engine, trace and preferences
    // stay open until End, which the destructor calls at the latest.
    if (!engine_->HasScene(options.scene)) {
        return "there is no scene with build index " + std::to_string(options.scene) + " (there are " +
               std::to_string(engine_->SceneCount()) + ")";
    }
    engine_->LoadSceneNow(options.scene);
    return {};
}

void Session::Deliver(const hl::ScriptAction& action) {
    using Kind = hl::ScriptAction::Kind;
    const hl::Vec2 point(action.x, action.y);
    switch (action.kind) {
        case Kind::Press:
            // A negative id means the mouse, whose position is kept apart from its pointer, so
            // both are fed. Fingers leave the mouse position alone.
            if (action.id < 0) hl::Input::FeedMousePosition(point);
            hl::Input::FeedPointerDown(action.id, point);
            break;
        case Kind::Move:
            if (action.id < 0) hl::Input::FeedMousePosition(point);
            hl::Input::FeedPointerMove(action.id, point);
            break;
        case Kind::Release: hl::Input::FeedPointerUp(action.id); break;
        // The name is looked up when the action falls due, so the click goes where the object is
        // then. A missing object only logs a warning and the run goes on.
        case Kind::Click:
            // Through the same path as a finger: the press lands this frame, the release the next.
            if (std::optional<hl::Vec2> at = hl::Input::LocateNamed(action.name)) {
                hl::Input::FeedMousePosition(*at);
                hl::Input::FeedPointerDown(hl::Input::kMouse, *at);
                hl::Input::FeedPointerUp(hl::Input::kMouse);
            } else {
                hl::Debug::LogWarning("script line " + std::to_string(action.line) + ": no active UI object named " +
                                      hl::Debug::Quote(action.name) + " to click");
            }
            break;
        case Kind::Key: hl::Input::FeedKey(action.key, true); break;
        case Kind::KeyUp: hl::Input::FeedKey(action.key, false); break;
    }
}

void Session::Frame(float dt) {
    // Time advances first, so with steps of 0.25 an action at 0.5 is delivered in the second
    // frame, before its Tick. The loop stops at the first action not yet due, so the script has to
    // be in time order.
    runTime_ += dt;
    // A small tolerance keeps an action written at 0.5 s in the frame whose time is 0.5 s, whatever
    // the rounding of repeated float additions.
    while (nextAction_ < script_.size() && script_[nextAction_].time <= runTime_ + 1e-9) Deliver(script_[nextAction_++]);
    if (autoplay_) autoplay_->BeforeFrame(runTime_, dt);
    engine_->Tick(dt);
}

bool Session::End() {
    // Later calls return true whatever the first one returned, so only the first result tells
    // about the trace.
    if (ended_) return true;
    ended_ = true;
    // The engine goes first, so that anything its teardown still logs or saves finds analytics,
    // preferences and trace open.
    engine_.reset();
    hl::Analytics::Shutdown();
    hl::PlayerPrefs::Close();
    return hl::Trace::Close();
}

bool Session::QuitRequested() const noexcept { return hl::Application::QuitRequested(); }

long long Session::FrameBudget(const RunOptions& options, double defaultSeconds) noexcept {
    // A negative value means not given: frames win over seconds, and seconds over the default.
    // Zero counts as given.
    if (options.frames >= 0) return options.frames;
    const double seconds = options.seconds >= 0 ? options.seconds : defaultSeconds;
    // Part frames round up, so 1 second at a step of 0.3 takes 4 frames. The small subtraction
    // keeps a quotient such as 60.0000001 at 60 instead of 61.
    const double frames = std::ceil(seconds / options.dt - 1e-6);
    // The command line keeps both in range; this only keeps the cast defined whatever they hold.
    if (!(frames > 0.0)) return 0;
    // An infinite quotient, as from a step of 0, also ends here; the limit lies just under the
    // largest long long, about 9.22e18.
    if (frames >= 9.0e18) return 9'000'000'000'000'000'000LL;
    return static_cast<long long>(frames);
}

}  // namespace app
