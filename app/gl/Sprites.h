#pragma once

#include <string_view>

#include <imgui.h>

namespace app {

// The game's sprites, drawn by code into an ImGui draw list (there are no image files). A sprite
// fills the rectangle it is given in the colour it is given; names are matched ignoring ASCII case.
//
//   ""  or "Rect"           the plain rectangle
//   "Rounded", "Panel"      a rectangle with corners rounded by a fifth of the short side
//   "Button", "Round"       a raised button (rounded rectangle, or disc) standing on a darker bottom
//                           edge; pressed, the face sinks onto the edge
//   "ButtonOff", "RoundOff" the same, greyed: the off state of a toggle
//   "Pill"                  fully rounded ends
//   "Circle", "Ring"        a disc; a ring of a tenth of the diameter
//   "Play", "Pause", "Restart", "Home", "Settings", "Close", "Check", "Back"
//   "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"
//   "SoundOn", "SoundOff", "MusicOn", "MusicOff", "VibrationOn", "VibrationOff"
//   "Coin", "Star", "Heart", "Hand", "Logo", "Gradient" (the colour fading out toward the top)
//   "Page" (a document with lines of text), "Rate" (the star)
//   "<base>/<icon>"         a raised base (Button, ButtonOff, Round, RoundOff) in the colour with the
//                           icon drawn on its face in white, e.g. "Round/Home", "ButtonOff/SoundOff"
//
// An unknown name draws the rounded rectangle, so a screen with a misspelt sprite stays usable,
// and is reported once (by Draw returning false).
class Sprites {
public:
    // Fills [min, max] (ImGui coordinates: pixels, origin top left). Returns false for an unknown
    // name (the rounded rectangle is drawn instead).
    static bool Draw(ImDrawList& list, std::string_view sprite, ImVec2 min, ImVec2 max, ImU32 color,
                     bool pressed = false);
    // Height of a raised button's bottom edge, pixels, for a button `height` pixels tall: what its
    // face and labels sink by while it is held.
    [[nodiscard]] static float LipHeight(float height) noexcept;
    // True for the raised sprites (and composites on them), whose labels sink with them when pressed.
    [[nodiscard]] static bool Raised(std::string_view sprite) noexcept;
    // The sprite as a clockwise sweep from twelve o'clock over `fraction` of a turn (radial fill).
    // Discs and rings sweep along their circle; anything else sweeps over its rectangle.
    static void DrawRadial(ImDrawList& list, std::string_view sprite, ImVec2 min, ImVec2 max, ImU32 color,
                           float fraction);
    [[nodiscard]] static bool Known(std::string_view sprite) noexcept;
};

}  // namespace app
