/*
 * Builds the menus' canvases, panels, labels and buttons as game objects. Below the canvas, a
 * maker creates an object under `parent`, gives it a rectangle and then adds the components that
 * draw it. Icons and both kinds of button start from MakePanel, and MakeButton hangs its label and
 * icon on that panel as children. Nothing is kept here: the caller gets back the object or
 * component and sets up the rest itself.
 */
#include "content/assets/UiKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "shell/audio/SoundInstance.h"

namespace content::ui {

namespace {
constexpr float kShadowDistance = 3.0f;  // canvas units under labels on buttons
constexpr float kOutlineDistance = 4.0f; // canvas units around text over the world
constexpr int kButtonFontSize = 60;

// The largest size up to `largest` at which a bold one-line label fits `width` canvas units, from
// DejaVu Sans Bold's mean advance of about 0.66 em over mixed text.
int FittingFontSize(const std::string& label, float width, int largest) {
    // An empty label has nothing to fit, and returning here keeps a zero length out of the
    // division.
    if (label.empty()) return largest;
    // size() counts bytes, so a UTF-8 label with accents is judged wider than it is and comes out
    // smaller. In a width of 496 units, 12 letters would allow 62.6 and are capped at 60, while 13
    // give 57.8, cut to 57.
    const float fit = width / (static_cast<float>(label.size()) * 0.66f);
    return fit < static_cast<float>(largest) ? static_cast<int>(fit) : largest;
}

void AddClick(hl::GameObject* object) {
    auto* click = object->AddComponent<SoundInstance>();
    click->Sound = SoundType::BtnClick;
    click->volume = kButtonClickVolume;
}
}  // namespace

hl::GameObject* MakeCanvas(const std::string& name, int sortOrder) {
    hl::GameObject* object = hl::GameObject::Create(name);
    auto* canvas = object->AddComponent<hl::Canvas>();
    canvas->sortOrder = sortOrder;
    return object;
}

hl::GameObject* MakeScreen(const std::string& name, hl::Transform* parent, hl::Color color) {
    hl::GameObject* object = hl::GameObject::Create(name, parent);
    object->AddComponent<hl::UiRect>()->FillParent();
    object->AddComponent<hl::Image>()->color = color;
    return object;
}

hl::GameObject* MakePanel(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                          hl::Vec2 size, hl::Color color, const std::string& sprite) {
    hl::GameObject* object = hl::GameObject::Create(name, parent);
    object->AddComponent<hl::UiRect>()->Place(anchor, position, size);
    auto* image = object->AddComponent<hl::Image>();
    image->color = color;
    image->sprite = sprite;
    return object;
}

hl::GameObject* MakeIcon(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                         hl::Vec2 size, const std::string& sprite, hl::Color color) {
    hl::GameObject* object = MakePanel(name, parent, anchor, position, size, color, sprite);
    // MakeButton lays an icon over the button's face; if the icon caught the pointer, presses
    // there would land on it instead of the face.
    object->GetComponent<hl::Image>()->raycastTarget = false;
    return object;
}

hl::Text* MakeLabel(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                    hl::Vec2 size, const std::string& text, int fontSize, bool bold, bool outline) {
    hl::GameObject* object = hl::GameObject::Create(name, parent);
    object->AddComponent<hl::UiRect>()->Place(anchor, position, size);
    auto* label = object->AddComponent<hl::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = bold;
    label->color = kTextColor;
    label->alignment = hl::TextAnchor::MiddleCenter;
    if (outline) {
        auto* rim = object->AddComponent<hl::Outline>();
        rim->effectColor = kOutlineColor;
        rim->effectDistance = kOutlineDistance;
    }
    return label;
}

hl::Button* MakeButton(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                       const std::string& label, hl::Color color, hl::Vec2 size, const std::string& icon) {
    hl::GameObject* object = MakePanel(name, parent, anchor, position, size, color, "Button");
    auto* button = object->AddComponent<hl::Button>();
    AddClick(object);
    // Icon and label are children of the panel, so their anchors are fractions of the button, not
    // of `parent`.
    hl::Transform* face = &object->GetTransform();
    // The face stands on the bottom edge: labels centre on the face, a little above the middle.
    const float lift = size.y * 0.04f;
    hl::Vec2 labelOffset{0.0f, lift};
    // Without an icon, a fifth of the height stays free at each end: 560 x 160 leaves 496 for the
    // text.
    float labelWidth = size.x - size.y * 0.4f;
    if (!icon.empty()) {
        // Sizes follow the height: at 560 x 160 the icon is 88 wide and spans 40 to 128 from the
        // left edge.
        const float side = size.y * 0.55f;
        const float inset = size.y * 0.25f;
        // Placed by its left edge (the pivot sits on the anchor): the icon spans inset .. inset + side.
        MakeIcon(name + "Icon", face, {0.0f, 0.5f}, {inset, lift}, {side, side}, icon);
        // The label centres in what the icon leaves free, half an inset clear of it.
        labelWidth = size.x - inset * 2.0f - side;
        // Measured from the button's centre: (40 + 88) / 2 = 64, with a label width of 560 - 80 -
        // 88 = 392. The label then spans 148 to 540 from the left edge, 20 clear of the icon and
        // 20 short of the right end.
        labelOffset.x = (inset + side) * 0.5f;
    }
    const int fontSize = FittingFontSize(label, labelWidth, kButtonFontSize);
    hl::Text* text = MakeLabel(name + "Label", face, {0.5f, 0.5f}, labelOffset, {labelWidth, size.y}, label, fontSize, true);
    // MakeLabel was called without its own outline, so this is the one Outline it adds to the
    // text, set to draw a soft shadow instead of a rim.
    auto* shadow = text->GetGameObject().AddComponent<hl::Outline>();
    shadow->effectColor = kOutlineColor.WithAlpha(0.45f);
    shadow->effectDistance = kShadowDistance;
    shadow->shadowOnly = true;
    return button;
}

hl::Button* MakeIconButton(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                           const std::string& icon, hl::Color color, hl::Vec2 size) {
    // The icon is part of the sprite's name, so unlike MakeButton this needs no child object for
    // it.
    hl::GameObject* object = MakePanel(name, parent, anchor, position, size, color, "Round/" + icon);
    auto* button = object->AddComponent<hl::Button>();
    AddClick(object);
    return button;
}

void AddEntry(hl::GameObject* object, float seconds, float startScale) {
    auto* entry = object->AddComponent<hl::ScreenTransition>();
    entry->duration = seconds;
    entry->startScale = startScale;
}

}  // namespace content::ui
