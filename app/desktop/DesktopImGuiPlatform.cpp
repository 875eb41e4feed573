/*
 * Forwards window events and frame starts to ImGui's SDL2 back end once Init has succeeded;
 * started_ guards those calls and the shutdown, so after a failed Init they do nothing.
 */
#include "app/desktop/DesktopImGuiPlatform.h"

#if __has_include(<imgui_impl_sdl2.h>)
#include <imgui_impl_sdl2.h>
#else
#include <imgui_impl_sdl.h>
#endif

namespace app {

DesktopImGuiPlatform::~DesktopImGuiPlatform() {
    if (started_) ImGui_ImplSDL2_Shutdown();
}

std::string DesktopImGuiPlatform::Init(SDL_Window* window, SDL_GLContext context) {
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context)) return "cannot start ImGui's SDL2 back end";
    started_ = true;
    return {};
}

void DesktopImGuiPlatform::ProcessEvent(const SDL_Event& event) {
    if (started_) ImGui_ImplSDL2_ProcessEvent(&event);
}

void DesktopImGuiPlatform::NewFrame() {
    if (started_) ImGui_ImplSDL2_NewFrame();
}

}  // namespace app
