#include "app/gl/GlApi.h"

namespace app::gl {

namespace {

Flavor loadedFlavor = Flavor::Desktop;

}  // namespace

std::string Load(ProcLoader loader, Flavor flavor) {
    loadedFlavor = flavor;
    std::string missing;
    // NOTE: hosts return void*; a function pointer of the right type is what GL promises behind it.
#define HL_GL_LOAD(type, name)                                                           \
    name = reinterpret_cast<type>(loader("gl" #name));                                   \
    if (name == nullptr) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
#define HL_GL_CLEAR(type, name) name = nullptr;
    HL_GL_FUNCTIONS(HL_GL_LOAD)
    if (flavor == Flavor::Desktop) {
        HL_GL_DESKTOP_FUNCTIONS(HL_GL_LOAD)
        HL_GL_ES_FUNCTIONS(HL_GL_CLEAR)
    } else {
        HL_GL_ES_FUNCTIONS(HL_GL_LOAD)
        HL_GL_DESKTOP_FUNCTIONS(HL_GL_CLEAR)
    }
#undef HL_GL_CLEAR
#undef HL_GL_LOAD
    return missing;
}

Flavor LoadedFlavor() noexcept { return loadedFlavor; }

const char* ShaderPrologue() noexcept {
    // ES has no default precision for floats in fragment shaders; high precision keeps the fog and
    // the lighting the same as on the desktop.
    return loadedFlavor == Flavor::Es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                      : "#version 330 core\n";
}

const char* GlslVersion() noexcept { return loadedFlavor == Flavor::Es ? "#version 300 es" : "#version 330 core"; }

void SetClearDepth(float depth) noexcept {
    if (ClearDepth != nullptr) {
        ClearDepth(depth);
    } else if (ClearDepthf != nullptr) {
        ClearDepthf(depth);
    }
}

}  // namespace app::gl
