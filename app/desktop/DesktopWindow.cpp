#include "app/desktop/DesktopWindow.h"

#include <algorithm>

#include "app/gl/GlApi.h"

#if defined(__SANITIZE_ADDRESS__)
// The GL and windowing drivers keep small allocations for the life of the process. Unloaded before
// the leak check, they would show up as leaks of no known module that no suppression can name; kept
// loaded, tests/lsan.supp names them. Sanitizer builds only.
extern "C" int dlclose(void* /*handle*/) { return 0; }
#endif

namespace app {

namespace {

constexpr int kDisplayMargin = 64;  // pixels kept free above and below a window fitted to the display

// The window itself is never multisampled: the scene target multisamples off screen when asked
// to, so that the choice can follow the renderer found once the context exists.
void SetContextAttributes() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const Config& config, std::string& error) {
    // Touches reach the game as fingers; SDL's copies of them as mouse clicks would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    std::unique_ptr<DesktopWindow> self(new DesktopWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    self->videoStarted_ = true;

    int width = std::max(1, config.width);
    int height = std::max(1, config.height);
    SDL_Rect usable{};
    if (config.fitToDisplay && !config.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 2 * kDisplayMargin) {
        const double scale = std::min({1.0, static_cast<double>(usable.h - kDisplayMargin) / height,
                                       static_cast<double>(usable.w) / width});
        width = std::max(1, static_cast<int>(width * scale));
        height = std::max(1, static_cast<int>(height * scale));
    }

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SetContextAttributes();
    self->window_ = SDL_CreateWindow("Highline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (self->window_ != nullptr) self->context_ = SDL_GL_CreateContext(self->window_);
    if (self->window_ == nullptr || self->context_ == nullptr) {
        error = std::string("cannot open an OpenGL 3.3 core window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(self->window_, 90, 160);
    if (SDL_GL_MakeCurrent(self->window_, self->context_) != 0) {
        error = std::string("cannot use the OpenGL context: ") + SDL_GetError();
        return nullptr;
    }
    if (std::string missing = gl::Load(SDL_GL_GetProcAddress, gl::Flavor::Desktop); !missing.empty()) {
        error = "the OpenGL driver lacks " + missing;
        return nullptr;
    }
    return self;
}

DesktopWindow::~DesktopWindow() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::WindowSize(int& width, int& height) const noexcept { SDL_GetWindowSize(window_, &width, &height); }

void DesktopWindow::DrawableSize(int& width, int& height) const noexcept {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

int DesktopWindow::RefreshRate() const noexcept {
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool DesktopWindow::Minimized() const noexcept { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

void DesktopWindow::ToggleFullscreen() noexcept {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool DesktopWindow::SetSwapInterval(int interval) noexcept { return SDL_GL_SetSwapInterval(interval) == 0; }

}  // namespace app
