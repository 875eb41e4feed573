#pragma once

#include <string>

#include "app/gl/GlProgram.h"
#include "app/gl/GraphicsSettings.h"

namespace app {

// Where the 3D scene is drawn before the UI goes over it. With no anti-aliasing at full scale the
// scene goes straight into the bound framebuffer. Otherwise it is drawn off screen at the render
// scale and brought back at the output's size by Finish:
//   multisampling: a multisampled target, resolved (and, below full scale, stretched) by blits;
//   edge filter:   a texture copied out by a blit; a pass at one pixel a tile of kEdgeTile x
//                  kEdgeTile finds the rectangle of each tile that holds its edge pixels, a
//                  pass over those rectangles marks the edge pixels in depth, and the smoothing,
//                  depth-tested, reaches those alone and smooths the steps of high-contrast edges
//                  along their direction; below full scale the result is stretched by a blit;
//   none, scaled:  a texture stretched by a blit.
// A driver that refuses a target falls back to drawing straight, without the effect.
class GlSceneTarget {
public:
    struct Size {
        int width = 0, height = 0;  // pixels the scene is drawn at
        float scale = 1.0f;         // those over the output's
    };

    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    [[nodiscard]] std::string Init();
    // `mode` is definite (not Auto). Binds where the scene of an output of `width` x `height`
    // pixels is to be drawn and says at what size; remembers the framebuffer bound now.
    [[nodiscard]] Size Begin(int width, int height, Antialiasing mode, float renderScale);
    // Brings the scene into the remembered framebuffer and binds it again.
    void Finish();

    // The mode the last Begin drew with (None when a target could not be made).
    [[nodiscard]] Antialiasing LastMode() const noexcept { return lastMode_; }
    // Samples of the multisampled target, once made; 0 before.
    [[nodiscard]] int Samples() const noexcept { return samples_; }

private:
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
        bool colorIsTexture = false;
        int width = 0, height = 0, samples = 0;
    };
    // Makes `target` `width` x `height` with `samples` (0: a colour texture); false when refused.
    static bool Ensure(Target& target, int width, int height, int samples, bool withDepth);
    static void Release(Target& target) noexcept;
    // Filters `source` into the framebuffer `to`, of the source's size.
    void DrawEdgeFilter(const Target& source, unsigned to);

    static constexpr int kEdgeTile = 16;  // pixels a side of the tiles the smoothing is limited to

    GlProgram tilePass_;
    GlProgram markPass_;
    GlProgram smoothPass_;
    int markSize_ = -1, markDepth_ = -1, smoothDepth_ = -1;
    unsigned vao_ = 0;
    unsigned marks_ = 0;  // filterings so far: each marks its edge pixels at a depth of its own
    Target multisampled_;
    Target texture_;   // the edge filter's input, a resolved multisampled scene, or a scaled plain one
    Target filtered_;  // the edge filter's output before it is stretched, below full scale
    Target tiles_;     // the edge filter's tiles: the rectangle of each that holds its edge pixels
    int output_ = 0;  // the framebuffer bound at Begin
    int outputWidth_ = 0, outputHeight_ = 0;
    Antialiasing drawing_ = Antialiasing::None;
    bool direct_ = true;
    Antialiasing lastMode_ = Antialiasing::None;
    int samples_ = 0;
};

}  // namespace app
