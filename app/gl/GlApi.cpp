#include "app/gl/GlApi.h"

#include <SDL.h>

namespace app::gl {

std::string Load() {
    std::string missing;
    // NOTE: SDL returns void*; a function pointer of the right type is what GL promises behind it.
#define HL_GL_LOAD(type, name)                                                           \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                    \
    if (name == nullptr) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    HL_GL_FUNCTIONS(HL_GL_LOAD)
#undef HL_GL_LOAD
    return missing;
}

}  // namespace app::gl
