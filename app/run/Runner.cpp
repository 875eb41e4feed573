/*
 * Turns a command line into checked run options and drives a run without a window from them.
 * ParseOptions reads the arguments from left to right into one ParsedOptions and returns at the
 * first one it refuses, so a caller has to look at the error before using the options. RunHeadless
 * hands the options to a Session, which holds the state of the run, and calls Begin, RunFrames,
 * Frame in a loop, End and ExitCode in that order. The order matters: Begin reads the script whose
 * header may set the run's length, and End settles the results that the exit code is made from.
 */
#include "app/run/Runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/run/Session.h"
#include "app/run/TuningOverrides.h"
#include "platform/core/Debug.h"
#include "platform/math/FloatChars.h"
#include "shell/flow/DailyCourse.h"

namespace app {

namespace {

// Used only when neither --frames nor --seconds is given and no recording sets the length. At a
// frame time of 1/60 s it comes to 36000 frames.
constexpr double kLongestAutoplay = 600.0;  // seconds: an autoplay run that never ends stops here

// Succeeds only when the number takes up the whole text, so "1.5s" is refused rather than read as
// 1.5. The target may already be written when this returns false, so callers must not use it then.
bool ParseDouble(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = hl::FloatChars::Read(begin, end, out);
    // The finite test is what makes the callers' range checks work: NaN compares false with both
    // bounds, so a test like "below 0 or above the maximum" would let it through.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// std::from_chars accepts no leading space and no plus sign, and it reports a value too large for
// the type instead of wrapping it. An empty text is an error too. With "12abc" the target becomes
// 12, but the result is false because characters are left over.
template <class I>
bool ParseInteger(const std::string& text, I& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string HelpText() {
    // The limits and exit codes below are plain text, not built from the constants that
    // ParseOptions and Session use, so a changed limit has to be changed here as well. A closing
    // parenthesis directly followed by a double quote would end the raw string early.
    return R"(highline - a one-finger balance game on ropes high above the ground

usage: highline [options]

Without a display, or with --headless, the game runs without a window at a fixed frame time and
writes what happens to a trace. With a display it opens a portrait window (540 x 960, F11 full
screen) that runs until it is closed, unless --frames or --seconds is given.

options:
  --headless            no window, fixed frame time
  --seconds S           run for S seconds of game time, then exit 0 (0 to 31536000, a year)
  --frames N            run for N frames, then exit 0 (headless and screenshot default: 10 seconds);
                        N frames at the frame time may not last longer than a year either
  --dt S                fixed frame time in seconds, from 1e-4 to 1 (default 1/60)
  --seed N              seed of the shared random generator (default 1)
  --prefs FILE          preference file to use instead of the player's own
  --fresh               start from an empty preference store (with --prefs: empties that file;
                        without: keeps the store in memory and leaves the player's file alone)
  --remote-config FILE  JSON object of remote configuration strings
  --analytics-log FILE  append analytics events to FILE (default: the player's own log under
                        $XDG_STATE_HOME/highline, or none with --fresh or --prefs)
  --script FILE         input script (see below)
  --trace FILE          write the trace to FILE ("-" for standard output)
  --screen WxH          screen size in pixels (headless default 1080x1920)
  --development         development build behaviour (developer tools, level number, the
                        developer overlay on F1); a window run also prints its frame-time
                        statistics at the end
  --inspect NAME        with --development: open the developer overlay with the object NAME
                        selected (a script's "key f1" toggles the overlay in screenshot runs too)
  --scene N             start at build index N instead of 0 (3 and up are developer scenes)
  --screenshot FILE     render the last frame off screen (540 x 960, or --screen) at the fixed
                        --dt, write it as a PNG and exit; needs a display (or xvfb-run)
  --autoplay            play the current mini-game as a player would: accept the terms, pick the
                        stored mode, press play, and drag to keep the walker upright, judging by
                        its lean alone, or lean the zipline rider past what hangs ahead, judging
                        by what the screen shows (window and headless). Without --seconds or
                        --frames a headless run ends 3 s after the run's end screen (at most 600 s)
  --autoplay=fail       the same hand, dragging the wrong way, so that the walker falls, or letting
                        the rider meet the first obstacle
  --autoplay-keys       play the slackline with the keyboard alone: Tab and Return through the
                        menus, the arrow keys held to keep the walker upright
  --attract             the attract mode of a window in a headless run: after 30 s untouched on
                        the gameplay menu a run plays as a demonstration until any input
  --tune TYPE.FIELD=V   with --development: set the tuning field FIELD (a number or a flag) of
                        every TYPE component (as the developer overlay names them) to V as each
                        scene loads; may be given more than once
  --record FILE         write the run's input to FILE as a recording when the run ends (window or
                        headless): an input script that --script replays to the same trace, with
                        the seed, screen size, preferences and remote configuration the run began
                        with, and a check of the trace every second (see "recordings" below)
  --antialiasing MODE   how the window and screenshots smooth the scene's edges: auto (the
                        default: the edge filter on a software renderer, else multisampling),
                        msaa, edge or none; the choice is printed at start
  --render-scale F      draw the 3D scene at F (0.25 to 1) of the window's pixels and scale it
                        up; the UI stays sharp (default 1)
  --raster-threads N    threads of a software renderer (Mesa's LP_NUM_THREADS), 0 to 8, or auto
                        (the default: one a core the game may run on, at least 1 and at most 8;
                        an LP_NUM_THREADS already set is kept); printed at start with such a renderer
  --frame-times FILE    in a window run, write each frame's times to FILE ("-": standard error):
                        the whole frame, the game's part and the drawing with the swap, in ms;
                        their median and 95th percentile are printed at the end
  --date YYYY-MM-DD     the day whose daily course the menu's Daily button starts (default:
                        today, UTC), to replay an old challenge or to test
  --ghost FILE          race the ghost in FILE (a ghost file someone shared, from the data
                        folder's replays/) on its day's daily course; a file of another day or
                        version is refused with the reason
  --daily               with --autoplay or --autoplay-keys: start the daily course (the menu's
                        Daily button) instead of Play
  --help                this text

input script: one action a line, "TIME ACTION ARGS", TIME in seconds; '#' starts a comment.
  TIME press X Y [ID]   press at screen pixel X, Y (origin bottom left); no ID is the mouse,
                        an ID is a finger
  TIME move X Y [ID]    move that pointer
  TIME release [ID]     release it
  TIME click NAME       press and release at the centre of the active UI object NAME
  TIME key NAME         press a key (a-z, 0-9, space, escape, return, tab, backspace, home,
                        menu, left, right, up, down, f1-f12, lshift, rshift, lctrl, rctrl)
  TIME keyup NAME       release it
  Actions are delivered at the first frame whose time has reached TIME (runner time, which is
  game time at a time scale of 1, so a paused game still gets its input). A malformed line stops
  the run before it starts, naming the line.

  TIME hover X Y        move the mouse with no button held
  TIME stick X Y        a game controller's left stick, each axis from -1 to 1
  TIME focus lost       the window lost the input focus (a phone: the app went to the back);
  TIME focus gained     ... and got it back
  TIME dt S             the frames from TIME on last S seconds (recordings of window runs)
  TIME screen W H       the window took a new size in pixels

recordings: a script whose first line is "# highline recording 1" also says how its run began.
  Replayed with --script, its seed, screen size, start scene, development flag, remote
  configuration and preferences (kept in memory: the player's own file is left alone) stand in
  for the options not given, and it runs as many frames as were recorded (no more than a year of
  game time, as --frames). A recording without a preferences line plays from an empty store in
  memory. Its checks compare the replay's trace with the recording's: when they differ, the
  replay says between which times the runs parted and exits 3; a replay that did not compare
  every check (a recording cut short or without its end line, a shorter --frames) says so and
  exits 4. In a window, F5 saves the session so far as a recording under
  $XDG_DATA_HOME/highline/replays/.

output files: the trace, the recording, the analytics log, the frame times and the screenshot are
  written only into regular files (or "-" where standard output or error is meant): a folder, a
  device or a named pipe at the name is refused at once and left as it is, as is one at --prefs.
  No output may be the preference store or another output.

exit codes:
  0  the run ended as asked
  1  an output could not be written whole (the trace, the recording, the screenshot, the frame
     times, or the preference store at exit)
  2  the command line or an input file was refused; nothing ran
  3  a replay no longer plays like its recording
  4  a replay did not compare every check its recording carries

trace: one JSON object a line with "frame", "t" (game time) and "ev", e.g.
  {"frame":0,"t":0,"ev":"scene","index":0}
  {"frame":31,"t":0.516667,"ev":"log","text":"..."}
)";
}

// Expects the arguments without the program name, since parsing starts at index 0 and an unknown
// word is an error. A repeated option overwrites its earlier value, except --tune, which adds to a
// list. No file is opened here: names are only stored, and Session::Begin checks them. After an
// error the options hold whatever was read up to that point.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    RunOptions& o = result.options;
    // Stores the message and returns a copy of the whole result, so that "return fail(...)" ends
    // the parse from any branch.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again as an
        // option. It does not judge the content: "-" for --trace or "-1" for --seconds reaches
        // that option's own check. When the option stands last, it returns false and leaves i
        // alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--development") {
            o.development = true;
        } else if (flag == "--inspect") {
            if (!value(v) || v.empty()) return fail("--inspect needs an object name");
            o.inspect = v;
        } else if (flag == "--fresh") {
            o.fresh = true;
        } else if (flag == "--autoplay" || flag == "--autoplay=win") {
            o.autoplay = true;
            // Cleared so that the last spelling wins: "--autoplay=fail --autoplay" plays to stay
            // upright.
            o.autoplayFail = false;
        } else if (flag == "--autoplay=fail") {
            o.autoplay = true;
            o.autoplayFail = true;
        } else if (flag == "--autoplay-keys") {
            o.autoplayKeys = true;
        } else if (flag == "--ghost") {
            // Written straight into the option. An empty argument is refused because an empty name
            // means "not given" to Session, which would otherwise skip the file silently. The
            // other file options follow the same rule.
            if (!value(o.ghostFile) || o.ghostFile.empty()) return fail("--ghost needs a ghost file");
        } else if (flag == "--daily") {
            o.daily = true;
        } else if (flag == "--attract") {
            o.attract = true;
        } else if (flag.rfind("--autoplay=", 0) == 0) {
            // Reached only by spellings that the exact comparisons above did not take, such as
            // "--autoplay=slow", so this prefix test has to stay below them.
            return fail("--autoplay takes no value or \"fail\" (--autoplay=fail)");
        } else if (flag == "--help" || flag == "-h") {
            // Only sets the flag; parsing goes on, so a bad option after --help is still reported
            // as an error.
            o.help = true;
        } else if (flag == "--seconds") {
            // Negative values are refused because a negative length means "not given" later on.
            // Zero is a real length and gives a run of no frames.
            if (!value(v) || !ParseDouble(v, o.seconds) || o.seconds < 0 || o.seconds > kMaxRunSeconds)
                return fail("--seconds needs a number of seconds from 0 to 31536000 (a year of game time)");
        } else if (flag == "--frames") {
            // Only the lower bound can be checked here. The upper one depends on the frame time,
            // which a later --dt may still change.
            if (!value(v) || !ParseInteger(v, o.frames) || o.frames < 0) return fail("--frames needs a whole number >= 0");
        } else if (flag == "--dt") {
            // Read and compared as a double, then narrowed once it is known to be in range. The
            // lower bound also keeps zero away from Session::FrameBudget, which divides by the
            // frame time.
            double dt = 0;
            if (!value(v) || !ParseDouble(v, dt) || dt < kMinFrameTime || dt > kMaxFrameTime)
                return fail("--dt needs a frame time in seconds from 1e-4 to 1");
            o.dt = static_cast<float>(dt);
        } else if (flag == "--date") {
            // The assignment inside the condition stores the day and tests whether there is one. A
            // day given here takes precedence over the day in a replayed recording.
            if (!value(v) || !(o.dailyDay = DailyDate::Parse(v)))
                return fail("--date needs a date YYYY-MM-DD from 1970-01-01 on, e.g. 2027-01-04");
        } else if (flag == "--seed") {
            if (!value(v) || !ParseInteger(v, o.seed)) return fail("--seed needs a whole number from 0 to 4294967295");
            // The value alone cannot tell a typed seed from the default. Session::ApplyRecording
            // takes the recording's seed only when this flag is off; sceneGiven and screenGiven do
            // the same for the scene and the screen size.
            o.seedGiven = true;
        } else if (flag == "--prefs") {
            if (!value(o.prefsFile) || o.prefsFile.empty()) return fail("--prefs needs a file");
        } else if (flag == "--remote-config") {
            if (!value(o.remoteConfigFile) || o.remoteConfigFile.empty()) return fail("--remote-config needs a file");
        } else if (flag == "--analytics-log") {
            if (!value(o.analyticsLogFile) || o.analyticsLogFile.empty()) return fail("--analytics-log needs a file");
        } else if (flag == "--script") {
            if (!value(o.scriptFile) || o.scriptFile.empty()) return fail("--script needs a file");
        } else if (flag == "--trace") {
            if (!value(o.traceFile) || o.traceFile.empty()) return fail("--trace needs a file or -");
        } else if (flag == "--antialiasing") {
            if (!value(v) || !(o.antialiasing = ParseAntialiasing(v))) return fail("--antialiasing needs auto, msaa, edge or none");
        } else if (flag == "--render-scale") {
            if (!value(v) || !(o.renderScale = ParseRenderScale(v))) return fail("--render-scale needs a number from 0.25 to 1");
        } else if (flag == "--raster-threads") {
            // A missing argument and an unreadable one both end as nullopt, so one message covers
            // both. The test is on the optional and not on the number, because 0 is a legal value.
            const std::optional<int> threads = value(v) ? ParseRasterThreads(v) : std::nullopt;
            if (!threads) return fail("--raster-threads needs auto or a number from 0 to 8");
            o.rasterThreads = *threads;
        } else if (flag == "--frame-times") {
            if (!value(o.frameTimesFile) || o.frameTimesFile.empty()) return fail("--frame-times needs a file or -");
        } else if (flag == "--screenshot") {
            if (!value(o.screenshotFile) || o.screenshotFile.empty()) return fail("--screenshot needs a file");
        } else if (flag == "--scene") {
            // Whether a scene with this index exists is found out in Session::Begin, once the
            // scenes are registered.
            if (!value(v) || !ParseInteger(v, o.scene) || o.scene < 0) return fail("--scene needs a build index >= 0");
            o.sceneGiven = true;
        } else if (flag == "--tune") {
            // Parsed here only to refuse a bad text early. The text itself is kept, because
            // Session::Begin parses it again and a recording stores it as written. The reason
            // stays empty when the argument is missing, which selects the general message. That
            // --development is needed is checked in Begin, since it may stand later on the line.
            std::string why;
            if (!value(v) || !ParseTuningOverride(v, why)) return fail(why.empty() ? "--tune needs Type.field=value" : why);
            o.tunes.push_back(v);
        } else if (flag == "--record") {
            if (!value(o.recordFile) || o.recordFile.empty()) return fail("--record needs a file");
        } else if (flag == "--screen") {
            // For "1080x1920" the x is at index 4, giving "1080" and "1920". "x1920" fails on its
            // empty width, and "1080x1920x3" on the height "1920x3". The test for npos comes
            // first, so the substrings are taken only when there is an x.
            const std::size_t x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseInteger(v.substr(0, x), o.screenWidth) ||
                !ParseInteger(v.substr(x + 1), o.screenHeight) || o.screenWidth <= 0 || o.screenHeight <= 0 ||
                o.screenWidth > 16384 || o.screenHeight > 16384) {
                return fail("--screen needs WIDTHxHEIGHT in pixels, e.g. 1080x1920");
            }
            o.screenGiven = true;
        } else {
            return fail("unknown option \"" + flag + "\" (see --help)");
        }
    }
    // Checked once the frame time is known, wherever it stood on the line.
    if (o.frames >= 0 && static_cast<double>(o.frames) * static_cast<double>(o.dt) > kMaxRunSeconds) {
        return fail("--frames " + std::to_string(o.frames) + " at a frame time of " + std::to_string(o.dt) +
                    " s runs longer than a year of game time (31536000 s)");
    }
    return result;
}

int RunHeadless(const RunOptions& options) {
    // The destructor calls End, so whatever Begin had opened is closed even on the early return
    // below. After the explicit End further down, that second call returns at once.
    Session session;
    if (std::string error = session.Begin(options); !error.empty()) {
        hl::Debug::PrintLine("highline: ", error);
        return 2;
    }
    // Decides whether a finished autoplay may stop the loop. With --autoplay --seconds 20 the run
    // goes on for the full 20 s, even if the walker's run is over sooner.
    const bool lengthGiven = options.frames >= 0 || options.seconds >= 0;
    // Must follow Begin, which loads the recording's header. The length comes from --frames, then
    // --seconds, then the recording's frame count or its last check, and last from the default
    // passed here: 600 s for either kind of autoplay, otherwise 10 s, which is 600 frames at 1/60
    // s.
    const long long frames = session.RunFrames(options, options.autoplay || options.autoplayKeys ? kLongestAutoplay : 10.0);
    // A quit is tested before each frame, so one requested while Begin loaded the first scene
    // means that no frame runs.
    for (long long i = 0; i < frames && !session.QuitRequested(); ++i) {
        // The frame time passed here gives way to one the script has set with a dt action, so the
        // loop counts frames and not seconds.
        session.Frame(options.dt);
        if (!lengthGiven && session.AutoplayDone()) break;
    }
    // End has to run before ExitCode: it saves the recording, closes the preference store and
    // reports on the replay, and ExitCode reads those results. Its return value speaks for the
    // trace alone.
    if (!session.End()) {
        std::fprintf(stderr, "highline: the trace could not be written completely\n");
        // A trace that was not written whole outranks a replay result, so a diverged replay exits
        // with this code too.
        return kExitWriteFailed;
    }
    // A failed recording or preference store comes first, then a diverged replay, then one that
    // left checks out. A replay that both diverged and stopped early therefore exits 3, not 4.
    return session.ExitCode();
}

}  // namespace app
