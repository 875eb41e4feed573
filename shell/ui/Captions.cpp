/*
 * Shows a caption for a sound cue and hides it when its time runs out. Say checks the setting and
 * passes the cue to the instance that Awake registered; Show fills the bar and starts the
 * countdown that Update runs down.
 */
#include "shell/ui/Captions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "shell/flow/Accessibility.h"

std::string_view Captions::Words(Cue cue) noexcept {
    switch (cue) {
        case Cue::Wind: return "[Wind gusting]";
        case Cue::BirdLanding: return "[A bird lands on your pole]";
        case Cue::Crowd: return "[The crowd cheers]";
    }
    // Reached only by a value outside the enum.
    return {};
}

std::string_view Captions::Name(Cue cue) noexcept {
    switch (cue) {
        case Cue::Wind: return "Wind";
        case Cue::BirdLanding: return "BirdLanding";
        case Cue::Crowd: return "Crowd";
    }
    return {};
}

void Captions::Awake() { instance = this; }

void Captions::Say(Cue cue) {
    if (!Accessibility::Captions()) return;
    if (Captions* captions = instance) captions->Show(cue);
}

void Captions::Show(Cue cue) {
    if (hl::Text* text = CaptionText) text->text.assign(Words(cue));
    hl::Ui::SetActive(CaptionBar, true);
    // A new cue gets the full time: one arriving with 1 s left sets it back to 3.
    left_ = kSeconds;
    hl::Trace::Event("caption").Str("cue", Name(cue)).Str("text", Words(cue));
}

void Captions::Update() {
    // Zero or less means no caption is up, so the bar is hidden once, as the countdown runs out.
    if (left_ <= 0.0f) return;
    left_ -= hl::Time::DeltaTime();
    if (left_ <= 0.0f) hl::Ui::SetActive(CaptionBar, false);
}
