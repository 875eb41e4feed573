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

// Shared look of the game's menus.
inline constexpr hl::Color kBackdrop{0.08f, 0.12f, 0.20f, 0.92f};
inline constexpr hl::Color kPanel{0.13f, 0.18f, 0.28f, 0.96f};
inline constexpr hl::Color kButton{0.98f, 0.62f, 0.18f, 1.0f};
inline constexpr hl::Color kQuietButton{0.35f, 0.45f, 0.60f, 1.0f};
inline constexpr hl::Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr hl::Vec2 kButtonSize{520.0f, 150.0f};  // canvas units
inline constexpr float kButtonClickVolume = 0.6f;

// A root canvas on the 1080 x 1920 portrait reference layout.
hl::GameObject* MakeCanvas(const std::string& name, int sortOrder = 0);
// A full-size image over its parent: a screen or a backdrop.
hl::GameObject* MakeScreen(const std::string& name, hl::Transform* parent,
                           hl::Color color = hl::Color::kClear);
// A fixed-size image placed by an anchor of its parent (0..1 each way) and an offset in canvas units.
hl::GameObject* MakePanel(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                          hl::Vec2 size, hl::Color color = kPanel);
// A centred text label.
hl::Text* MakeLabel(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                    hl::Vec2 size, const std::string& text, int fontSize = 56, bool bold = false);
// A button with a label and a click sound; wire its onClick after.
hl::Button* MakeButton(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                       const std::string& label, hl::Color color = kButton, hl::Vec2 size = kButtonSize);

}  // namespace content::ui
