#pragma once

#include <string>

#include <SDL.h>

namespace app {

// Dear ImGui's SDL2 platform back end on the UI painter's ImGui context: the window's size, the
// mouse and the keyboard for the developer overlay's windows. Start it after the painter's Init and
// end it (destroy it) before the painter; NewFrame goes before each of the painter's frames.
class DesktopImGuiPlatform {
public:
    DesktopImGuiPlatform() = default;
    ~DesktopImGuiPlatform();
    DesktopImGuiPlatform(const DesktopImGuiPlatform&) = delete;
    DesktopImGuiPlatform& operator=(const DesktopImGuiPlatform&) = delete;

    // Empty on success.
    [[nodiscard]] std::string Init(SDL_Window* window, SDL_GLContext context);
    void ProcessEvent(const SDL_Event& event);
    void NewFrame();

private:
    bool started_ = false;
};

}  // namespace app
