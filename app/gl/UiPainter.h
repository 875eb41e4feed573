#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiSystem.h"

struct ImDrawList;
struct ImFont;

namespace hl {
class Image;
class Text;
}

namespace app {

// Draws the 2D layers over the scene with Dear ImGui's draw lists, in this order:
//   1. the UI canvases (UiSystem's elements in drawing order: images with their procedural
//      sprites and fills, texts in DejaVu Sans with their outlines), each graphic in its DrawColor
//      times the alpha of the canvas groups above it, so a held button shows its pressed tint; a
//      held raised button's face and everything on it sink onto its bottom edge;
//   2. the immediate-mode GUI labels of the frame (Gui::Labels);
//   3. the screen fader's overlay colour over everything.
// ImGui's coordinates are set to drawable pixels (origin top left), one unit per pixel, whatever
// the window's DPI scale. The painter owns the ImGui context and its OpenGL3 renderer back end; the
// host starts its own platform back end (windowing, mouse, keyboard) on that context after Init,
// ends it before the painter goes, and begins that back end's frame before each Render.
class UiPainter {
public:
    // Font sizes baked into the atlas, in pixels at a 960-pixel-high screen; text of any size is
    // drawn from the nearest baked size at or above it (or the largest).
    static constexpr std::array<float, 3> kBakedSizes = {20.0f, 40.0f, 80.0f};
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    UiPainter() = default;
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // `screenHeight` sizes the font atlas (bigger screens get bigger baked sizes). Empty on success.
    // Needs the GL functions loaded (gl::Load), whose flavour picks the shaders' GLSL version.
    [[nodiscard]] std::string Init(int screenHeight);
    // Draws the three layers into the bound framebuffer of `width` x `height` pixels.
    void Render(int width, int height);
    // Render in two steps: Prepare lays the frame's UI out (the host's platform frame begun) and
    // returns a digest of what it would draw, equal for equal pictures; Draw draws that. A frame
    // whose UI did not change may leave Draw out.
    [[nodiscard]] std::uint64_t Prepare(int width, int height);
    void Draw();

    // A line of the window's own (not the game's) shown at the bottom of the screen over
    // everything for `seconds` of real time, fading out in its last half second: "replay saved".
    void ShowNotice(std::string text, float seconds = kNoticeSeconds);
    [[nodiscard]] const std::string& Notice() const noexcept { return notice_; }
    static constexpr float kNoticeSeconds = 4.0f;

    // Drawn after the three layers, inside the same ImGui frame (the developer overlay's windows).
    void SetOverlay(std::function<void(int width, int height)> overlay) { overlay_ = std::move(overlay); }
    // Whether ImGui wants the mouse this frame (a developer window is under it).
    [[nodiscard]] bool WantsMouse() const noexcept;

    // The screen height the glyphs are baked for (it follows big changes of the window's height).
    [[nodiscard]] float BakedFor() const noexcept { return bakedFor_; }

    // Aligned text in a rectangle given in ImGui coordinates; exposed for tests and overlays.
    void DrawText(ImDrawList& list, std::string_view text, float sizePixels, bool bold, const hl::Rect& topLeftRect,
                  hl::TextAnchor alignment, const hl::Color& color);

private:
    // Fills the atlas with the baked sizes for a screen of this height (no GPU work).
    void BuildFonts(int screenHeight);
    [[nodiscard]] ImFont* FontFor(float sizePixels, bool bold) const noexcept;
    void DrawCanvases(ImDrawList& list, float screenHeight);
    // A text's size in pixels: as built, or larger by the text scale as far as `width` allows.
    [[nodiscard]] float TextSize(const hl::Text& text, float pixelsPerUnit, float width) const noexcept;
    // The ring around the button that has the keyboard focus, when it is seen.
    void DrawFocus(ImDrawList& list, float screenHeight);
    void DrawNotice(ImDrawList& list, float width, float height);
    // `alpha` is the product of the canvas groups above the image; `pressed` sinks a raised sprite.
    void DrawImage(ImDrawList& list, const hl::Image& image, const hl::Rect& topLeftRect, float alpha, bool pressed);

    bool initialised_ = false;
    bool glBackend_ = false;
    bool atlasReleased_ = false;
    std::array<ImFont*, kBakedSizes.size()> regular_{};
    std::array<ImFont*, kBakedSizes.size()> bold_{};
    std::array<float, kBakedSizes.size()> sizes_{};
    float bakedFor_ = 0.0f;  // screen height the atlas was baked for
    std::vector<hl::UiElement> elements_;
    std::unordered_set<std::string> reportedSprites_;
    std::function<void(int, int)> overlay_;
    std::string notice_;
    std::chrono::steady_clock::time_point noticeUntil_{};
};

}  // namespace app
