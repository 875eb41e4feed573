#pragma once

#include <memory>
#include <string>

#include <SDL.h>

namespace app {

// The SDL window with its OpenGL 3.3 core context. Portrait by default; resizable; F11 (handled
// by the runner) switches to desktop full screen and back. Sizes are reported in SDL's window
// coordinates and in drawable pixels, which differ on high-DPI displays.
class DesktopWindow {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    struct Config {
        int width = kDefaultWidth;   // window coordinates
        int height = kDefaultHeight;
        bool hidden = false;         // for screenshots: the picture is drawn off screen
        bool fitToDisplay = true;    // shrink (keeping the shape) when the display is smaller
    };

    // Starts SDL's video, opens the window and makes its context current. On failure returns
    // nullptr and sets `error` to a message that says what failed.
    [[nodiscard]] static std::unique_ptr<DesktopWindow> Open(const Config& config, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    [[nodiscard]] SDL_Window* Handle() const noexcept { return window_; }
    [[nodiscard]] SDL_GLContext Context() const noexcept { return context_; }

    void WindowSize(int& width, int& height) const noexcept;
    void DrawableSize(int& width, int& height) const noexcept;
    // The refresh rate of the display the window is on, in Hz; 0 when the display reports none.
    [[nodiscard]] int RefreshRate() const noexcept;
    [[nodiscard]] bool Minimized() const noexcept;

    void ToggleFullscreen() noexcept;
    // Returns false when the driver refuses the interval.
    bool SetSwapInterval(int interval) noexcept;
    void Swap() noexcept { SDL_GL_SwapWindow(window_); }

private:
    DesktopWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
};

}  // namespace app
