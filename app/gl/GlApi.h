#pragma once

#include <string>

#include <GL/glcorearb.h>

// The OpenGL functions the renderer calls: the common ground of OpenGL 3.3 core and OpenGL ES 3.0,
// loaded at run time through the host's loader once a context exists (the desktop hands in SDL's,
// a browser host its own). They live in app::gl as gl::Clear, gl::DrawElements, ... so that
// nothing here collides with the prototypes a system GL header might declare.
namespace app::gl {

#define HL_GL_FUNCTIONS(X)                                                 \
    X(PFNGLGETSTRINGPROC, GetString)                                       \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                   \
    X(PFNGLGETERRORPROC, GetError)                                         \
    X(PFNGLVIEWPORTPROC, Viewport)                                         \
    X(PFNGLSCISSORPROC, Scissor)                                           \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                     \
    X(PFNGLCLEARPROC, Clear)                                               \
    X(PFNGLENABLEPROC, Enable)                                             \
    X(PFNGLDISABLEPROC, Disable)                                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                       \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                               \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                       \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                       \
    X(PFNGLCULLFACEPROC, CullFace)                                         \
    X(PFNGLFRONTFACEPROC, FrontFace)                                       \
    X(PFNGLCOLORMASKPROC, ColorMask)                                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                 \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                 \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                               \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                   \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                         \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                 \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                               \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                 \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                     \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                   \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                               \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                     \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                       \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                     \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                     \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                         \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                         \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                     \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                     \
    X(PFNGLBUFFERDATAPROC, BufferData)                                     \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                               \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)           \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                   \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                             \
    X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f)                             \
    X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f)                             \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                 \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                     \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)             \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                         \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                   \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                           \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                   \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                     \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                   \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                     \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                   \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                             \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                     \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                               \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                 \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                       \
    X(PFNGLFINISHPROC, Finish)

// Functions that only one of the two flavours has; the other flavour leaves them null.
#define HL_GL_DESKTOP_FUNCTIONS(X) X(PFNGLCLEARDEPTHPROC, ClearDepth)
#define HL_GL_ES_FUNCTIONS(X) X(PFNGLCLEARDEPTHFPROC, ClearDepthf)

#define HL_GL_DECLARE(type, name) inline type name = nullptr;
HL_GL_FUNCTIONS(HL_GL_DECLARE)
HL_GL_DESKTOP_FUNCTIONS(HL_GL_DECLARE)
HL_GL_ES_FUNCTIONS(HL_GL_DECLARE)
#undef HL_GL_DECLARE

// The kind of context the host made.
enum class Flavor {
    Desktop,  // OpenGL 3.3 core profile
    Es,       // OpenGL ES 3.0 (WebGL 2 in a browser)
};

// The host's look-up of a GL function by name ("glClear"); nullptr for one it does not have.
using ProcLoader = void* (*)(const char* name);

// Loads every function above that the flavour has from the current context through `loader`.
// Returns an empty string on success, or the names that the driver does not provide.
[[nodiscard]] std::string Load(ProcLoader loader, Flavor flavor);

// The flavour of the last Load.
[[nodiscard]] Flavor LoadedFlavor() noexcept;

// The first lines of every shader for the loaded flavour: the #version line, and on ES the
// default precisions. Shader sources start after them.
[[nodiscard]] const char* ShaderPrologue() noexcept;
// The #version line alone, without its newline (what Dear ImGui's renderer back end asks for).
[[nodiscard]] const char* GlslVersion() noexcept;

// Sets the depth a depth clear writes, through whichever call the flavour has.
void SetClearDepth(float depth) noexcept;

}  // namespace app::gl
