#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// An off-screen colour and depth target: screenshots are drawn here at the requested size, so
// they do not depend on the window being visible, uncovered or of the same size.
class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // Returns an empty string on success, else what went wrong. `samples` > 1 multisamples and
    // resolves on read; a driver without multisampling falls back to one sample.
    [[nodiscard]] std::string Create(int width, int height, int samples);
    void Bind() const noexcept;
    // Copies the picture (resolved, when multisampled) into the framebuffer `to` of the same size.
    void BlitTo(unsigned to) const noexcept;
    [[nodiscard]] int Width() const noexcept { return width_; }
    [[nodiscard]] int Height() const noexcept { return height_; }

    // The picture as RGBA bytes, rows from the top (as image files store them).
    void ReadRgba(std::vector<std::uint8_t>& out) const;

private:
    void Release() noexcept;
    // The single-sample framebuffer holding the picture, resolved into first when multisampled.
    [[nodiscard]] unsigned Resolved() const noexcept;
    [[nodiscard]] static std::string Build(unsigned& fbo, unsigned& color, unsigned& depth, int width, int height,
                                           int samples);

    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;               // where drawing goes
    unsigned resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;  // single-sample copy when multisampled
};

// Writes RGBA bytes (rows from the top) as a PNG file; an empty string on success.
[[nodiscard]] std::string WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace app
