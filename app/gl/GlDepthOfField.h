#pragma once

#include <string>

#include "app/gl/GlProgram.h"

namespace hl {
class Camera;
class DepthOfField;
}  // namespace hl

namespace app {

// The depth-of-field post effect: a camera with an enabled hl::DepthOfField draws into this pass's
// own colour and depth textures instead of the bound framebuffer; Finish then draws the picture
// into that framebuffer, each pixel blurred over a disc whose radius grows with its distance from
// the focus (the circle of confusion). Taps from sharper pixels count less the further they lie
// from the centre, so a sharp subject does not bleed into a blurred background.
class GlDepthOfField {
public:
    static constexpr int kTaps = 24;  // samples per pixel, on a golden-angle spiral

    GlDepthOfField() = default;
    ~GlDepthOfField();
    GlDepthOfField(const GlDepthOfField&) = delete;
    GlDepthOfField& operator=(const GlDepthOfField&) = delete;

    [[nodiscard]] std::string Init();
    // Redirects drawing into the pass's targets (sized to the screen); remembers the framebuffer
    // that was bound. Returns false when the targets cannot be made (the camera then draws plainly).
    bool Begin(int width, int height);
    // Blurs into the remembered framebuffer over the camera's pixel rect, scaled by `pixelScale`
    // (the targets' size over the screen's).
    void Finish(const hl::Camera& camera, const hl::DepthOfField& effect, float pixelScale = 1.0f);

private:
    void Release() noexcept;

    GlProgram program_;
    struct {
        int color, depth, texel, planes, focus, range, maxBlur;
    } u_{};
    unsigned fbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
    int width_ = 0, height_ = 0;
    int previous_ = 0;  // the framebuffer bound before Begin
};

}  // namespace app
