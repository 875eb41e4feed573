#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/core/Engine.h"
#include "platform/math/Math.h"

namespace hl {
class Button;
class Text;
}  // namespace hl

namespace content::ui {

// Shared look of the game's menus. Every fill that carries white text keeps a contrast of at
// least 4.5:1 with it (tests/content/UiLookTest.cpp checks the pairs); text straight over the world
// gets a dark outline instead.
inline constexpr hl::Color kBackdrop{0.08f, 0.12f, 0.20f, 0.92f};  // opaque screens
inline constexpr hl::Color kDim{0.04f, 0.07f, 0.14f, 0.55f};       // over the world, which stays visible
inline constexpr hl::Color kPanel{0.13f, 0.18f, 0.28f, 0.97f};
inline constexpr hl::Color kPanelInset{0.20f, 0.26f, 0.38f, 1.0f};  // a well inside a panel
inline constexpr hl::Color kButton{0.78f, 0.30f, 0.04f, 1.0f};      // the main action: burnt orange
inline constexpr hl::Color kQuietButton{0.20f, 0.36f, 0.62f, 1.0f}; // secondary actions
inline constexpr hl::Color kGoodButton{0.10f, 0.50f, 0.22f, 1.0f};  // toggles that are on
inline constexpr hl::Color kGold{0.98f, 0.78f, 0.20f, 1.0f};        // coins and stars (no text on it)
inline constexpr hl::Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr hl::Color kOutlineColor{0.04f, 0.06f, 0.12f, 0.9f};
inline constexpr hl::Vec2 kButtonSize{560.0f, 160.0f};  // canvas units
inline constexpr hl::Vec2 kIconButtonSize{170.0f, 170.0f};
inline constexpr hl::Vec2 kCornerButtonSize{140.0f, 140.0f};
inline constexpr float kButtonClickVolume = 0.6f;

// The main menu's Play button: above the character that idles on its deck in the lower third of the
// screen, below the title.
inline constexpr hl::Vec2 kPlayAnchor{0.5f, 0.5f};

// The run's bottom row, canvas units from the screen's bottom corners: the drag hint from the left,
// the jump button from the right, and the captions above the hint. All of it stays below where the
// walker's rod dips at its far lean (about 340 units up), clear of the rod's ends and the bird.
namespace hud {
inline constexpr hl::Vec2 kDragHintCorner{20.0f, 30.0f};
inline constexpr hl::Vec2 kDragHintSize{770.0f, 130.0f};
inline constexpr hl::Vec2 kJumpCorner{-20.0f, 30.0f};
inline constexpr hl::Vec2 kJumpSize{250.0f, 130.0f};
inline constexpr hl::Vec2 kCaptionCorner{20.0f, 180.0f};
inline constexpr hl::Vec2 kCaptionSize{770.0f, 95.0f};
}  // namespace hud

// A root canvas on the 1080 x 1920 portrait reference layout.
hl::GameObject* MakeCanvas(const std::string& name, int sortOrder = 0);
// A full-size image over its parent: a screen or a backdrop.
hl::GameObject* MakeScreen(const std::string& name, hl::Transform* parent,
                           hl::Color color = hl::Color::kClear);
// A fixed-size image placed by an anchor of its parent (0..1 each way) and an offset in canvas
// units, drawn with `sprite` (a rounded panel by default).
hl::GameObject* MakePanel(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                          hl::Vec2 size, hl::Color color = kPanel, const std::string& sprite = "Panel");
// An image showing a procedural sprite.
hl::GameObject* MakeIcon(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                         hl::Vec2 size, const std::string& sprite, hl::Color color = kTextColor);
// A centred text label; `outline` rims it dark for text over the world.
hl::Text* MakeLabel(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                    hl::Vec2 size, const std::string& text, int fontSize = 56, bool bold = false, bool outline = false);
// A raised button with a label (and an icon left of it when `icon` names one) and a click sound;
// wire its onClick after.
hl::Button* MakeButton(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                       const std::string& label, hl::Color color = kButton, hl::Vec2 size = kButtonSize,
                       const std::string& icon = "");
// A round raised button showing an icon.
hl::Button* MakeIconButton(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                           const std::string& icon, hl::Color color = kQuietButton, hl::Vec2 size = kIconButtonSize);
// Eases the object in each time it is shown.
void AddEntry(hl::GameObject* object, float seconds = 0.25f, float startScale = 0.92f);

}  // namespace content::ui
