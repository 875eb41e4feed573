/*
 * Turns the game's UI into ImGui draw lists each frame and hands them to the OpenGL 3 back end.
 * Init comes first, with a GL context current; after that Prepare builds a frame and returns a
 * digest of it, and Draw sends that frame to the GPU. Prepare layers canvases, labels, the screen
 * fader, the notice and the overlay callback in that order, so each covers the ones before it in
 * the shared background list. The element list gathered for the canvases is used again for the
 * focus ring, and the font arrays are rebuilt when the window's height changes a lot.
 */
#include "app/gl/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "app/gl/Digest.h"
#include "app/gl/GlApi.h"
#include "app/gl/HostLog.h"
#include "app/gl/Sprites.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScreenFader.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"

namespace app {

namespace {

constexpr float kReferenceScreenHeight = 960.0f;  // the baked sizes are for this height
constexpr float kRebakeRatio = 1.5f;              // screen height change that bakes the glyphs again
constexpr float kFocusRingWidth = 0.004f;         // of the screen's height
constexpr hl::Color kFocusRingColor{1.0f, 0.86f, 0.25f, 1.0f};
constexpr hl::Color kFocusRingShade{0.04f, 0.06f, 0.12f, 0.85f};

ImU32 ToImColor(const hl::Color& c) noexcept { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// The alpha of every canvas group from the object up to its root canvas.
float GroupAlpha(const hl::GameObject& object) noexcept {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A disabled group counts as fully opaque,
    // and values outside 0..1 are clamped so that a group cannot brighten what an outer one dims.
    float alpha = 1.0f;
    for (const hl::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (const auto* group = t->GetGameObject().GetComponent<hl::CanvasGroup>(); group != nullptr && group->IsEnabled()) {
            alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        }
    }
    return alpha;
}

// The raised button held down at or above the object (itself included), if any.
const hl::Button* HeldRaisedButton(const hl::GameObject& object) noexcept {
    for (const hl::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        const auto* button = t->GetGameObject().GetComponent<hl::Button>();
        if (button == nullptr || !button->IsPressed()) continue;
        const hl::Image* image = button->GetImage();
        // A pressed button whose image is not a raised sprite does not end the walk; a raised one
        // further up may still be held.
        if (image != nullptr && Sprites::Raised(image->sprite)) return button;
    }
    return nullptr;
}

// Tests a font path by opening it, so that BuildFonts asks ImGui to load only files that can be
// opened.
bool Readable(const char* path) noexcept {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

}  // namespace

UiPainter::~UiPainter() {
    // The back end keeps its state in the ImGui context, so it has to go before the context does.
    // The two flags let this run after an Init that failed halfway or was never called.
    if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
    if (initialised_) ImGui::DestroyContext();
}

// Returns an empty string on success and the reason otherwise. After a failure the context exists
// but glBackend_ stays false, which makes Prepare return 0 and Draw do nothing.
std::string UiPainter::Init(int screenHeight) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    initialised_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the player's working directory
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();

    // A missing font is a message and not a failure, because BuildFonts has a fallback.
    if (!Readable(kRegularFont)) HostLog(std::string("no font at ") + kRegularFont + ": texts use ImGui's small built-in font");
    BuildFonts(screenHeight);

    if (!ImGui_ImplOpenGL3_Init(gl::GlslVersion())) return "cannot start ImGui's OpenGL3 back end";
    glBackend_ = true;
    elements_.reserve(256);
    return {};
}

void UiPainter::BuildFonts(int screenHeight) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // Clearing frees the fonts, so the pointers in regular_ and bold_ are stale from here until
    // the loop below has replaced them. This must not happen between ImGui's NewFrame and Render.
    atlas.Clear();
    bakedFor_ = static_cast<float>(screenHeight);
    // Never below 1, so windows lower than the reference height share the same baked sizes. A
    // height of 1920 gives 2 and doubles each of them.
    const float scale = std::max(1.0f, bakedFor_ / kReferenceScreenHeight);
    const bool haveRegular = Readable(kRegularFont);
    const bool haveBold = Readable(kBoldFont);
    for (std::size_t i = 0; i < kBakedSizes.size(); ++i) {
        sizes_[i] = kBakedSizes[i] * scale;
        ImFontConfig config;
        // Large glyphs gain nothing from horizontal oversampling but atlas space.
        config.OversampleH = sizes_[i] < 32.0f ? 2 : 1;
        config.OversampleV = 1;
        const ImWchar* ranges = atlas.GetGlyphRangesDefault();  // Basic Latin and Latin-1
        regular_[i] = haveRegular ? atlas.AddFontFromFileTTF(kRegularFont, sizes_[i], &config, ranges) : nullptr;
        bold_[i] = haveBold ? atlas.AddFontFromFileTTF(kBoldFont, sizes_[i], &config, ranges) : nullptr;
    }
    // Without the regular font each slot points at ImGui's built-in one, and sizes_ takes its real
    // size, so that FontFor compares against what is in the atlas.
    if (regular_[0] == nullptr) {
        ImFont* fallback = atlas.AddFontDefault();
        regular_.fill(fallback);
        sizes_.fill(fallback->FontSize);
    }
    for (std::size_t i = 0; i < kBakedSizes.size(); ++i) {
        // A missing bold face is replaced by the regular one of the same size, so bold text is
        // still drawn, only lighter.
        if (bold_[i] == nullptr) bold_[i] = regular_[i];
    }
    // The new atlas has its pixels in memory again; Prepare frees them once they are uploaded.
    atlasReleased_ = false;
}

// Takes the first baked size that is big enough, which relies on sizes_ being in ascending order.
// The two percent of slack avoids a jump to the next size for a tiny excess: 32.6 needs only
// 31.95, so a font baked at 32 serves it. Requests beyond the largest get the largest, scaled up.
ImFont* UiPainter::FontFor(float sizePixels, bool bold) const noexcept {
    const auto& fonts = bold ? bold_ : regular_;
    for (std::size_t i = 0; i < sizes_.size(); ++i) {
        // Drawing a baked font smaller keeps it sharp; larger blurs it.
        if (sizes_[i] >= sizePixels * 0.98f) return fonts[i];
    }
    return fonts.back();
}

void UiPainter::DrawText(ImDrawList& list, std::string_view text, float sizePixels, bool bold,
                                const hl::Rect& r, hl::TextAnchor alignment, const hl::Color& color) {
    // Written as a negated comparison so that a NaN size is turned away as well.
    if (text.empty() || !(sizePixels > 0.0f) || color.a <= 0.0f) return;
    ImFont* font = FontFor(sizePixels, bold);
    const ImU32 col = ToImColor(color);
    // A trailing newline counts as one more, empty line, and the drawing loop treats it alike, so
    // the block height and the lines agree.
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const float lineHeight = sizePixels;
    const float blockHeight = lineHeight * static_cast<float>(lines);
    float y = r.y;
    switch (hl::VerticalIndex(alignment)) {
        case 0: break;
        case 1: y = r.y + (r.height - blockHeight) * 0.5f; break;
        default: y = r.y + r.height - blockHeight; break;
    }
    std::size_t start = 0;
    // The comparison includes the end so that an empty last line is still visited; after it start
    // becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const char* b = text.data() + start;
        const char* e = text.data() + end;
        // Measured with no wrap width: lines break only at '\n', and a line wider than the
        // rectangle runs past it, on both sides when centred.
        const float width = font->CalcTextSizeA(sizePixels, FLT_MAX, 0.0f, b, e).x;
        float x = r.x;
        switch (hl::HorizontalIndex(alignment)) {
            case 0: break;
            case 1: x = r.x + (r.width - width) * 0.5f; break;
            default: x = r.x + r.width - width; break;
        }
        // Whole pixels keep the glyphs crisp.
        list.AddText(font, sizePixels, ImVec2(std::floor(x), std::floor(y)), col, b, e);
        y += lineHeight;
        start = end + 1;
    }
}

void UiPainter::DrawImage(ImDrawList& list, const hl::Image& image, const hl::Rect& r, float alpha, bool pressed) {
    // The group alpha is multiplied into the image's own, and an image that ends up invisible is
    // skipped before any work on its sprite, including the report of an unknown name.
    hl::Color color = image.DrawColor();
    color.a *= alpha;
    if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    const ImU32 col = ToImColor(color);
    const ImVec2 min(r.x, r.y);
    const ImVec2 max(r.x + r.width, r.y + r.height);
    bool known = true;
    if (image.type == hl::Image::Type::Simple) {
        known = Sprites::Draw(list, image.sprite, min, max, col, pressed);
    } else {
        const float f = image.FillAmount();
        switch (image.fillMethod) {
            case hl::Image::FillMethod::Horizontal:
                // The sprite is drawn at full size and cut, so its corners and shape are not
                // squeezed as the bar shrinks. With a width of 200 and a fill of 0.25 the left 50
                // pixels show. The last argument intersects with the clip already in force.
                list.PushClipRect(min, ImVec2(min.x + r.width * f, max.y), true);
                known = Sprites::Draw(list, image.sprite, min, max, col);
                list.PopClipRect();
                break;
            case hl::Image::FillMethod::Vertical:
                // The clip is measured up from the bottom edge, so the bar fills upward.
                list.PushClipRect(ImVec2(min.x, max.y - r.height * f), max, true);
                known = Sprites::Draw(list, image.sprite, min, max, col);
                list.PopClipRect();
                break;
            case hl::Image::FillMethod::Radial:
                // DrawRadial returns nothing, so the name is checked separately.
                known = Sprites::Known(image.sprite);
                Sprites::DrawRadial(list, image.sprite, min, max, col, f);
                break;
        }
    }
    // insert succeeds only the first time a name is seen, so a misspelt sprite gives one message
    // and not one a frame.
    if (!known && reportedSprites_.insert(image.sprite).second) {
        HostLog("no procedural sprite called \"" + image.sprite + "\" (on " + image.GetGameObject().name +
                   "): drawn as a rounded panel");
    }
}

void UiPainter::DrawCanvases(ImDrawList& list, float screenHeight) {
    // Painted in the order collected, later elements over earlier ones. The list stays in
    // elements_ for DrawFocus at the end of this call.
    hl::UiSystem::Instance().CollectElements(elements_);
    for (const hl::UiElement& element : elements_) {
        // Screen rectangles have their origin at the bottom left; ImGui's at the top left.
        const hl::Rect& s = element.screenRect;
        // The element's top edge becomes the distance from the screen's top: on a screen 1000
        // high, a top edge at 150 lands at y = 850.
        hl::Rect r{s.x, screenHeight - s.YMax(), s.width, s.height};
        const float alpha = GroupAlpha(*element.object);
        if (alpha <= 0.0f) continue;
        // A held raised button sinks with everything on it by the height of its bottom edge; the
        // button's own sprite draws the sunk face itself.
        const hl::Button* held = HeldRaisedButton(*element.object);
        // The button itself is left out because its sprite already moves the face; shifting its
        // rectangle too would sink it twice.
        if (held != nullptr && &held->GetGameObject() != element.object) {
            const hl::UiRect* heldRect = held->GetComponent<hl::UiRect>();
            // The lip is computed from the button's height and not from the child's, since that is
            // the height its sprite used. A small label on a button of 100 pixels has to move 8,
            // not the minimum of 2.
            const float heldHeight = heldRect != nullptr ? heldRect->ScreenRect().height : r.height;
            r.y += Sprites::LipHeight(heldHeight);
        }
        for (const auto& component : element.object->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            if (const auto* image = dynamic_cast<const hl::Image*>(component.get())) {
                DrawImage(list, *image, r, alpha, held != nullptr && &held->GetGameObject() == element.object);
            } else if (const auto* text = dynamic_cast<const hl::Text*>(component.get())) {
                const float size = TextSize(*text, element.pixelsPerUnit.y, r.width);
                hl::Color color = text->DrawColor();
                color.a *= alpha;
                // The rim or shadow goes in before the text, so the text lies on top of it.
                if (const auto* outline = element.object->GetComponent<hl::Outline>(); outline != nullptr && outline->IsEnabled()) {
                    hl::Color rim = outline->effectColor;
                    rim.a *= alpha;
                    // At least one whole pixel, or the outline would disappear in a small window.
                    const float d = std::max(1.0f, std::round(outline->effectDistance * element.pixelsPerUnit.y));
                    if (outline->shadowOnly) {
                        DrawText(list, text->text, size, text->bold, hl::Rect{r.x + d, r.y + d, r.width, r.height}, text->alignment, rim);
                    } else {
                        // Eight copies around the text make an even rim on every side.
                        for (int dx = -1; dx <= 1; ++dx) {
                            for (int dy = -1; dy <= 1; ++dy) {
                                if (dx == 0 && dy == 0) continue;
                                DrawText(list, text->text, size, text->bold,
                                         hl::Rect{r.x + static_cast<float>(dx) * d, r.y + static_cast<float>(dy) * d, r.width, r.height},
                                         text->alignment, rim);
                            }
                        }
                    }
                }
                DrawText(list, text->text, size, text->bold, r, text->alignment, color);
            }
        }
    }
    DrawFocus(list, screenHeight);
}

// Finds the pixel size for a text under the user's size scale. The built size is the floor when
// the enlarged text does not fit, so a label that was already too wide stays as it was.
float UiPainter::TextSize(const hl::Text& text, float pixelsPerUnit, float width) const noexcept {
    const float built = static_cast<float>(text.fontSize) * pixelsPerUnit;
    const float scale = hl::Text::SizeScale();
    if (scale == 1.0f || text.text.empty() || !(built > 0.0f)) return built;
    // Larger, as far as the widest line still fits the rectangle; never smaller than built.
    const float larger = built * scale;
    ImFont* font = FontFor(larger, text.bold);
    // Lines are split as in DrawText, and the widest one decides the size for the whole text.
    float widest = 0.0f;
    std::size_t start = 0;
    const std::string_view all = text.text;
    while (start <= all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        widest = std::max(widest, font->CalcTextSizeA(larger, FLT_MAX, 0.0f, all.data() + start, all.data() + end).x);
        start = end + 1;
    }
    // A little room is left at the sides: labels sit beside icons.
    const float room = width * 0.92f;
    if (widest <= room || widest <= 0.0f) return larger;
    // Width grows in proportion to size, so one division finds the fit. Built at 20 with a scale
    // of 1.5 the wish is 30; if the widest line is then 300 in a room of 230, the result is 23. In
    // a room of 150 it would be 15, and the built 20 is kept.
    return std::max(built, larger * room / widest);
}

void UiPainter::DrawFocus(ImDrawList& list, float screenHeight) {
    const hl::GameObject* focused = hl::UiFocus::Instance().Shown();
    if (focused == nullptr) return;
    for (const hl::UiElement& element : elements_) {
        // The ring needs the element's rectangle from this frame, so a focused object that was not
        // collected gets none.
        if (element.object != focused) continue;
        const hl::Rect& s = element.screenRect;
        // A ring just outside the button: dark beneath, bright on top, so it shows on any colour.
        const float width = std::max(3.0f, std::round(screenHeight * kFocusRingWidth));
        const float gap = width;
        const ImVec2 min(s.x - gap, screenHeight - s.YMax() - gap);
        const ImVec2 max(s.XMax() + gap, screenHeight - s.y + gap);
        // Half the short side plus the gap gives round ends that run parallel to a pill-shaped or
        // round button.
        const float rounding = std::min(s.width, s.height) * 0.5f + gap;
        // The outline is centred one width outside the element. At double width the shade reaches
        // from the element's edge to two widths out, and the bright line covers the middle of it,
        // leaving half a width of shade on either side.
        list.AddRect(min, max, ToImColor(kFocusRingShade), rounding, 0, width * 2.0f);
        list.AddRect(min, max, ToImColor(kFocusRingColor), rounding, 0, width);
        return;
    }
}

// Both halves in one call, for use where the digest is not needed.
void UiPainter::Render(int width, int height) {
    (void)Prepare(width, height);
    Draw();
}

// Sends the frame that the last Prepare finished, so Prepare has to have run before the first
// call.
void UiPainter::Draw() {
    if (glBackend_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Builds the frame without drawing it, apart from font texture work. The result covers the
// geometry and commands ImGui produced, not pixels; 0 means there is no back end and no frame.
std::uint64_t UiPainter::Prepare(int width, int height) {
    if (!glBackend_) return 0;
    // A window made much taller (full screen on a big display) gets glyphs baked for its size
    // rather than blown-up ones; shrinking it back keeps the atlas small again.
    const auto h = static_cast<float>(height);
    // Baked for 960, the fonts are redone above 1440; baked for 2160, they are redone below 1440.
    // The distance between the two limits keeps a window being resized from rebaking at each step.
    // The last condition stops low windows from rebaking, as their scale stays at 1 anyway.
    if (h > bakedFor_ * kRebakeRatio || (h * kRebakeRatio < bakedFor_ && bakedFor_ > kReferenceScreenHeight)) {
        // The old texture goes before the atlas is rebuilt and the new one is made after. All of
        // it precedes ImGui::NewFrame, because the atlas is locked during a frame.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        BuildFonts(height);
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The back end has the font atlas on the GPU by now; its pixels in memory are not needed again.
    if (!atlasReleased_) {
        io.Fonts->ClearTexData();
        atlasReleased_ = true;
    }
    // One ImGui unit per drawable pixel; the mouse follows into the same space.
    if (io.DisplaySize.x > 0.0f && io.DisplaySize.y > 0.0f && io.MousePos.x > -FLT_MAX) {
        io.MousePos.x *= static_cast<float>(width) / io.DisplaySize.x;
        io.MousePos.y *= static_cast<float>(height) / io.DisplaySize.y;
    }
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();

    // The background list lies beneath ImGui's windows, so windows opened by the overlay callback
    // appear above the game's UI.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    DrawCanvases(list, static_cast<float>(height));
    // Label rectangles are used as they are, without the vertical flip that canvas elements need.
    // A font size of zero or less means the default.
    for (const hl::GuiLabel& label : hl::Gui::Labels()) {
        const float size = static_cast<float>(label.style.fontSize > 0 ? label.style.fontSize : hl::GuiStyle::kDefaultFontSize);
        DrawText(list, label.text, size, false, label.rect, label.style.alignment, label.style.textColor);
    }
    const hl::ScreenFader* fader = hl::ScreenFader::Instance();
    const hl::Color overlay = fader != nullptr ? fader->OverlayColor() : hl::Color::kClear;
    if (overlay.a > 0.0f) {
        list.AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(static_cast<float>(width), static_cast<float>(height)), ToImColor(overlay));
    }

    // After the fader, so that a notice can be read even on a fully faded screen.
    DrawNotice(list, static_cast<float>(width), h);
    // Called between NewFrame and Render, the only span in which ImGui accepts widgets.
    if (overlay_) overlay_(width, height);

    ImGui::Render();
    // The draw lists' vertices, indices and commands.
    Digest d;
    // The draw data is valid only after ImGui::Render, and it stays in the context for Draw.
    const ImDrawData* data = ImGui::GetDrawData();
    d.Add(data->DisplaySize);
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList& drawn = *data->CmdLists[i];
        // The buffers' Size counts elements, so it is multiplied up to bytes.
        d.Bytes(drawn.VtxBuffer.Data, static_cast<std::size_t>(drawn.VtxBuffer.Size) * sizeof(ImDrawVert));
        d.Bytes(drawn.IdxBuffer.Data, static_cast<std::size_t>(drawn.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : drawn.CmdBuffer) {
            d.Add(cmd.ClipRect);
            d.Add(cmd.TextureId);
            d.Add(cmd.VtxOffset);
            d.Add(cmd.IdxOffset);
            d.Add(cmd.ElemCount);
        }
    }
    return d.value;
}

// Replaces a notice still on show and starts its time afresh. The steady clock keeps the duration
// right when the system's time is changed.
void UiPainter::ShowNotice(std::string text, float seconds) {
    notice_ = std::move(text);
    noticeUntil_ = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(seconds));
}

void UiPainter::DrawNotice(ImDrawList& list, float width, float height) {
    if (notice_.empty()) return;
    const float left = std::chrono::duration<float>(noticeUntil_ - std::chrono::steady_clock::now()).count();
    // Clearing the text when time is up lets later frames return at the first test without reading
    // the clock.
    if (left <= 0.0f) {
        notice_.clear();
        return;
    }
    constexpr float kFade = 0.5f;     // seconds of fading at the end
    constexpr float kTextShare = 0.022f;  // text height as a share of the screen's height
    // Full strength until half a second remains, then linear: 0.25 seconds left gives 0.5.
    const float alpha = std::min(1.0f, left / kFade);
    const float size = std::max(12.0f, height * kTextShare);
    const float pad = size * 0.6f;
    // Capped so that the box with its padding is no wider than the screen.
    const float textWidth = std::min(width - 2.0f * pad, FontFor(size, false)->CalcTextSizeA(size, FLT_MAX, 0.0f, notice_.c_str()).x);
    // The top edge is four text heights above the bottom. At a height of 1000 the text is 22, the
    // padding 13.2 and the box runs from 912 to about 960.
    const hl::Rect box{(width - textWidth) * 0.5f - pad, height - size * 4.0f, textWidth + 2.0f * pad, size + 2.0f * pad};
    list.AddRectFilled(ImVec2(box.x, box.y), ImVec2(box.x + box.width, box.y + box.height),
                       ToImColor(hl::Color{0.0f, 0.0f, 0.0f, 0.7f * alpha}), box.height * 0.5f);
    DrawText(list, notice_, size, false, box, hl::TextAnchor::MiddleCenter, hl::Color{1.0f, 1.0f, 1.0f, alpha});
}

// ImGui::GetIO needs a context, so initialised_ is tested first; before Init the answer is false.
bool UiPainter::WantsMouse() const noexcept { return initialised_ && ImGui::GetIO().WantCaptureMouse; }

}  // namespace app
