#include "app/gl/GlFramebuffer.h"

#include <cerrno>
#include <cstring>

#include <stb_image_write.h>

#include "app/gl/GlApi.h"

namespace app {

GlFramebuffer::~GlFramebuffer() { Release(); }

void GlFramebuffer::Release() noexcept {
    if (gl::DeleteFramebuffers == nullptr) return;
    for (unsigned* f : {&fbo_, &resolveFbo_}) {
        if (*f != 0) gl::DeleteFramebuffers(1, f);
        *f = 0;
    }
    for (unsigned* r : {&color_, &depth_, &resolveColor_, &resolveDepth_}) {
        if (*r != 0) gl::DeleteRenderbuffers(1, r);
        *r = 0;
    }
}

std::string GlFramebuffer::Build(unsigned& fbo, unsigned& color, unsigned& depth, int width, int height, int samples) {
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::GenRenderbuffers(1, &color);
    gl::BindRenderbuffer(GL_RENDERBUFFER, color);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    gl::GenRenderbuffers(1, &depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) return "the off-screen target is incomplete (status " + std::to_string(status) + ")";
    return {};
}

std::string GlFramebuffer::Create(int width, int height, int samples) {
    Release();
    width_ = width;
    height_ = height;
    GLint maxSamples = 0;
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = samples > 1 && maxSamples > 1 ? (samples < maxSamples ? samples : maxSamples) : 0;
    std::string error = Build(fbo_, color_, depth_, width, height, samples_);
    if (error.empty() && samples_ > 0) error = Build(resolveFbo_, resolveColor_, resolveDepth_, width, height, 0);
    if (!error.empty() && samples_ > 0) {  // try again without multisampling
        Release();
        samples_ = 0;
        error = Build(fbo_, color_, depth_, width, height, 0);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return error;
}

void GlFramebuffer::Bind() const noexcept { gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void GlFramebuffer::ReadRgba(std::vector<std::uint8_t>& out) const {
    unsigned source = fbo_;
    if (samples_ > 0) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFbo_;
    }
    const auto w = static_cast<std::size_t>(width_);
    const auto h = static_cast<std::size_t>(height_);
    std::vector<std::uint8_t> bottomUp(w * h * 4);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // GL's rows start at the bottom; an image file's at the top.
    out.resize(bottomUp.size());
    const std::size_t row = w * 4;
    for (std::size_t y = 0; y < h; ++y) std::memcpy(out.data() + y * row, bottomUp.data() + (h - 1 - y) * row, row);
    // The picture is opaque whatever alpha the blending left behind.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
}

std::string WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    errno = 0;
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        return "cannot write the screenshot " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
    }
    return {};
}

}  // namespace app
