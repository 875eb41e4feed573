#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace app {

// A linked GLSL program. Attribute locations are bound by name before linking, so vertex layouts
// can use fixed indices. Sources start without a #version line; Build puts the loaded flavour's
// (gl::ShaderPrologue) in front of each.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Returns an empty string on success, else the compiler's or linker's message.
    [[nodiscard]] std::string Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                                    std::initializer_list<std::pair<unsigned, const char*>> attributes);
    void Use() const noexcept;
    // -1 for a uniform the program does not have (or the compiler dropped).
    [[nodiscard]] int Uniform(const char* name) const noexcept;
    [[nodiscard]] unsigned Id() const noexcept { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace app
