#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace hl {

// How an immediate-mode label looks.
struct GuiStyle {
    static constexpr int kDefaultFontSize = 16;

    int fontSize = kDefaultFontSize;  // pixels
    Color textColor = Color::kWhite;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// One label drawn this frame. `text` points into the GUI's text arena and stays valid until the
// next frame's GUI pass begins.
struct GuiLabel {
    Rect rect;  // GUI coordinates: pixels, origin TOP left, y down
    std::string_view text;
    GuiStyle style;
};

// The immediate-mode GUI: components call Gui::Label from OnGUI; the labels of the frame are kept
// for the front-end to draw after the frame (and for tests to read) until the next frame's GUI pass
// starts, when the UI system clears them.
//
// NOTE: GUI rectangles use the immediate-mode convention, origin at the TOP left of the screen with
// y growing down (a strip along the top edge is Rect{0, 0, width, h}); UI rectangles and input use
// the bottom left. Convert with FromScreen / ToScreen.
//
// Texts are copied into a fixed arena of kTextArenaBytes per frame, so labels never allocate once the
// label list has grown to its working size; text beyond the arena is cut (at a character boundary)
// and logged once per frame.
class Gui {
public:
    static constexpr std::size_t kTextArenaBytes = 32 * 1024;
    static constexpr std::size_t kInitialLabelCapacity = 256;

    static void Label(const Rect& rect, std::string_view text, const GuiStyle& style) noexcept;
    static void Label(const Rect& rect, std::string_view text) noexcept { Label(rect, text, GuiStyle{}); }

    // The labels of the current frame, in the order they were drawn.
    [[nodiscard]] static std::span<const GuiLabel> Labels() noexcept;

    // Empties the label list; the UI system calls it just before each GUI pass.
    static void BeginPass() noexcept;

    // Between GUI coordinates and screen coordinates (origin bottom left) on the current screen.
    [[nodiscard]] static Rect FromScreen(const Rect& screenRect) noexcept;
    [[nodiscard]] static Rect ToScreen(const Rect& guiRect) noexcept;
};

}  // namespace hl
