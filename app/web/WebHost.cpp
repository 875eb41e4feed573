#include "app/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "app/gl/GlApi.h"
#include "app/gl/GlFrameRenderer.h"
#include "app/gl/HostLog.h"
#include "app/run/GraphicsChoice.h"
#include "app/run/Session.h"
#include "app/run/SharedGhost.h"
#include "app/web/WebAudio.h"
#include "app/web/WebInput.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Url.h"
#include "platform/services/Vibration.h"
#include "shell/flow/DailyCourse.h"
#include "platform/services/VibrationBackend.h"
#if HIGHLINE_DEVELOPMENT
#include "app/dev/DevOverlay.h"
#endif

// The page's side of the host (web/highline-page.js): its canvas measure, links, vibration and the
// frame-time figures the tests and the performance page read.
EM_JS(void, hl_page_open_link, (const char* url), {
    // The press that asked for the page is at most a few frames old: the browser still counts it as
    // the player's gesture, so the new tab is not blocked.
    window.open(UTF8ToString(url), '_blank', 'noopener');
    if (Module.hlOnLink) Module.hlOnLink(UTF8ToString(url));
});
EM_JS(void, hl_page_vibrate, (const double* pattern, int count, int repeat), {
    if (!navigator.vibrate) return;
    const steps = [];
    for (let i = 0; i < count; ++i) steps.push(HEAPF64[(pattern >> 3) + i]);
    Module.hlVibrate(steps, repeat);
});
EM_JS(void, hl_page_vibrate_cancel, (), {
    if (Module.hlVibrate) Module.hlVibrate([], -1);
});
// The renderer's own name: a browser reports "WebKit WebGL" to GL_RENDERER and the real one
// through its debug extension, where it gives it.
EM_JS(char*, hl_page_unmasked_renderer, (), {
    const gl = typeof GLctx !== 'undefined' ? GLctx : null;
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    const name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : null;
    if (!name) return 0;
    const size = lengthBytesUTF8(name) + 1;
    const text = _malloc(size);
    stringToUTF8(name, text, size);
    return text;
});
EM_JS(void, hl_page_frame_done, (double seconds, double busy), {
    if (Module.hlFrameDone) Module.hlFrameDone(seconds, busy);
});
// A file the game hands the player: the page offers it as a download (web/highline-page.js).
EM_JS(void, hl_page_offer_file, (const char* name, const char* bytes, int size), {
    Module.hlOfferFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});

namespace app::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kLongestStep = 0.1;  // seconds: a frame after a stall steps at most this far

PFNGLGETSTRINGPROC g_getString = nullptr;

// glGetString with the renderer's real name, so that the quality settings know a software renderer.
const GLubyte* GetString(GLenum name) {
    if (name == GL_RENDERER) {
        static const char* unmasked = hl_page_unmasked_renderer();
        if (unmasked != nullptr) return reinterpret_cast<const GLubyte*>(unmasked);
    }
    return g_getString(name);
}

void* LoadGl(const char* name) {
    void* function = emscripten_webgl_get_proc_address(name);
    if (std::string_view(name) == "glGetString" && function != nullptr) {
        g_getString = reinterpret_cast<PFNGLGETSTRINGPROC>(function);
        return reinterpret_cast<void*>(&GetString);
    }
    return function;
}

// navigator.vibrate for the engine's requests. The engine's patterns start with a pause (as a
// phone's do); the page's helper turns them into the browser's on-first form and repeats them.
class WebVibration final : public hl::VibrationBackend {
public:
    void Vibrate(long long milliseconds) override {
        const double steps[] = {0.0, static_cast<double>(milliseconds)};
        hl_page_vibrate(steps, 2, -1);
    }
    void Vibrate(std::span<const long long> pattern, int repeat) override {
        std::vector<double> steps(pattern.begin(), pattern.end());
        hl_page_vibrate(steps.data(), static_cast<int>(steps.size()), repeat);
    }
    void Cancel() override { hl_page_vibrate_cancel(); }
};

struct Page {
    RunOptions options;
    WebInput input;
    WebAudio audio;
    WebVibration vibration;
    GlFrameRenderer renderer;
    Session session;
#if HIGHLINE_DEVELOPMENT
    std::unique_ptr<DevOverlay> overlay;
#endif
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int width = 0, height = 0;
    double last = 0.0;
    std::uint64_t frame = 0;
    int fixedSteps = 0;  // > 0: each picture follows this many steps of the fixed --dt (a test harness's)
    bool focusLostFed = false;
    bool audioResumed = false;
    bool mouseDown = false;
    bool replaying = false;  // a recording plays at its own screen size, whatever the canvas's
    bool replayReported = false;
    hl::Key saveKey = hl::Key::F5;
    hl::Vec2 mouse{0.0f};
};

Page* g_page = nullptr;  // the one run of the page; it lives as long as the page

// The canvas's drawing buffer follows its size on the page at the device's pixel ratio.
void Measure(Page& page, bool tellSession) {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(cssWidth * ratio + 0.5));
    const int height = std::max(1, static_cast<int>(cssHeight * ratio + 0.5));
    if (width != page.width || height != page.height) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        page.width = width;
        page.height = height;
        if (tellSession && !page.replaying) page.session.SetScreenSize(width, height);
    }
    page.input.SetGeometry(cssWidth, cssHeight, width, height);
}

void GestureSeen(Page& page) {
    if (page.audioResumed) return;
    WebAudio::Resume();
    page.audioResumed = true;
}

// Focus lost and the page hidden are the desktop's focus loss: the game pauses, and stays paused
// when the page comes back until the player resumes it.
void FocusChanged(Page& page, bool focused) {
    if (!focused) {
        page.input.ReleaseAll();
        if (!page.focusLostFed) hl::Input::FeedFocus(false);
        page.focusLostFed = true;
    } else {
        if (page.focusLostFed) hl::Input::FeedFocus(true);
        page.focusLostFed = false;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    Page& page = *static_cast<Page*>(data);
    GestureSeen(page);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        const double x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: page.input.TouchStarted(t.identifier, x, y); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: page.input.TouchMoved(t.identifier, x, y); break;
            default: page.input.TouchEnded(t.identifier, x, y); break;
        }
    }
    return EM_TRUE;  // no scrolling, zooming or synthesised mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    Page& page = *static_cast<Page*>(data);
    const double x = static_cast<double>(event->targetX), y = static_cast<double>(event->targetY);
    page.mouse = hl::Vec2(static_cast<float>(x), static_cast<float>(y));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        page.input.MouseMoved(x, y);
        return EM_TRUE;
    }
    if (event->button != 0) return EM_FALSE;
    GestureSeen(page);
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    page.mouseDown = down;
#if HIGHLINE_DEVELOPMENT
    // A press on a developer window is the overlay's, not the game's.
    if (down && page.overlay && page.overlay->Visible() && page.renderer.Ui().WantsMouse()) return EM_TRUE;
#endif
    page.input.MouseButton(down, x, y);
    return EM_TRUE;
}

// The key that saves the run so far as a recording, as on the desktop: the preference
// "ReplaySaveKey" (a letter or F1 to F12, as scripts name keys), else F5.
hl::Key ReplaySaveKey() {
    const std::string name = hl::PlayerPrefs::GetString("ReplaySaveKey", "f5");
    if (const std::optional<int> key = hl::KeyFromName(name)) {
        const bool letter = *key >= static_cast<int>(hl::Key::A) && *key <= static_cast<int>(hl::Key::Z);
        const bool function = *key >= static_cast<int>(hl::Key::F1) && *key <= static_cast<int>(hl::Key::F12);
        if (letter || function) return static_cast<hl::Key>(*key);
    }
    if (name != "f5") HostLog("ReplaySaveKey \"" + name + "\" is not a letter or F1 to F12; F5 saves replays");
    return hl::Key::F5;
}

// The run so far as a recording, offered as a download named after the moment it was saved.
void OfferReplay(Page& page) {
    const std::string text = page.session.RecordingText();
    if (text.empty()) {
        page.renderer.Ui().ShowNotice("Replay not saved: this run records nothing");
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "replay-%Y%m%d-%H%M%S.script", &local);
    hl_page_offer_file(name, text.data(), static_cast<int>(text.size()));
    HostLog(std::string("replay offered as ") + name + " (replay it with: highline --headless --script " + name + " --trace -)");
    page.renderer.Ui().ShowNotice(std::string("Replay saved: ") + name);
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
    Page& page = *static_cast<Page*>(data);
    GestureSeen(page);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (WebInput::KeyFromCode(event->code) == page.saveKey) {
        // The page's key, never the game's.
        if (down && !event->repeat) OfferReplay(page);
        return EM_TRUE;
    }
#if HIGHLINE_DEVELOPMENT
    if (page.overlay && WebInput::KeyFromCode(event->code) == DevOverlay::kToggleKey) {
        if (down && !event->repeat) page.overlay->Toggle();
        return EM_TRUE;
    }
#endif
    return page.input.KeyChanged(event->code, down, event->repeat != 0) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
    FocusChanged(*static_cast<Page*>(data), type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    FocusChanged(*static_cast<Page*>(data), event->hidden == 0);
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    Measure(*static_cast<Page*>(data), true);
    return EM_FALSE;
}

void Frame() {
    Page& page = *g_page;
    const double now = emscripten_get_now();
    double dt = std::clamp((now - page.last) / 1000.0, 1e-4, kLongestStep);
    page.last = now;
    Measure(page, true);
    if (page.fixedSteps > 0) {
        // A harness's fast run: several steps of the fixed frame time, then one picture.
        for (int i = 0; i < page.fixedSteps; ++i) page.session.Frame(page.options.dt);
        dt = page.options.dt * page.fixedSteps;
    } else {
        page.session.Frame(static_cast<float>(dt));
    }
    if (page.replaying && !page.replayReported && page.session.ReplayOver()) {
        // The page plays on after the recording's end: how the replay went is said then.
        page.replayReported = true;
        page.session.ReportReplayEnd();
        page.renderer.Ui().ShowNotice(page.session.ReplayDiverged() ? "Replay ended: it no longer plays like its recording"
                                                                     : "Replay ended: it played like its recording");
    }
    page.audio.Update();
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = static_cast<float>(dt);
    // ImGui's mouse for the developer overlay, in CSS pixels (the painter scales it to the canvas).
    io.DisplaySize = ImVec2(static_cast<float>(page.width), static_cast<float>(page.height));
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    io.MousePos = ImVec2(page.mouse.x * static_cast<float>(page.width / std::max(1.0, cssWidth)),
                         page.mouse.y * static_cast<float>(page.height / std::max(1.0, cssHeight)));
    io.MouseDown[0] = page.mouseDown;
    // A still screen that shows what it showed is not drawn again: the canvas keeps its picture
    // (the context preserves its drawing buffer), and a phone saves the work.
    page.renderer.Render(page.width, page.height, page.frame++, true);
    hl_page_frame_done(page.session.RunTime(), (emscripten_get_now() - now) / 1000.0);
}

}  // namespace

int StartPage(RunOptions options, bool storeRefused) {
    auto page = std::make_unique<Page>();
    page->options = options;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // With an alpha channel the canvas's buffer has the format of the multisampled scene, which
    // WebGL 2 needs for resolving it straight into the canvas; the game draws it opaque.
    attributes.alpha = EM_TRUE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.antialias = EM_FALSE;  // the scene target smooths edges itself, as on the desktop
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // screenshots of the canvas read what was drawn
    page->context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (page->context <= 0) {
        HostLog("this browser has no WebGL 2: the game cannot draw");
        return 2;
    }
    emscripten_webgl_make_context_current(page->context);
    if (const std::string missing = gl::Load(LoadGl, gl::Flavor::Es); !missing.empty()) {
        HostLog("WebGL 2 lacks " + missing);
        return 2;
    }
    Measure(*page, false);
    if (const std::string error = page->renderer.Init(page->height); !error.empty()) {
        HostLog(error);
        return 2;
    }
    if (std::string why; page->audio.Open(why)) {
        hl::Audio::SetBackend(&page->audio.Mixer());
    } else {
        HostLog(why);
    }
    hl::Vibration::SetBackend(&page->vibration);
    hl::Url::SetOpener([](const std::string& url) {
        hl_page_open_link(url.c_str());
        return true;
    });
    RunOptions run = options;
    run.screenWidth = page->width;
    run.screenHeight = page->height;
    // A recording replayed by the page plays at the screen it was recorded on, so that its presses
    // land where they did; the canvas shows it scaled.
    page->replaying = !options.scriptFile.empty() && !options.screenGiven &&
                      EM_ASM_INT({ return Module.hlReplaying ? 1 : 0; }) != 0;
    run.screenGiven = !page->replaying;
    run.inWindow = true;
    if (storeRefused) {
        // The store is in memory only; what the player changes lasts until the page closes.
        HostLog("the browser refused storage: settings and records last only until the page closes");
    }
    if (const std::string error = page->session.Begin(run); !error.empty()) {
        HostLog(error);
        return 2;
    }
    std::vector<std::string> complaints;
    const GraphicsSettings graphics = ChooseGraphics(options, complaints);
    for (const std::string& complaint : complaints) HostLog(complaint);
    HostLog(page->renderer.Configure(graphics));
#if HIGHLINE_DEVELOPMENT
    if (hl::Application::IsDevelopmentBuild()) {
        page->overlay = std::make_unique<DevOverlay>();
        DevOverlay* drawn = page->overlay.get();
        Session* session = &page->session;
        page->renderer.Ui().SetOverlay([drawn, session](int w, int h) { drawn->Draw(session->GetEngine(), w, h); });
    }
#endif

    void* data = page.get();
    emscripten_set_touchstart_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, data, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnFocus);
    emscripten_set_visibilitychange_callback(data, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnResize);

    page->saveKey = ReplaySaveKey();
    page->fixedSteps = std::clamp(EM_ASM_INT({ return Module.hlFixedSteps | 0; }), 0, 100);
    page->last = emscripten_get_now();
    g_page = page.release();
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}

}  // namespace app::web

// The page's file hooks (web/highline-page.js calls them through ccall).
extern "C" {

// An uploaded or dropped file's bytes, as a ghost to race on its day's daily course. Returns the
// line to show the player (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* hl_page_take_ghost(const char* name, const char* bytes, int size) {
    static std::string said;
    const app::SharedGhost::Result ghost =
        app::SharedGhost::FromBytes(std::string_view(bytes, static_cast<std::size_t>(std::max(0, size))), name);
    app::HostLog(ghost.message);
    said = ghost.taken ? "Ghost loaded: it races on the next daily run" : ghost.message;
    return said.c_str();
}

// Offers the day's best of each mini-game as a ghost file to download; returns how many it offered.
EMSCRIPTEN_KEEPALIVE int hl_page_offer_days_best() {
    int offered = 0;
    for (int level = 0; level < 2; ++level) {
        const std::string bytes = app::SharedGhost::DaysBest(level);
        if (bytes.empty()) continue;
        // Named as the game keeps it, so that a desktop player can drop it as it comes.
        const std::string name = "ghost-" + DailyDate::Text(DailyCourse::Day()) + (level == 0 ? "-slackline" : "-zipline") + ".ghost";
        hl_page_offer_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        ++offered;
    }
    return offered;
}

// The run so far as a recording to download (the page's button; the save key does the same).
EMSCRIPTEN_KEEPALIVE void hl_page_offer_replay() {
    if (app::web::g_page != nullptr) app::web::OfferReplay(*app::web::g_page);
}

}  // extern "C"
