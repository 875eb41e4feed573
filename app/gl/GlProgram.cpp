/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting program. Build
 * reports failure through its returned text and leaves no program behind; after success, Use and
 * Uniform work on the linked one. Both need the GL context to be current.
 */
#include "app/gl/GlProgram.h"

#include <array>
#include <vector>

#include "app/gl/GlApi.h"

namespace app {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing zero and is 0 without a log. The buffer starts zeroed and has
    // at least one byte, so it always reads as a valid string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    gl::GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = gl::CreateShader(kind);
    // The sources hold no #version line: the one for the host's flavour goes first.
    const std::array<const char*, 2> parts = {gl::ShaderPrologue(), source};
    // Null lengths mean that both strings end at their zero byte.
    gl::ShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_ != 0 && gl::DeleteProgram != nullptr) gl::DeleteProgram(program_);
}

std::string GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                             std::initializer_list<std::pair<unsigned, const char*>> attributes) {
    std::string error;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // Skipped after a vertex failure, so `error` describes the first problem and only `vs` can
    // need deleting below.
    const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (vs == 0 || fs == 0) {
        if (vs != 0) gl::DeleteShader(vs);
        return std::string(name) + " " + error;
    }
    program_ = gl::CreateProgram();
    gl::AttachShader(program_, vs);
    gl::AttachShader(program_, fs);
    // Locations take effect at the next link, so this has to come before it.
    for (const auto& [index, attribute] : attributes) gl::BindAttribLocation(program_, index, attribute);
    gl::LinkProgram(program_);
    // Attached shaders are only marked here; GL frees them along with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        GLint length = 0;
        gl::GetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        gl::GetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        gl::DeleteProgram(program_);
        // Keeps the destructor from deleting the same program again.
        program_ = 0;
        return std::string(name) + " program: " + log.data();
    }
    return {};
}

void GlProgram::Use() const noexcept { gl::UseProgram(program_); }

// Locations stay fixed once linked, so a caller can look one up once and keep it.
int GlProgram::Uniform(const char* name) const noexcept { return gl::GetUniformLocation(program_, name); }

}  // namespace app
