/*
 * Renders off screen into renderbuffers and gets the finished picture out again, as a blit into
 * another framebuffer or as bytes for a PNG. Create must succeed first; Bind then directs drawing
 * here, and BlitTo or ReadRgba takes the result. Both go through Resolved, which for a
 * multisampled target first copies the samples into a second, single-sample framebuffer. They
 * change the framebuffer bindings, so whoever draws next has to bind its own target. WritePng
 * needs no GL, just bytes laid out as ReadRgba leaves them.
 */
#include "app/gl/GlFramebuffer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

#include "app/gl/GlApi.h"
#include "platform/core/OutputFile.h"

namespace app {

GlFramebuffer::~GlFramebuffer() { Release(); }

// The null test lets an object be destroyed when the GL functions were never loaded. Names are
// zeroed once deleted, so Create can call this before every build and the destructor again at the
// end.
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

// Stores the new names straight in the caller's members, so a target that turns out incomplete is
// still owned and freed by Release.
std::string GlFramebuffer::Build(unsigned& fbo, unsigned& color, unsigned& depth, int width, int height, int samples) {
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::GenRenderbuffers(1, &color);
    gl::BindRenderbuffer(GL_RENDERBUFFER, color);
    // Zero samples gives ordinary single-sample storage, so the same call serves both targets.
    // Colour and depth need equal sample counts for the framebuffer to be complete.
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
    // Asking for 16 where the driver allows 8 gives 8; asking for 1 gives 0, which Resolved reads
    // as not multisampled.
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

unsigned GlFramebuffer::Resolved() const noexcept {
    if (samples_ == 0) return fbo_;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Resolving requires source and destination rectangles of the same size. The copy is made anew
    // on each call, so it holds whatever has been drawn so far.
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return resolveFbo_;
}

void GlFramebuffer::BlitTo(unsigned to) const noexcept {
    const unsigned source = Resolved();
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlFramebuffer::ReadRgba(std::vector<std::uint8_t>& out) const {
    const unsigned source = Resolved();
    const auto w = static_cast<std::size_t>(width_);
    const auto h = static_cast<std::size_t>(height_);
    std::vector<std::uint8_t> bottomUp(w * h * 4);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows must be packed tightly to fit w * h * 4 bytes; an alignment of 8 would pad a 3-pixel
    // row from 12 bytes to 16.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // GL's rows start at the bottom; an image file's at the top.
    out.resize(bottomUp.size());
    const std::size_t row = w * 4;
    // With h = 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (std::size_t y = 0; y < h; ++y) std::memcpy(out.data() + y * row, bottomUp.data() + (h - 1 - y) * row, row);
    // The picture is opaque whatever alpha the blending left behind.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
}

std::string WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Encoded in memory, then written and closed with every step checked: a full disk must not
    // leave a cut picture behind a run that says it succeeded.
    std::vector<std::uint8_t> png;
    const auto append = [](void* context, void* data, int size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(static_cast<std::vector<std::uint8_t>*>(context)->end(),
                                                                  bytes, bytes + size);
    };
    // The last argument is the bytes from one row to the next, so rgba must hold width * height *
    // 4 bytes.
    if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0 || png.empty()) {
        return "cannot write the screenshot " + path + ": the picture could not be encoded";
    }
    std::string error;
    std::FILE* file = hl::OutputFile::Open(path, hl::OutputFile::Mode::Replace, error);
    if (file == nullptr) return "cannot write the screenshot " + path + ": " + error;
    // Cleared so that a failure which sets no errno is not reported with a stale cause.
    errno = 0;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    written = std::fflush(file) == 0 && written;
    int failure = errno;
    // The file is closed even after a failed write, but the close's errno counts only if all went
    // well before; otherwise the first cause is kept.
    if (std::fclose(file) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written) return {};
    return "cannot write the screenshot " + path + (failure != 0 ? std::string(": ") + std::strerror(failure) : std::string());
}

}  // namespace app
