/*
 * Draws each named sprite as ImGui shapes in code, scaled to whatever rectangle it is given. Draw
 * compares the name with a chain of known ones; the icon shapes are laid out in a unit space of
 * -1..1 on the largest centred square, so they keep their proportions in a long rectangle. A name
 * with a slash is split into a raised base and an icon, and the icon goes through Draw a second
 * time. Known holds the list of accepted names and has to agree with Draw's chain, because Draw
 * consults it for composites and for empty rectangles. Nothing is kept between calls.
 */
#include "app/gl/Sprites.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

namespace {

constexpr float kPi = 3.14159265358979f;

// Only the letters A to Z are folded, by hand, so the result does not depend on the locale; every
// other byte must match exactly. Comparing the sizes first makes the shared index valid for both
// views.
bool Same(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Multiplies red, green and blue and leaves alpha alone, so a darker shade of a half-transparent
// colour is still half transparent.
ImU32 Scaled(ImU32 color, float factor) noexcept {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(color);
    c.x *= factor, c.y *= factor, c.z *= factor;
    return ImGui::ColorConvertFloat4ToU32(c);
}

// Multiplies the alpha rather than replacing it: a colour at 0.5 passed with 0.5 comes out at
// 0.25, so a fading sprite's softer parts fade along with it.
ImU32 WithAlpha(ImU32 color, float alpha) noexcept {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(color);
    c.w *= alpha;
    return ImGui::ColorConvertFloat4ToU32(c);
}

// The icon square: the largest square centred in the rectangle, as centre and half side.
struct Square {
    ImVec2 c;
    float h;
    // Maps unit coordinates to pixels. For a rectangle from (0, 0) to (200, 100) the centre is
    // (100, 50) and h is 50, so At(-1, -1) is (50, 0) and At(1, 1) is (150, 100).
    [[nodiscard]] ImVec2 At(float x, float y) const noexcept { return ImVec2(c.x + x * h, c.y + y * h); }  // -1..1, y down
};

Square SquareOf(ImVec2 min, ImVec2 max) noexcept {
    return {ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f), std::min(max.x - min.x, max.y - min.y) * 0.5f};
}

// The corner radius is a fraction of the short side, so 0.5 turns the short ends into half
// circles.
void Rounded(ImDrawList& l, ImVec2 min, ImVec2 max, ImU32 col, float fraction) {
    const float r = std::min(max.x - min.x, max.y - min.y) * fraction;
    l.AddRectFilled(min, max, col, r);
}

// Strokes a line through points in unit space. The width is in the same units: 0.22 on a square
// with h = 50 is 11 pixels. The points go through a fixed array of 16, and points beyond that are
// dropped, so a longer path needs a larger array.
void Thick(ImDrawList& l, const Square& s, std::initializer_list<ImVec2> unitPoints, ImU32 col, float width, bool closed = false) {
    std::array<ImVec2, 16> points{};
    int n = 0;
    for (const ImVec2& p : unitPoints) {
        if (n == static_cast<int>(points.size())) break;
        points[static_cast<std::size_t>(n++)] = s.At(p.x, p.y);
    }
    l.AddPolyline(points.data(), n, col, closed ? ImDrawFlags_Closed : ImDrawFlags_None, width * s.h);
}

// The box reaches to -0.4 and the cone starts at -0.45; the overlap hides the seam between the two
// anti-aliased fills. The cone's corners run clockwise on screen, the winding ImGui's filled
// polygons expect.
void Speaker(ImDrawList& l, const Square& s, ImU32 col) {
    l.AddRectFilled(s.At(-0.8f, -0.3f), s.At(-0.4f, 0.3f), col);
    const ImVec2 cone[4] = {s.At(-0.45f, -0.3f), s.At(0.05f, -0.75f), s.At(0.05f, 0.75f), s.At(-0.45f, 0.3f)};
    l.AddConvexPolyFilled(cone, 4, col);
}

// Both arcs are centred on the mouth of the cone drawn by Speaker (x = 0.05) and open to the
// right, 0.9 radians to either side of the horizontal. Moving the cone means moving this centre
// too.
void Waves(ImDrawList& l, const Square& s, ImU32 col) {
    for (float r : {0.35f, 0.65f}) {
        l.PathArcTo(s.At(0.05f, 0.0f), r * s.h, -0.9f, 0.9f, 16);
        l.PathStroke(col, ImDrawFlags_None, 0.12f * s.h);
    }
}

void Note(ImDrawList& l, const Square& s, ImU32 col) {
    l.AddCircleFilled(s.At(-0.35f, 0.55f), 0.25f * s.h, col, 20);
    l.AddCircleFilled(s.At(0.45f, 0.4f), 0.25f * s.h, col, 20);
    // One stroke makes the left stem, the beam and the right stem. The stems stand at -0.13 and
    // 0.67, just inside the right edges of the heads (-0.35 + 0.25 = -0.10 and 0.45 + 0.25 =
    // 0.70), so they join without a gap.
    Thick(l, s, {{-0.13f, 0.55f}, {-0.13f, -0.6f}, {0.67f, -0.75f}, {0.67f, 0.4f}}, col, 0.13f);
}

void Phone(ImDrawList& l, const Square& s, ImU32 col) {
    l.AddRect(s.At(-0.3f, -0.75f), s.At(0.3f, 0.75f), col, 0.12f * s.h, ImDrawFlags_None, 0.13f * s.h);
    l.AddCircleFilled(s.At(0.0f, 0.5f), 0.07f * s.h, col, 12);
}

// The same zigzag is mirrored by the sign of side. It starts at 0.5, clear of the frame that Phone
// draws at 0.3.
void Buzz(ImDrawList& l, const Square& s, ImU32 col) {
    for (float side : {-1.0f, 1.0f}) {
        Thick(l, s, {{side * 0.5f, -0.4f}, {side * 0.65f, -0.2f}, {side * 0.5f, 0.0f}, {side * 0.65f, 0.2f}, {side * 0.5f, 0.4f}},
              col, 0.09f);
    }
}

void Slash(ImDrawList& l, const Square& s, ImU32 col) { Thick(l, s, {{-0.85f, -0.85f}, {0.85f, 0.85f}}, col, 0.14f); }

// Even points are the tips (radius 0.95), odd ones the notches (0.4), 36 degrees apart and
// starting straight up. The shift of 0.05 downward evens out the margins: the top tip reaches
// -0.90 and the two lower tips about 0.82, where without it they would be at -0.95 and 0.77.
void StarShape(ImDrawList& l, const Square& s, ImU32 col) {
    std::array<ImVec2, 10> p{};
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = (i % 2 == 0) ? 0.95f : 0.4f;
        p[static_cast<std::size_t>(i)] = s.At(r * std::cos(a), r * std::sin(a) + 0.05f);
    }
    // A star is not convex: a pentagon in the middle and one triangle per point.
    const ImVec2 inner[5] = {p[1], p[3], p[5], p[7], p[9]};
    l.AddConvexPolyFilled(inner, 5, col);
    for (int i = 0; i < 10; i += 2) {
        // Each tip is joined to the notches before and after it. For i = 0 the one before is p[9],
        // which is why the index wraps; i + 1 is at most 9 and needs no wrapping.
        l.AddTriangleFilled(p[static_cast<std::size_t>((i + 9) % 10)], p[static_cast<std::size_t>(i)],
                            p[static_cast<std::size_t>(i + 1)], col);
    }
}

void Gear(ImDrawList& l, const Square& s, ImU32 col) {
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        const float a = static_cast<float>(i) * 2 * kPi / kTeeth;
        const float w = 0.17f;
        const float ca = std::cos(a), sa = std::sin(a);
        // Turns a position given along and across the tooth's direction into unit space, so that
        // one tooth outline serves all eight angles.
        auto at = [&](float radial, float side) { return s.At(radial * ca - side * sa, radial * sa + side * ca); };
        const ImVec2 tooth[4] = {at(0.55f, -w), at(0.95f, -w * 0.8f), at(0.95f, w * 0.8f), at(0.55f, w)};
        l.AddConvexPolyFilled(tooth, 4, col);
    }
    // A stroke 0.3 wide centred on radius 0.5 covers 0.35 to 0.65. The teeth start at 0.55, inside
    // that band, so their flat bases are hidden.
    l.AddCircle(s.c, 0.5f * s.h, col, 32, 0.3f * s.h);
}

void Restart(ImDrawList& l, const Square& s, ImU32 col) {
    // The arc runs from -63 to 252 degrees, a sweep of 315 that leaves a gap of 45 near the top.
    // The arrowhead is placed from the arc's start, so the angle in a below has to stay equal to
    // the first angle here.
    l.PathArcTo(s.c, 0.6f * s.h, -kPi * 0.35f, kPi * 1.4f, 32);
    l.PathStroke(col, ImDrawFlags_None, 0.18f * s.h);
    const float a = -kPi * 0.35f;
    const ImVec2 tip = s.At(0.6f * std::cos(a), 0.6f * std::sin(a));
    l.AddTriangleFilled(ImVec2(tip.x - 0.3f * s.h, tip.y - 0.25f * s.h), ImVec2(tip.x + 0.28f * s.h, tip.y - 0.28f * s.h),
                        ImVec2(tip.x + 0.05f * s.h, tip.y + 0.3f * s.h), col);
}

// The finger's rounding of 0.14 is half its width, which gives it a round tip, and its lower end
// is buried in the palm. The faint ring around the tip marks a touch.
void Hand(ImDrawList& l, const Square& s, ImU32 col) {
    l.AddRectFilled(s.At(-0.45f, -0.05f), s.At(0.45f, 0.85f), col, 0.3f * s.h);
    l.AddRectFilled(s.At(-0.14f, -0.9f), s.At(0.14f, 0.2f), col, 0.14f * s.h);
    l.AddCircle(s.At(0.0f, -0.78f), 0.3f * s.h, WithAlpha(col, 0.5f), 24, 0.06f * s.h);
}

void PageShape(ImDrawList& l, const Square& s, ImU32 col) {
    // A sheet with a folded corner and three lines of text.
    const ImVec2 sheet[5] = {s.At(-0.55f, -0.8f), s.At(0.25f, -0.8f), s.At(0.6f, -0.45f), s.At(0.6f, 0.8f), s.At(-0.55f, 0.8f)};
    l.AddPolyline(sheet, 5, col, ImDrawFlags_Closed, 0.13f * s.h);
    Thick(l, s, {{0.25f, -0.8f}, {0.25f, -0.45f}, {0.6f, -0.45f}}, col, 0.1f);
    for (float y : {-0.15f, 0.15f, 0.45f}) Thick(l, s, {{-0.3f, y}, {0.35f, y}}, col, 0.1f);
}

// A greyed copy of a colour, for the off state of toggles: most of the hue gone, a little darker.
ImU32 Greyed(ImU32 color) noexcept {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(color);
    // Brightness as the eye weighs it (the Rec. 709 weights), so that colours of different hue
    // keep their relative lightness once greyed.
    const float grey = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
    // A quarter of the channel and three quarters of the grey, then squeezed into 0.1..0.9. Pure
    // red has a grey of 0.2126: its red becomes about 0.43 and the other two about 0.23, so a
    // trace of the hue survives. Alpha is not changed.
    auto mix = [&](float v) { return (v * 0.25f + grey * 0.75f) * 0.8f + 0.1f; };
    c.x = mix(c.x), c.y = mix(c.y), c.z = mix(c.z);
    return ImGui::ColorConvertFloat4ToU32(c);
}

// The raised button: a darker edge below, the face above it; held, the face sits on the edge's
// place. Returns the face's rectangle.
void RaisedBase(ImDrawList& l, ImVec2 min, ImVec2 max, ImU32 col, bool round, bool pressed) {
    // The face is always shorter than the rectangle by the lip. At 100 pixels tall the lip is 8:
    // the face covers 0 to 92 when up and 8 to 100 when held, so pressing moves it without
    // resizing it.
    const float lip = Sprites::LipHeight(max.y - min.y);
    const ImU32 edge = Scaled(col, 0.62f);
    const ImVec2 faceMin(min.x, pressed ? min.y + lip : min.y);
    const ImVec2 faceMax(max.x, pressed ? max.y : max.y - lip);
    if (round) {
        const Square whole = SquareOf(min, max);
        // Two discs offset by the lip must fit the square together, so each gives up half a lip of
        // radius. In a square of 100 with a lip of 8 the radius is 46: the upper disc spans 0 to
        // 92 and the lower one 8 to 100.
        const float r = whole.h - lip * 0.5f;
        const ImVec2 c(whole.c.x, whole.c.y - lip * 0.5f);
        if (!pressed) l.AddCircleFilled(ImVec2(c.x, c.y + lip), r, edge, 48);
        const ImVec2 face(c.x, pressed ? c.y + lip : c.y);
        l.AddCircleFilled(face, r, col, 48);
        // A soft highlight across the upper half reads as a lit, rounded face.
        l.AddCircleFilled(ImVec2(face.x, face.y - r * 0.35f), r * 0.55f, WithAlpha(IM_COL32(255, 255, 255, 255), 0.08f), 32);
        return;
    }
    // Measured on the whole rectangle, not the face, and shared by the edge and the face so that
    // their corners line up.
    const float radius = std::min(max.x - min.x, max.y - min.y) * 0.22f;
    if (!pressed) l.AddRectFilled(ImVec2(min.x, min.y + lip), max, edge, radius);
    l.AddRectFilled(faceMin, faceMax, col, radius);
}

void Logo(ImDrawList& l, ImVec2 min, ImVec2 max, ImU32 col) {
    // A rope sagging between two posts, a walker with a balance rod at its lowest point.
    const float w = max.x - min.x, h = max.y - min.y;
    // At least two pixels, so that the rope and the rod do not vanish in a small logo.
    const float t = std::max(2.0f, h * 0.04f);
    l.AddLine(ImVec2(min.x + w * 0.05f, min.y + h * 0.35f), ImVec2(min.x + w * 0.05f, max.y), col, t * 1.5f);
    l.AddLine(ImVec2(max.x - w * 0.05f, min.y + h * 0.35f), ImVec2(max.x - w * 0.05f, max.y), col, t * 1.5f);
    l.AddBezierQuadratic(ImVec2(min.x + w * 0.05f, min.y + h * 0.38f), ImVec2(min.x + w * 0.5f, min.y + h * 0.9f),
                         ImVec2(max.x - w * 0.05f, min.y + h * 0.38f), col, t, 32);
    // 0.64 is the rope's height at mid-span: a quadratic curve passes its middle at a quarter of
    // each end plus half the control point, 0.25 * 0.38 + 0.5 * 0.9 + 0.25 * 0.38. Change the rope
    // and this has to follow, or the walker leaves it.
    const ImVec2 foot(min.x + w * 0.5f, min.y + h * 0.64f);
    const float body = h * 0.28f;
    l.AddLine(foot, ImVec2(foot.x, foot.y - body), col, t * 1.4f);
    l.AddCircleFilled(ImVec2(foot.x, foot.y - body - h * 0.07f), h * 0.06f, col, 16);
    l.AddLine(ImVec2(foot.x - w * 0.3f, foot.y - body * 0.55f), ImVec2(foot.x + w * 0.3f, foot.y - body * 0.75f), col, t);
}

}  // namespace

// A name accepted here needs a branch in Draw, and a new branch there needs its name here;
// otherwise the two give different answers about the same sprite.
bool Sprites::Known(std::string_view sprite) noexcept {
    static constexpr std::array<std::string_view, 38> kNames = {
        "",          "Rect",       "Rounded",   "Button",    "Panel",     "Pill",       "Circle",   "Ring",     "Play",
        "Pause",     "Restart",    "Home",      "Settings",  "Close",     "Check",      "Back",     "ArrowLeft",
        "ArrowRight", "ArrowUp",   "ArrowDown", "SoundOn",   "SoundOff",  "MusicOn",    "MusicOff", "VibrationOn",
        "VibrationOff", "Coin",    "Star",      "Heart",     "Hand",      "Logo",       "Gradient", "Cross",
        "Round",     "ButtonOff",  "RoundOff",  "Page",      "Rate"};
    if (const std::size_t slash = sprite.find('/'); slash != std::string_view::npos) {
        // The icon may not be empty or hold another slash, so "Round/" and "Round/Home/Star" are
        // refused and the recursion goes one level deep at most.
        const std::string_view icon = sprite.substr(slash + 1);
        return Raised(sprite.substr(0, slash)) && !icon.empty() && icon.find('/') == std::string_view::npos && Known(icon);
    }
    return std::any_of(kNames.begin(), kNames.end(), [&](std::string_view n) { return Same(n, sprite); });
}

// Eight percent of the height in whole pixels, never under 2: 100 gives 8, and 20 gives 1.6, which
// rounds to 2. The painter moves labels by this same value, so face and label sink together.
float Sprites::LipHeight(float height) noexcept { return std::max(2.0f, std::round(height * 0.08f)); }

bool Sprites::Raised(std::string_view sprite) noexcept {
    // Without a slash find returns npos and substr keeps the whole name, so plain and composite
    // names take the same path. The icon part is not looked at.
    const std::string_view base = sprite.substr(0, sprite.find('/'));
    return Same(base, "Button") || Same(base, "ButtonOff") || Same(base, "Round") || Same(base, "RoundOff");
}

bool Sprites::Draw(ImDrawList& l, std::string_view sprite, ImVec2 min, ImVec2 max, ImU32 col, bool pressed) {
    // An empty or inverted rectangle draws nothing, but the name is still judged, so false keeps
    // meaning an unknown name and not a missing area.
    if (max.x <= min.x || max.y <= min.y) return Known(sprite);
    const Square s = SquareOf(min, max);
    auto is = [&](std::string_view name) { return Same(sprite, name); };

    // A malformed composite fails Known, matches no branch further down and ends in the rounded
    // rectangle with false.
    if (const std::size_t slash = sprite.find('/'); slash != std::string_view::npos && Known(sprite)) {
        // A raised base with a white icon on the middle of its face.
        const std::string_view base = sprite.substr(0, slash);
        const bool off = Same(base, "ButtonOff") || Same(base, "RoundOff");
        const bool round = Same(base, "Round") || Same(base, "RoundOff");
        RaisedBase(l, min, max, off ? Greyed(col) : col, round, pressed);
        const float lip = LipHeight(max.y - min.y);
        const float sink = pressed ? lip : 0.0f;
        const float faceH = max.y - min.y - lip;
        // The icon is sized and centred on the face, without the lip. On a button of 100 by 100
        // the face is 92 tall, the icon about 53 wide and its centre at y = 46, or 54 while held.
        const float side = std::min(max.x - min.x, faceH) * 0.58f;
        const ImVec2 c((min.x + max.x) * 0.5f, min.y + faceH * 0.5f + sink);
        const ImU32 ink = off ? IM_COL32(235, 238, 242, 255) : IM_COL32(255, 255, 255, 255);
        // pressed is not passed on, since the sink is already part of the icon's position.
        Draw(l, sprite.substr(slash + 1), ImVec2(c.x - side * 0.5f, c.y - side * 0.5f), ImVec2(c.x + side * 0.5f, c.y + side * 0.5f),
             ink);
        return true;
    }
    if (sprite.empty() || is("Rect")) {
        l.AddRectFilled(min, max, col);
    } else if (is("Button") || is("Round") || is("ButtonOff") || is("RoundOff")) {
        const bool off = is("ButtonOff") || is("RoundOff");
        RaisedBase(l, min, max, off ? Greyed(col) : col, is("Round") || is("RoundOff"), pressed);
    } else if (is("Rounded") || is("Panel")) {
        // A panel gets 0.08 of the short side as its corner radius, "Rounded" gets 0.2.
        Rounded(l, min, max, col, is("Panel") ? 0.08f : 0.2f);
    } else if (is("Pill")) {
        Rounded(l, min, max, col, 0.5f);
    } else if (is("Circle")) {
        l.AddCircleFilled(s.c, s.h, col, 48);
    } else if (is("Ring")) {
        // The stroke is centred on its radius: 0.9 plus half of 0.2 puts the outer edge exactly on
        // the square.
        l.AddCircle(s.c, s.h * 0.9f, col, 48, s.h * 0.2f);
    } else if (is("Play")) {
        l.AddTriangleFilled(s.At(-0.55f, -0.75f), s.At(0.8f, 0.0f), s.At(-0.55f, 0.75f), col);
    } else if (is("Pause")) {
        l.AddRectFilled(s.At(-0.6f, -0.75f), s.At(-0.15f, 0.75f), col, 0.08f * s.h);
        l.AddRectFilled(s.At(0.15f, -0.75f), s.At(0.6f, 0.75f), col, 0.08f * s.h);
    } else if (is("Restart")) {
        Restart(l, s, col);
    } else if (is("Home")) {
        l.AddTriangleFilled(s.At(0.0f, -0.85f), s.At(0.9f, -0.05f), s.At(-0.9f, -0.05f), col);
        // The walls begin at -0.1, a little above the roof's base at -0.05, so no gap shows
        // between them.
        l.AddRectFilled(s.At(-0.6f, -0.1f), s.At(0.6f, 0.8f), col);
        l.AddRectFilled(s.At(-0.15f, 0.3f), s.At(0.15f, 0.8f), Scaled(col, 0.6f));
    } else if (is("Settings")) {
        Gear(l, s, col);
    } else if (is("Close") || is("Cross")) {
        Thick(l, s, {{-0.65f, -0.65f}, {0.65f, 0.65f}}, col, 0.22f);
        Thick(l, s, {{-0.65f, 0.65f}, {0.65f, -0.65f}}, col, 0.22f);
    } else if (is("Check")) {
        Thick(l, s, {{-0.7f, 0.05f}, {-0.2f, 0.55f}, {0.75f, -0.55f}}, col, 0.22f);
    } else if (is("Back") || is("ArrowLeft")) {
        Thick(l, s, {{0.35f, -0.7f}, {-0.35f, 0.0f}, {0.35f, 0.7f}}, col, 0.24f);
    } else if (is("ArrowRight")) {
        Thick(l, s, {{-0.35f, -0.7f}, {0.35f, 0.0f}, {-0.35f, 0.7f}}, col, 0.24f);
    } else if (is("ArrowUp")) {
        Thick(l, s, {{-0.7f, 0.35f}, {0.0f, -0.35f}, {0.7f, 0.35f}}, col, 0.24f);
    } else if (is("ArrowDown")) {
        Thick(l, s, {{-0.7f, -0.35f}, {0.0f, 0.35f}, {0.7f, -0.35f}}, col, 0.24f);
    } else if (is("SoundOn") || is("SoundOff")) {
        Speaker(l, s, col);
        if (is("SoundOn")) {
            Waves(l, s, col);
        } else {
            Thick(l, s, {{0.3f, -0.3f}, {0.85f, 0.3f}}, col, 0.13f);
            Thick(l, s, {{0.3f, 0.3f}, {0.85f, -0.3f}}, col, 0.13f);
        }
    } else if (is("MusicOn") || is("MusicOff")) {
        Note(l, s, col);
        if (is("MusicOff")) Slash(l, s, col);
    } else if (is("VibrationOn") || is("VibrationOff")) {
        Phone(l, s, col);
        if (is("VibrationOn")) {
            Buzz(l, s, col);
        } else {
            Slash(l, s, col);
        }
    } else if (is("Coin")) {
        // The darker disc goes first and is left visible as a rim, because the lighter one on top
        // covers only 0.78 of the radius.
        l.AddCircleFilled(s.c, s.h, Scaled(col, 0.8f), 40);
        l.AddCircleFilled(s.c, s.h * 0.78f, col, 40);
        l.AddRectFilled(s.At(-0.12f, -0.45f), s.At(0.12f, 0.45f), Scaled(col, 0.8f), 0.1f * s.h);
    } else if (is("Star") || is("Rate")) {
        StarShape(l, s, col);
    } else if (is("Page")) {
        PageShape(l, s, col);
    } else if (is("Heart")) {
        l.AddCircleFilled(s.At(-0.38f, -0.3f), 0.42f * s.h, col, 24);
        l.AddCircleFilled(s.At(0.38f, -0.3f), 0.42f * s.h, col, 24);
        l.AddTriangleFilled(s.At(-0.79f, -0.15f), s.At(0.79f, -0.15f), s.At(0.0f, 0.85f), col);
    } else if (is("Hand")) {
        Hand(l, s, col);
    } else if (is("Logo")) {
        Logo(l, min, max, col);
    } else if (is("Gradient")) {
        // The colours go clockwise from the top left corner, so the two transparent ones are the
        // top edge.
        l.AddRectFilledMultiColor(min, max, WithAlpha(col, 0.0f), WithAlpha(col, 0.0f), col, col);
    } else {
        Rounded(l, min, max, col, 0.2f);
        return false;
    }
    return true;
}

// Below a full turn this fills a flat shape in one colour: an arc for a ring, a disc sector, or a
// sector of the rectangle for other names. Only a full turn goes through Draw and shows the
// sprite's own details.
void Sprites::DrawRadial(ImDrawList& l, std::string_view sprite, ImVec2 min, ImVec2 max, ImU32 col, float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    if (fraction >= 1.0f) {
        Draw(l, sprite, min, max, col);
        return;
    }
    const Square s = SquareOf(min, max);
    // Twelve o'clock, clockwise on screen: with y down, angles grow clockwise.
    const float start = -kPi / 2;
    const float end = start + fraction * 2 * kPi;
    // 64 steps for a full turn, so half a turn takes 32, and at least 3 so that a thin slice still
    // has a curve.
    const int segments = std::max(3, static_cast<int>(64 * fraction));
    if (Same(sprite, "Ring")) {
        // Radius and width match the ring in Draw, so there is no jump when the fill reaches a
        // full turn.
        l.PathArcTo(s.c, s.h * 0.9f, start, end, segments);
        l.PathStroke(col, ImDrawFlags_None, s.h * 0.2f);
        return;
    }
    const bool disc = Same(sprite, "Circle") || Same(sprite, "Coin");
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float hw = (max.x - min.x) * 0.5f, hh = (max.y - min.y) * 0.5f;
    auto edge = [&](float a) {
        const float ca = std::cos(a), sa = std::sin(a);
        if (disc) return ImVec2(c.x + ca * s.h, c.y + sa * s.h);
        // Where the ray from the centre leaves the rectangle.
        const float t = std::min(std::fabs(ca) > 1e-6f ? hw / std::fabs(ca) : 1e9f, std::fabs(sa) > 1e-6f ? hh / std::fabs(sa) : 1e9f);
        return ImVec2(c.x + ca * t, c.y + sa * t);
    };
    // The sweep is not convex past half a turn: draw it as a fan of thin triangles, without the
    // anti-aliased fringe that would show as seams between them.
    const ImDrawListFlags flags = l.Flags;
    l.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    ImVec2 previous = edge(start);
    for (int i = 1; i <= segments; ++i) {
        const ImVec2 next = edge(start + (end - start) * static_cast<float>(i) / static_cast<float>(segments));
        l.AddTriangleFilled(c, previous, next, col);
        previous = next;
    }
    // The flags belong to the whole draw list, so they are put back for whatever is drawn into it
    // next.
    l.Flags = flags;
}

}  // namespace app
