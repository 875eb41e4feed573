#pragma once

#include "platform/core/Engine.h"

namespace hl {
class Text;
}

// A text that says the records each time it appears: the main menu's best of the chosen level, or
// an end screen's result of the run and its news ("New best!"). The text is left empty when there
// is nothing to say; its object is never shown or hidden for it.
class RecordLabel : public hl::Component {
public:
    // NewsOrResult: the news when the run beat a record, else its result. HowFar: how far a failed
    // run got (RunStars).
    enum class Says { MenuBest, Result, News, NewsOrResult, HowFar };

    Says says = Says::MenuBest;
    hl::Ref<hl::Text> label;  // the text; when empty at wake, the one on this object

    void Awake() override;
    void OnEnable() override;
};
