/*
 * Stands in for the SDL2 and SDL2_mixer functions with definitions of the same names that pass
 * each call on to the real library. A forwarder's first call goes through Lookup to Resolve, which
 * gets the library's handle from Open and the address from dlsym; later calls use the stored
 * pointer directly. The handles sit in one table shared by all threads behind a mutex.
 * LoadDesktopLibraries fills that table up front and reports a failure as text, whereas a failure
 * met inside a forwarder ends the process.
 */
#include "app/desktop/DesktopLibraries.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <SDL.h>
#include <SDL_mixer.h>

namespace app {
namespace {

// The values serve as indices: kSdl is 0 and kMixer is 1, both in kLibraryFiles and in
// Handles::open. A new library needs a file name at the same position, a larger size for both
// arrays and a place in LoadDesktopLibraries' loop.
enum class Library { kSdl, kMixer };

// The libraries by their run-time names (their sonames), in Library's order.
constexpr std::array<const char*, 2> kLibraryFiles = {"libSDL2-2.0.so.0", "libSDL2_mixer-2.0.so.0"};

struct Handles {
    // Guards `open`. The static in each forwarder has its own guard, so two different functions
    // first called on two threads can reach Open at the same time.
    std::mutex mutex;
    // Null means not opened yet, or that the last attempt failed; the braces start every slot that
    // way.
    std::array<void*, 2> open{};
};

// A local static is built on the first call, so the table is ready even for a forwarder that runs
// during static initialisation.
Handles& TheHandles() {
    static Handles handles;
    return handles;
}

// The library's handle, opened on first use; nullptr (and the reason in `error`) when it cannot be.
void* Open(Library library, std::string* error) {
    Handles& handles = TheHandles();
    // Held across dlopen and the store, so a second thread waits and then finds the finished
    // handle.
    const std::lock_guard lock(handles.mutex);
    // A reference to the slot, so that the assignment below is kept for later calls.
    void*& handle = handles.open[static_cast<std::size_t>(library)];
    if (handle == nullptr) {
        // RTLD_NOW binds the library's undefined functions here, so one that cannot be bound fails
        // the open instead of a later call. A failure leaves the slot null, and the next call
        // tries again.
        handle = dlopen(kLibraryFiles[static_cast<std::size_t>(library)], RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr && error != nullptr) {
            // Read once and straight after the failure, because dlerror clears its message when it
            // returns it. It may return null; the file name then stands in, so `error` never stays
            // empty after a failure.
            const char* why = dlerror();
            *error = why != nullptr ? why : kLibraryFiles[static_cast<std::size_t>(library)];
        }
    }
    // Stays usable after the lock is released, as nothing here closes a handle.
    return handle;
}

// The address of `name` in the library. Window runs opened the libraries before their first call
// (LoadDesktopLibraries), so a failure here is a library without a function it should have, or a
// call into one from a run that did not check: nothing sensible can follow, so the process stops
// and says why.
void* Resolve(Library library, const char* name) {
    std::string error;
    void* handle = Open(library, &error);
    // A null handle must not reach dlsym: glibc takes it as RTLD_DEFAULT and searches the
    // program's global symbols, where the forwarder of the same name could turn up. With a real
    // handle the search covers that library and its dependencies.
    void* address = handle != nullptr ? dlsym(handle, name) : nullptr;
    if (address == nullptr) {
        // The last part tells the two failures apart: dlopen's reason when the library did not
        // open, the file name when it opened but lacks the function. Mix_Pause missing from an
        // opened mixer gives "highline: Mix_Pause is not available: libSDL2_mixer-2.0.so.0".
        std::fprintf(stderr, "highline: %s is not available: %s\n", name,
                     handle == nullptr ? error.c_str() : kLibraryFiles[static_cast<std::size_t>(library)]);
        std::abort();
    }
    return address;
}

// `Function` appears only in the return type, so callers must name it. Nothing checks it against
// the library's real signature; the name alone picks the address.
template <typename Function>
Function Lookup(Library library, const char* name) {
    Function function = nullptr;
    void* address = Resolve(library, name);
    // The copy below moves exactly this many bytes, so a platform with differing pointer sizes
    // fails to compile.
    static_assert(sizeof function == sizeof address);
    std::memcpy(&function, &address, sizeof function);  // a data pointer to a function pointer, as dlsym's callers must
    return function;
}

}  // namespace

std::string LoadDesktopLibraries() {
    std::string error;
    for (const Library library : {Library::kSdl, Library::kMixer}) {
        // Stops at the first failure: without SDL the mixer is not tried, and if only the mixer
        // fails, SDL's handle stays open in the table.
        if (Open(library, &error) == nullptr) return error;
    }
    // Says only that both libraries opened. A function missing from one of them still shows up at
    // its first call, in Resolve.
    return {};
}

}  // namespace app

// Each function forwards to the library's own, looked up once (a thread-safe local static).
#define HL_FORWARD(LIBRARY, RESULT, NAME, PARAMETERS, ARGUMENTS)                                       \
    RESULT NAME PARAMETERS {                                                                           \
        using Function = RESULT(*) PARAMETERS;                                                         \
        static const Function function = app::Lookup<Function>(app::Library::LIBRARY, #NAME);          \
        return function ARGUMENTS;                                                                     \
    }

extern "C" {

// The parentheses around parameters and arguments keep their commas from splitting the macro's own
// arguments. The last argument repeats the parameter names in order, and (void) pairs with ().
// This entry looks up "SDL_AddTimer" in kSdl's library and calls it with (interval, callback,
// param).
HL_FORWARD(kSdl, SDL_TimerID, SDL_AddTimer, (Uint32 interval, SDL_TimerCallback callback, void* param),
           (interval, callback, param))
HL_FORWARD(kSdl, int, SDL_BuildAudioCVT,
           (SDL_AudioCVT * cvt, SDL_AudioFormat srcFormat, Uint8 srcChannels, int srcRate, SDL_AudioFormat dstFormat,
            Uint8 dstChannels, int dstRate),
           (cvt, srcFormat, srcChannels, srcRate, dstFormat, dstChannels, dstRate))
HL_FORWARD(kSdl, int, SDL_CaptureMouse, (SDL_bool enabled), (enabled))
HL_FORWARD(kSdl, int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt))
HL_FORWARD(kSdl, SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id))
HL_FORWARD(kSdl, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
           (title, x, y, w, h, flags))
HL_FORWARD(kSdl, void, SDL_DestroyWindow, (SDL_Window * window), (window))
HL_FORWARD(kSdl, void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor))
HL_FORWARD(kSdl, SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
HL_FORWARD(kSdl, void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
HL_FORWARD(kSdl, void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
HL_FORWARD(kSdl, void*, SDL_GL_GetProcAddress, (const char* proc), (proc))
HL_FORWARD(kSdl, int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
HL_FORWARD(kSdl, void, SDL_GL_ResetAttributes, (void), ())
HL_FORWARD(kSdl, int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
HL_FORWARD(kSdl, int, SDL_GL_SetSwapInterval, (int interval), (interval))
HL_FORWARD(kSdl, void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
HL_FORWARD(kSdl, void, SDL_GameControllerClose, (SDL_GameController * controller), (controller))
HL_FORWARD(kSdl, Sint16, SDL_GameControllerGetAxis, (SDL_GameController * controller, SDL_GameControllerAxis axis),
           (controller, axis))
HL_FORWARD(kSdl, Uint8, SDL_GameControllerGetButton, (SDL_GameController * controller, SDL_GameControllerButton button),
           (controller, button))
HL_FORWARD(kSdl, SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * controller), (controller))
HL_FORWARD(kSdl, SDL_bool, SDL_GameControllerHasRumble, (SDL_GameController * controller), (controller))
HL_FORWARD(kSdl, SDL_GameController*, SDL_GameControllerOpen, (int joystickIndex), (joystickIndex))
HL_FORWARD(kSdl, int, SDL_GameControllerRumble,
           (SDL_GameController * controller, Uint16 lowFrequency, Uint16 highFrequency, Uint32 durationMs),
           (controller, lowFrequency, highFrequency, durationMs))
HL_FORWARD(kSdl, char*, SDL_GetClipboardText, (void), ())
HL_FORWARD(kSdl, const char*, SDL_GetCurrentAudioDriver, (void), ())
HL_FORWARD(kSdl, int, SDL_GetCurrentDisplayMode, (int displayIndex, SDL_DisplayMode* mode), (displayIndex, mode))
HL_FORWARD(kSdl, const char*, SDL_GetCurrentVideoDriver, (void), ())
HL_FORWARD(kSdl, int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
HL_FORWARD(kSdl, const char*, SDL_GetError, (void), ())
HL_FORWARD(kSdl, Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y))
HL_FORWARD(kSdl, const char*, SDL_GetKeyName, (SDL_Keycode key), (key))
HL_FORWARD(kSdl, SDL_Window*, SDL_GetKeyboardFocus, (void), ())
HL_FORWARD(kSdl, SDL_Keymod, SDL_GetModState, (void), ())
HL_FORWARD(kSdl, SDL_Window*, SDL_GetMouseFocus, (void), ())
HL_FORWARD(kSdl, Uint32, SDL_GetMouseState, (int* x, int* y), (x, y))
HL_FORWARD(kSdl, Uint64, SDL_GetPerformanceCounter, (void), ())
HL_FORWARD(kSdl, Uint64, SDL_GetPerformanceFrequency, (void), ())
HL_FORWARD(kSdl, int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window))
HL_FORWARD(kSdl, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
HL_FORWARD(kSdl, void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))
HL_FORWARD(kSdl, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
HL_FORWARD(kSdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
HL_FORWARD(kSdl, SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick))
HL_FORWARD(kSdl, int, SDL_OpenURL, (const char* url), (url))
HL_FORWARD(kSdl, int, SDL_PollEvent, (SDL_Event * event), (event))
HL_FORWARD(kSdl, void, SDL_Quit, (void), ())
HL_FORWARD(kSdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
HL_FORWARD(kSdl, SDL_bool, SDL_RemoveTimer, (SDL_TimerID id), (id))
HL_FORWARD(kSdl, int, SDL_SetClipboardText, (const char* text), (text))
HL_FORWARD(kSdl, void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor))
HL_FORWARD(kSdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
HL_FORWARD(kSdl, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
HL_FORWARD(kSdl, void, SDL_SetWindowMinimumSize, (SDL_Window * window, int minW, int minH), (window, minW, minH))
HL_FORWARD(kSdl, int, SDL_ShowCursor, (int toggle), (toggle))
HL_FORWARD(kSdl, int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))
HL_FORWARD(kSdl, void, SDL_WarpMouseInWindow, (SDL_Window * window, int x, int y), (window, x, y))
HL_FORWARD(kSdl, void, SDL_free, (void* memory), (memory))

HL_FORWARD(kMixer, int, Mix_AllocateChannels, (int channels), (channels))
HL_FORWARD(kMixer, void, Mix_CloseAudio, (void), ())
HL_FORWARD(kMixer, int, Mix_ExpireChannel, (int channel, int ticks), (channel, ticks))
HL_FORWARD(kMixer, void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
HL_FORWARD(kMixer, Mix_Chunk*, Mix_GetChunk, (int channel), (channel))
HL_FORWARD(kMixer, int, Mix_HaltChannel, (int channel), (channel))
HL_FORWARD(kMixer, int, Mix_OpenAudioDevice,
           (int frequency, Uint16 format, int channels, int chunkSize, const char* device, int allowedChanges),
           (frequency, format, channels, chunkSize, device, allowedChanges))
HL_FORWARD(kMixer, void, Mix_Pause, (int channel), (channel))
HL_FORWARD(kMixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
HL_FORWARD(kMixer, int, Mix_Playing, (int channel), (channel))
HL_FORWARD(kMixer, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels), (frequency, format, channels))
HL_FORWARD(kMixer, Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * memory, Uint32 length), (memory, length))
HL_FORWARD(kMixer, void, Mix_Resume, (int channel), (channel))
HL_FORWARD(kMixer, int, Mix_Volume, (int channel, int volume), (channel, volume))

}  // extern "C"
