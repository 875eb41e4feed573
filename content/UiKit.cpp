/*
 * Builds the menus' building blocks in code: each piece is a new object that gets its rectangle
 * first and then what it draws. Buttons are put together from a panel and a label, so a change to
 * either of those shows in the buttons too.
 */
#include "content/UiKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "shell/SoundInstance.h"

namespace content::ui {

hl::GameObject* MakeCanvas(const std::string& name, int sortOrder) {
    hl::GameObject* object = hl::GameObject::Create(name);
    auto* canvas = object->AddComponent<hl::Canvas>();
    canvas->sortOrder = sortOrder;
    return object;
}

hl::GameObject* MakeScreen(const std::string& name, hl::Transform* parent, hl::Color color) {
    hl::GameObject* object = hl::GameObject::Create(name, parent);
    object->AddComponent<hl::UiRect>()->FillParent();
    // The image is there even when the colour is clear, and it can still catch touches; a caller
    // that wants them to pass through turns its raycastTarget off.
    object->AddComponent<hl::Image>()->color = color;
    return object;
}

hl::GameObject* MakePanel(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                          hl::Vec2 size, hl::Color color) {
    hl::GameObject* object = hl::GameObject::Create(name, parent);
    object->AddComponent<hl::UiRect>()->Place(anchor, position, size);
    object->AddComponent<hl::Image>()->color = color;
    return object;
}

hl::Text* MakeLabel(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                    hl::Vec2 size, const std::string& text, int fontSize, bool bold) {
    hl::GameObject* object = hl::GameObject::Create(name, parent);
    object->AddComponent<hl::UiRect>()->Place(anchor, position, size);
    auto* label = object->AddComponent<hl::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = bold;
    label->color = kTextColor;
    label->alignment = hl::TextAnchor::MiddleCenter;
    return label;
}

// Returns the button with onClick unbound, so a press does nothing in the game until the caller
// binds it.
hl::Button* MakeButton(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position,
                       const std::string& label, hl::Color color, hl::Vec2 size) {
    hl::GameObject* object = MakePanel(name, parent, anchor, position, size, color);
    auto* button = object->AddComponent<hl::Button>();
    auto* click = object->AddComponent<SoundInstance>();
    click->Sound = SoundType::BtnClick;
    click->volume = kButtonClickVolume;
    // The label has the button's size and centre, so its text stays in the middle. The font size
    // is fixed at 60 and does not follow `size`, so a small button needs a short text.
    MakeLabel(name + "Label", &object->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size, label, 60, true);
    return button;
}

}  // namespace content::ui
