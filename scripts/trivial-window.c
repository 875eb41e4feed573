/* The floor a still screen is held against: a 540 x 960 OpenGL window that only clears and swaps,
 * paced by sleeping at the frame rate given (default 30), for the seconds given (default 15).
 * scripts/measure-cpu.sh builds and measures it beside the game. */
#include <SDL.h>
#include <SDL_opengl.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    const int fps = argc > 1 ? atoi(argv[1]) : 30;
    const int seconds = argc > 2 ? atoi(argv[2]) : 15;
    if (fps <= 0 || seconds <= 0 || SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "trivial-window: %s\n", fps <= 0 || seconds <= 0 ? "usage: trivial-window [FPS] [SECONDS]" : SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("trivial", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != NULL ? SDL_GL_CreateContext(window) : NULL;
    if (context == NULL) {
        fprintf(stderr, "trivial-window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetSwapInterval(0);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / (Uint64)fps;
    const Uint64 end = SDL_GetPerformanceCounter() + (Uint64)seconds * frequency;
    Uint64 next = SDL_GetPerformanceCounter();
    for (int frame = 0; SDL_GetPerformanceCounter() < end; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return 0;
        }
        glClearColor(0.2f, 0.3f, 0.5f + 0.1f * (float)(frame & 1), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        next += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now) SDL_Delay((Uint32)((next - now) * 1000 / frequency));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
