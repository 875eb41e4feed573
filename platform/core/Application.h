#pragma once

#include <string_view>

namespace hl {

// Device and build facts the game may ask about, set by the front-end.
class Application {
public:
    // -1 lets the front-end run as fast as the display paces it.
    [[nodiscard]] static int TargetFrameRate() noexcept { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) noexcept { targetFrameRate_ = fps; }

    // A lower rate the game asks for while little moves (menus, a pause) to save power; 0: none.
    // The front-end keeps the lower of this and the target; headless runs ignore both.
    [[nodiscard]] static int FrameRateCap() noexcept { return frameRateCap_; }
    static void SetFrameRateCap(int fps) noexcept { frameRateCap_ = fps > 0 ? fps : 0; }
    // Whether the game shows a still screen (a menu, an end screen, the pause: no run playing), on
    // which a front-end may keep its picture of the 3D scene while it does not change, and draw
    // it again at a low rate where it changes. False by default.
    [[nodiscard]] static bool StillScreen() noexcept { return stillScreen_; }
    static void SetStillScreen(bool still) noexcept { stillScreen_ = still; }

    [[nodiscard]] static bool IsDevelopmentBuild() noexcept { return development_; }
    static void SetDevelopmentBuild(bool development) noexcept { development_ = development; }

    // Ends the run at the end of the current frame.
    static void Quit() noexcept { quitRequested_ = true; }
    [[nodiscard]] static bool QuitRequested() noexcept { return quitRequested_; }
    static void ClearQuit() noexcept { quitRequested_ = false; }

    // Returns freed heap memory to the system; the nearest thing to a full collection in C++.
    static void CollectGarbage() noexcept;

private:
    static inline int targetFrameRate_ = -1;
    static inline int frameRateCap_ = 0;
    static inline bool stillScreen_ = false;
#ifdef HIGHLINE_DEVELOPMENT
    static inline bool development_ = true;
#else
    static inline bool development_ = false;
#endif
    static inline bool quitRequested_ = false;
};

// The screen in pixels, as the front-end reports it.
class Screen {
public:
    [[nodiscard]] static int Width() noexcept { return width_; }
    [[nodiscard]] static int Height() noexcept { return height_; }
    // The display's refresh rate; a display that reports none counts as 60 Hz.
    [[nodiscard]] static int RefreshRate() noexcept { return refreshRate_ > 0 ? refreshRate_ : 60; }
    static void SetSize(int width, int height) noexcept {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    static void SetRefreshRate(int hz) noexcept { refreshRate_ = hz; }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline int refreshRate_ = 0;
};

}  // namespace hl
