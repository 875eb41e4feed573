#include "app/gl/GlSceneTarget.h"

#include <algorithm>
#include <cmath>

#include "app/gl/GlApi.h"

namespace app {

namespace {

// One triangle over the whole viewport, at the depth given (in normalised device coordinates).
constexpr const char* kFilterVertex = R"(uniform float uDepth;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, uDepth, 1.0);
}
)";

// The edge filter reads the scene's pixels exactly (texelFetch: a software rasteriser fetches a
// texel for a fraction of a filtered sample's cost).
constexpr const char* kFilterCommon = R"(uniform sampler2D uScene;
out vec4 fragColor;
ivec2 gLast;  // the scene's last pixel; fetches beyond the picture repeat its border
const float kMinContrast = 0.0625;      // of full brightness: below this no edge is seen
const float kRelativeContrast = 0.125;  // of the brightest neighbour: dark edges need less
vec3 At(ivec2 p) { return texelFetch(uScene, clamp(p, ivec2(0), gLast), 0).rgb; }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float L(ivec2 p) { return Luma(At(p)); }
bool IsEdge(float m, float n, float s, float e, float w) {
    float lo = min(m, min(min(n, s), min(e, w)));
    float hi = max(m, max(max(n, s), max(e, w)));
    return hi - lo >= max(kMinContrast, hi * kRelativeContrast);
}
)";

// The tile pass, one fragment a tile of kTile x kTile pixels: the rectangle of the tile that holds
// its edge pixels (the marking's test, on the tile and its ring of neighbours, three rows at a
// time), so that a lone near-level edge is marked over a strip a few pixels high, not the whole
// tile. Out: the rectangle's corners in pixels of the tile (x0, y0, x1, y1, each over 255); empty
// (x1 <= x0) where the tile holds none.
constexpr const char* kTileFragment = R"(
const int kTile = TILE;
const int kWindow = kTile + 2;
void main() {
    gLast = textureSize(uScene, 0) - 1;
    ivec2 origin = ivec2(gl_FragCoord.xy) * kTile - 1;
    float below[kWindow], middle[kWindow], above[kWindow];
    for (int x = 0; x < kWindow; ++x) {
        middle[x] = 0.0;
        above[x] = 0.0;
    }
    int x0 = kTile, x1 = 0, y0 = kTile, y1 = 0;
    for (int y = 0; y < kWindow; ++y) {
        for (int x = 0; x < kWindow; ++x) {
            below[x] = middle[x];
            middle[x] = above[x];
            above[x] = L(origin + ivec2(x, y));
        }
        if (y < 2) continue;
        bool any = false;
        for (int x = 1; x <= kTile; ++x) {
            if (IsEdge(middle[x], above[x], below[x], middle[x + 1], middle[x - 1])) {
                x0 = min(x0, x - 1);
                x1 = max(x1, x);
                any = true;
            }
        }
        if (any) {
            y0 = min(y0, y - 2);
            y1 = y - 1;
        }
    }
    fragColor = vec4(float(x0), float(y0), float(x1), float(y1)) / 255.0;
}
)";

// Over those rectangles: every pixel on an edge is marked with the pass's depth, the rest are
// dropped and keep theirs, so that the smoothing, drawn at the same depth and passing on equal,
// reaches the marked pixels alone (a software rasteriser skips whole blocks of pixels that fail the
// depth test; discarding saves it nothing).
constexpr const char* kMarkFragment = R"(
void main() {
    gLast = textureSize(uScene, 0) - 1;
    ivec2 p = ivec2(gl_FragCoord.xy);
    if (!IsEdge(L(p), L(p + ivec2(0, 1)), L(p + ivec2(0, -1)), L(p + ivec2(1, 0)), L(p + ivec2(-1, 0)))) discard;
    fragColor = vec4(0.0);
}
)";

// The marking's geometry: two triangles a tile, in rows from the bottom left, each vertex found
// from gl_VertexID, spanning the rectangle the tile pass found; a tile with none collapses to a
// point and draws nothing.
constexpr const char* kTileVertex = R"(uniform sampler2D uTiles;
uniform vec2 uSize;  // the output in pixels
uniform float uDepth;
const int kTile = TILE;
void main() {
    int tile = gl_VertexID / 6, corner = gl_VertexID - tile * 6;
    int across = textureSize(uTiles, 0).x;
    ivec2 t = ivec2(tile - (tile / across) * across, tile / across);
    // Corners 0 1 2 and 2 1 3 of the quad: x is 1 at corners 1, 4, 5, y at 2, 3, 5.
    bvec2 c = bvec2(((0x32 >> corner) & 1) != 0, ((0x2C >> corner) & 1) != 0);
    ivec4 r = ivec4(texelFetch(uTiles, t, 0) * 255.0 + 0.5);
    vec2 p = min(vec2(t * kTile) + mix(vec2(r.xy), vec2(r.zw), c), uSize);
    bool edges = r.z > r.x && r.w > r.y;
    gl_Position = edges ? vec4(p / uSize * 2.0 - 1.0, uDepth, 1.0) : vec4(2.0, 2.0, 0.0, 1.0);
}
)";

// Last pass, on the marked pixels: find whether the edge runs along x or y, then walk along it
// both ways until the pair of pixels astride it stops averaging to the edge's brightness. A pixel
// near one end of a step takes up to half of its neighbour across the edge, less toward the middle
// of the step: the steps of a shallow edge become a ramp. The walk looks at each of the first four
// pixels each way, then at every other one: an end farther out is found up to a pixel late (a
// one-pixel break there may go unseen), which moves a long ramp's shares by a level or two and
// saves two of the eight steps a software rasteriser pays for. Thin features (a rope a pixel
// wide) also take a share by how much they stand out from their neighbourhood. A pixel off every
// edge comes out exactly as it went in, so the pass is right over any pixel, marked or not.
constexpr const char* kSmoothFragment = R"(
const int kSteps = 6;                 // looks each way along the edge: at 1, 2, 3, 4, 6 and 8 pixels
const int kReach = 8;
const float kThinFeatureShare = 0.5;  // at most this much of a lone pixel is blended away
void main() {
    gLast = textureSize(uScene, 0) - 1;
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 centre = At(p);
    vec3 north = At(p + ivec2(0, 1)), south = At(p + ivec2(0, -1)), east = At(p + ivec2(1, 0)), west = At(p + ivec2(-1, 0));
    float m = Luma(centre), n = Luma(north), s = Luma(south), e = Luma(east), w = Luma(west);
    if (!IsEdge(m, n, s, e, w)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    float ne = L(p + ivec2(1, 1)), nw = L(p + ivec2(-1, 1)), se = L(p + ivec2(1, -1)), sw = L(p + ivec2(-1, -1));
    // The brightness changes fastest across rows for an edge along x, across columns for one along y.
    float acrossRows = 2.0 * abs(n + s - 2.0 * m) + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w);
    float acrossColumns = 2.0 * abs(e + w - 2.0 * m) + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
    bool alongX = acrossRows >= acrossColumns;
    float before = alongX ? s : w, after = alongX ? n : e;
    bool towardBefore = abs(before - m) >= abs(after - m);
    float other = towardBefore ? before : after;
    vec3 otherColour = alongX ? (towardBefore ? south : north) : (towardBefore ? west : east);
    ivec2 across = alongX ? ivec2(0, towardBefore ? -1 : 1) : ivec2(towardBefore ? -1 : 1, 0);
    ivec2 along = alongX ? ivec2(1, 0) : ivec2(0, 1);
    float edgeLuma = 0.5 * (m + other);
    float tolerance = 0.25 * abs(other - m);

    int back = kReach, ahead = kReach;
    float backLuma = edgeLuma, aheadLuma = edgeLuma;
    bool backDone = false, aheadDone = false;
    for (int i = 1; i <= kSteps && !(backDone && aheadDone); ++i) {
        int d = i <= 4 ? i : 2 * i - 4;
        if (!backDone) {
            ivec2 q = p - along * d;
            float pair = 0.5 * (L(q) + L(q + across));
            if (abs(pair - edgeLuma) >= tolerance) { backDone = true; back = d; backLuma = pair; }
        }
        if (!aheadDone) {
            ivec2 q = p + along * d;
            float pair = 0.5 * (L(q) + L(q + across));
            if (abs(pair - edgeLuma) >= tolerance) { aheadDone = true; ahead = d; aheadLuma = pair; }
        }
    }
    // Only the end where the step turns toward this pixel's side counts.
    bool nearerBack = back < ahead;
    float endLuma = nearerBack ? backLuma : aheadLuma;
    bool centreBelow = m < edgeLuma;
    bool turnsHere = (endLuma < edgeLuma) != centreBelow && (nearerBack ? backDone : aheadDone);
    float share = turnsHere ? 0.5 - float(min(back, ahead)) / float(back + ahead) : 0.0;

    float lo = min(m, min(min(n, s), min(e, w))), hi = max(m, max(max(n, s), max(e, w)));
    float neighbourhood = (2.0 * (n + s + e + w) + ne + nw + se + sw) / 12.0;
    float standsOut = clamp(abs(neighbourhood - m) / (hi - lo), 0.0, 1.0);
    standsOut = smoothstep(0.0, 1.0, standsOut);
    share = max(share, standsOut * standsOut * kThinFeatureShare);
    fragColor = vec4(mix(centre, otherColour, share), 1.0);
}
)";

}  // namespace

GlSceneTarget::~GlSceneTarget() {
    Release(multisampled_);
    Release(texture_);
    Release(filtered_);
    Release(tiles_);
    if (vao_ != 0 && gl::DeleteVertexArrays != nullptr) gl::DeleteVertexArrays(1, &vao_);
}

std::string GlSceneTarget::Init() {
    const std::string tile = "#define TILE " + std::to_string(kEdgeTile) + "\n";
    const std::string tileFragment = tile + kFilterCommon + kTileFragment;
    const std::string tileVertex = tile + kTileVertex;
    const std::string mark = std::string(kFilterCommon) + kMarkFragment;
    const std::string smooth = std::string(kFilterCommon) + kSmoothFragment;
    if (std::string error = tilePass_.Build("edge tiles", kFilterVertex, tileFragment.c_str(), {}); !error.empty()) return error;
    if (std::string error = markPass_.Build("edge marks", tileVertex.c_str(), mark.c_str(), {}); !error.empty()) return error;
    if (std::string error = smoothPass_.Build("edge smoothing", kFilterVertex, smooth.c_str(), {}); !error.empty()) return error;
    markSize_ = markPass_.Uniform("uSize");
    markDepth_ = markPass_.Uniform("uDepth");
    smoothDepth_ = smoothPass_.Uniform("uDepth");
    markPass_.Use();
    gl::Uniform1i(markPass_.Uniform("uScene"), 0);
    gl::Uniform1i(markPass_.Uniform("uTiles"), 1);
    gl::UseProgram(0);
    gl::GenVertexArrays(1, &vao_);
    return {};
}

void GlSceneTarget::Release(Target& target) noexcept {
    if (gl::DeleteFramebuffers == nullptr) return;
    if (target.fbo != 0) gl::DeleteFramebuffers(1, &target.fbo);
    if (target.color != 0) {
        if (target.colorIsTexture) {
            gl::DeleteTextures(1, &target.color);
        } else {
            gl::DeleteRenderbuffers(1, &target.color);
        }
    }
    if (target.depth != 0) gl::DeleteRenderbuffers(1, &target.depth);
    target = Target{};
}

bool GlSceneTarget::Ensure(Target& target, int width, int height, int samples, bool withDepth) {
    if (target.fbo != 0 && target.width == width && target.height == height && target.samples == samples &&
        (target.depth != 0) == withDepth) {
        return true;
    }
    Release(target);
    gl::GenFramebuffers(1, &target.fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    if (samples > 0) {
        gl::GenRenderbuffers(1, &target.color);
        gl::BindRenderbuffer(GL_RENDERBUFFER, target.color);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    } else {
        target.colorIsTexture = true;
        gl::GenTextures(1, &target.color);
        gl::BindTexture(GL_TEXTURE_2D, target.color);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::BindTexture(GL_TEXTURE_2D, 0);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    }
    if (withDepth) {
        gl::GenRenderbuffers(1, &target.depth);
        gl::BindRenderbuffer(GL_RENDERBUFFER, target.depth);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Release(target);
        return false;
    }
    target.width = width;
    target.height = height;
    target.samples = samples;
    return true;
}

GlSceneTarget::Size GlSceneTarget::Begin(int width, int height, Antialiasing mode, float renderScale) {
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output_);
    outputWidth_ = width;
    outputHeight_ = height;
    const float scale = std::clamp(std::isfinite(renderScale) ? renderScale : 1.0f, GraphicsSettings::kMinRenderScale,
                                   GraphicsSettings::kMaxRenderScale);
    Size size{std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale))),
              std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale))), 1.0f};
    if (size.width == width && size.height == height) size.scale = 1.0f;
    else size.scale = static_cast<float>(size.height) / static_cast<float>(height);
    const bool scaled = size.width != width || size.height != height;

    direct_ = false;
    drawing_ = mode;
    bool made = false;
    if (mode == Antialiasing::Msaa) {
        GLint maxSamples = 0;
        gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const int samples = std::min(GraphicsSettings::kMultisamples, static_cast<int>(maxSamples));
        made = samples > 1 && Ensure(multisampled_, size.width, size.height, samples, true) &&
               (!scaled || Ensure(texture_, size.width, size.height, 0, false));
        if (made) samples_ = samples;
    } else if (mode == Antialiasing::EdgeFilter) {
        made = Ensure(texture_, size.width, size.height, 0, true) &&
               Ensure(tiles_, (size.width + kEdgeTile - 1) / kEdgeTile, (size.height + kEdgeTile - 1) / kEdgeTile, 0, false) &&
               (!scaled || Ensure(filtered_, size.width, size.height, 0, true));
    } else if (scaled) {
        made = Ensure(texture_, size.width, size.height, 0, true);
    }
    if (!made) {
        // Straight into the output, at its full size.
        direct_ = true;
        drawing_ = Antialiasing::None;
        size = Size{width, height, 1.0f};
    }
    lastMode_ = drawing_;
    gl::BindFramebuffer(GL_FRAMEBUFFER, direct_ ? static_cast<unsigned>(output_)
                                                : (drawing_ == Antialiasing::Msaa ? multisampled_.fbo : texture_.fbo));
    return size;
}

void GlSceneTarget::DrawEdgeFilter(const Target& source, unsigned to) {
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    // Every pixel as it is, where the smoothing passes nothing.
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, source.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl::BlitFramebuffer(0, 0, source.width, source.height, 0, 0, source.width, source.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, source.color);
    gl::BindVertexArray(vao_);
    gl::Disable(GL_DEPTH_TEST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, tiles_.fbo);
    gl::Viewport(0, 0, tiles_.width, tiles_.height);
    tilePass_.Use();
    gl::DrawArrays(GL_TRIANGLES, 0, 3);

    gl::BindFramebuffer(GL_FRAMEBUFFER, to);
    gl::Viewport(0, 0, source.width, source.height);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthMask(GL_TRUE);
    // Edge pixels get a depth of this filtering's own, written through colour masked off; the
    // smoothing, at that depth, passes only where it is equal. Marks of earlier frames hold other
    // depths, so the depth buffer needs no clearing (a pass over every pixel of it); a pixel that
    // passes by chance (the depths come round every 4096 filterings) comes out as it went in.
    const float markDepth = 0.5f * static_cast<float>(++marks_ % 4096 + 1) / 4097.0f;
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, tiles_.color);
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl::DepthFunc(GL_ALWAYS);
    markPass_.Use();
    gl::Uniform2f(markSize_, static_cast<float>(source.width), static_cast<float>(source.height));
    gl::Uniform1f(markDepth_, markDepth);
    gl::DrawArrays(GL_TRIANGLES, 0, tiles_.width * tiles_.height * 6);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_FALSE);
    gl::DepthFunc(GL_EQUAL);
    smoothPass_.Use();
    gl::Uniform1f(smoothDepth_, markDepth);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::DepthMask(GL_TRUE);
    gl::DepthFunc(GL_LESS);
    gl::Disable(GL_DEPTH_TEST);
    gl::BindVertexArray(0);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::UseProgram(0);
}

void GlSceneTarget::Finish() {
    const auto output = static_cast<unsigned>(output_);
    if (direct_) return;
    gl::Disable(GL_SCISSOR_TEST);
    const auto blit = [&](const Target& from, unsigned to, int toWidth, int toHeight) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        const bool same = from.width == toWidth && from.height == toHeight;
        gl::BlitFramebuffer(0, 0, from.width, from.height, 0, 0, toWidth, toHeight, GL_COLOR_BUFFER_BIT,
                            same ? GL_NEAREST : GL_LINEAR);
    };
    if (drawing_ == Antialiasing::Msaa) {
        if (texture_.fbo != 0 && (multisampled_.width != outputWidth_ || multisampled_.height != outputHeight_)) {
            blit(multisampled_, texture_.fbo, texture_.width, texture_.height);  // resolve, then stretch
            blit(texture_, output, outputWidth_, outputHeight_);
        } else {
            blit(multisampled_, output, outputWidth_, outputHeight_);
        }
    } else if (drawing_ == Antialiasing::EdgeFilter) {
        if (texture_.width != outputWidth_ || texture_.height != outputHeight_) {
            DrawEdgeFilter(texture_, filtered_.fbo);  // filter at the scene's size, then stretch
            blit(filtered_, output, outputWidth_, outputHeight_);
        } else {
            DrawEdgeFilter(texture_, output);
        }
    } else {
        blit(texture_, output, outputWidth_, outputHeight_);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, output);
    gl::Viewport(0, 0, outputWidth_, outputHeight_);
}

}  // namespace app
