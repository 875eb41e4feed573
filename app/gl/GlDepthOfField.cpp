/*
 * Draws a camera's scene off screen, then puts it back on screen blurred by depth. Init builds the
 * shader program once; after that each use is a pair. Begin notes the bound framebuffer and binds
 * the pass's own, the caller draws, and Finish samples that colour and depth while drawing into
 * the noted framebuffer. The targets are kept between pairs and rebuilt when the size changes.
 * Finish relies on the size and framebuffer stored by a Begin that returned true.
 */
#include "app/gl/GlDepthOfField.h"

#include <algorithm>
#include <cmath>

#include "app/gl/GlApi.h"
#include "platform/render/Camera.h"
#include "platform/render/DepthOfField.h"

namespace app {

namespace {

constexpr float kReferenceHeight = 960.0f;  // maxBlur is given in pixels at this screen height

// Needs no vertex buffer: the corners come from gl_VertexID. Ids 0, 1 and 2 give uv (0,0), (2,0)
// and (0,2), so positions (-1,-1), (3,-1) and (-1,3), and uv runs from 0 to 1 across the visible
// part.
const char* kVertex = R"(out vec2 uv;
void main() {
    // One triangle over the whole viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Linear turns stored depth back into distance: 0 gives the near plane, 1 the far plane. Coc
// scales the distance from focus to a radius: focus 10, range 5 and maxBlur 8 give 3.2 pixels at
// depth 12. The square root spreads the taps evenly over the disc's area, so tap 6 of 24 lies at
// half the radius. A tap 5 pixels out whose own blur is 2 falls to the floor weight of 0.05. Below
// half a pixel of blur the centre colour passes through unchanged.
const char* kFragment = R"(in vec2 uv;
out vec4 frag;
uniform sampler2D colorTex;
uniform sampler2D depthTex;
uniform vec2 texel;      // 1 / size of the textures
uniform vec2 planes;     // near, far
uniform float focus;     // focus distance, scene units
uniform float range;     // depth over which the blur grows to its full size
uniform float maxBlur;   // pixels
const int TAPS = 24;
const float GOLDEN = 2.39996323;

float Linear(float d) {
    float z = d * 2.0 - 1.0;
    return 2.0 * planes.x * planes.y / (planes.y + planes.x - z * (planes.y - planes.x));
}
float Coc(vec2 at) {
    float depth = Linear(texture(depthTex, at).r);
    return clamp(abs(depth - focus) / max(range, 1e-4), 0.0, 1.0) * maxBlur;
}
void main() {
    float coc = Coc(uv);
    vec3 sum = texture(colorTex, uv).rgb;
    float weight = 1.0;
    if (coc >= 0.5) {
        for (int i = 1; i <= TAPS; ++i) {
            float r = sqrt(float(i) / float(TAPS)) * coc;
            float a = float(i) * GOLDEN;
            vec2 at = uv + vec2(cos(a), sin(a)) * r * texel;
            // A tap counts fully when its own blur reaches this far; a sharp tap barely counts.
            float w = clamp(Coc(at) - r + 1.0, 0.0, 1.0);
            w = max(w, 0.05);
            sum += texture(colorTex, at).rgb * w;
            weight += w;
        }
    }
    frag = vec4(sum / weight, 1.0);
}
)";

}  // namespace

GlDepthOfField::~GlDepthOfField() {
    Release();
    if (vao_ != 0 && gl::DeleteVertexArrays != nullptr) gl::DeleteVertexArrays(1, &vao_);
}

// Clears the handles and the size, so a repeated call does nothing and the next Begin builds new
// targets. The vertex array stays, as it does not depend on the size.
void GlDepthOfField::Release() noexcept {
    // The entry points are null until the GL functions are loaded, and the destructor can run
    // before that.
    if (gl::DeleteFramebuffers == nullptr) return;
    if (fbo_ != 0) gl::DeleteFramebuffers(1, &fbo_);
    for (unsigned* t : {&color_, &depth_}) {
        if (*t != 0) gl::DeleteTextures(1, t);
        *t = 0;
    }
    fbo_ = 0;
    width_ = height_ = 0;
}

std::string GlDepthOfField::Init() {
    if (std::string error = program_.Build("depth of field", kVertex, kFragment, {}); !error.empty()) return error;
    u_.color = program_.Uniform("colorTex");
    u_.depth = program_.Uniform("depthTex");
    u_.texel = program_.Uniform("texel");
    u_.planes = program_.Uniform("planes");
    u_.focus = program_.Uniform("focus");
    u_.range = program_.Uniform("range");
    u_.maxBlur = program_.Uniform("maxBlur");
    gl::GenVertexArrays(1, &vao_);
    return {};
}

bool GlDepthOfField::Begin(int width, int height) {
    // Must be read before the pass binds its own framebuffer below, or Finish would draw into the
    // textures it samples.
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    if (width != width_ || height != height_ || fbo_ == 0) {
        Release();
        auto texture = [](unsigned& id, GLint internal, GLenum format, GLenum type, int w, int h) {
            gl::GenTextures(1, &id);
            gl::BindTexture(GL_TEXTURE_2D, id);
            gl::TexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        };
        texture(color_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
        texture(depth_, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, width, height);
        // Depth is read as a plain value, not compared.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl::BindTexture(GL_TEXTURE_2D, 0);
        gl::GenFramebuffers(1, &fbo_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        // Release deletes the framebuffer that is bound here, which makes GL fall back to
        // framebuffer 0, so the caller's one has to be bound again. With fbo_ back at 0, the next
        // Begin tries once more.
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous_));
            return false;
        }
        width_ = width;
        height_ = height;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void GlDepthOfField::Finish(const hl::Camera& camera, const hl::DepthOfField& effect, float pixelScale) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous_));
    hl::Camera::ViewportRect r = camera.PixelRect();
    r.x *= pixelScale, r.y *= pixelScale, r.width *= pixelScale, r.height *= pixelScale;
    const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
    // At least one pixel each way, even when a small rect rounds down to zero.
    const int w = std::max(1, static_cast<int>(std::lround(r.width))), h = std::max(1, static_cast<int>(std::lround(r.height)));
    // The textures cover the whole screen; the viewport and scissor keep the camera's rect, so
    // the full-screen triangle's uv maps straight onto the same pixels.
    gl::Viewport(0, 0, width_, height_);
    gl::Scissor(x, y, w, h);
    gl::Enable(GL_SCISSOR_TEST);
    // With the depth test off, the pass neither reads nor writes the output's depth. This state
    // and the scissor stay set on return, so later drawing has to set what it needs.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    program_.Use();
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, color_);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, depth_);
    gl::Uniform1i(u_.color, 0);
    gl::Uniform1i(u_.depth, 1);
    gl::Uniform2f(u_.texel, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    gl::Uniform2f(u_.planes, camera.nearClipPlane, camera.farClipPlane);
    gl::Uniform1f(u_.focus, effect.focusDistance);
    gl::Uniform1f(u_.range, effect.focusRange);
    // Scaling with the target height keeps the blur the same share of the picture: a maxBlur of 8
    // becomes 4 pixels at height 480 and 16 at 1920.
    gl::Uniform1f(u_.maxBlur, std::max(0.0f, effect.maxBlur) * static_cast<float>(height_) / kReferenceHeight);
    gl::BindVertexArray(vao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    // Unit 1 is still active, so its texture is unbound first; unit 0 is then left active and
    // empty.
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::Viewport(0, 0, width_, height_);
}

}  // namespace app
