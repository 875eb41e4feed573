#include "shell/ui/ButtonTest.h"

#include "platform/input/Input.h"

void ButtonTest::Update() {
    hl::Text* text = log;
    if (text == nullptr) return;
    // Checked in this order, so with several held the last one wins.
    if (hl::Input::GetKey(hl::Key::Home)) text->text = "Home";
    if (hl::Input::GetKey(hl::Key::Escape)) text->text = "Escape";
    if (hl::Input::GetKey(hl::Key::Menu)) text->text = "Menu";
}
