#include "shell/flow/ABDependent.h"

#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "shell/flow/GameData.h"

bool ABDependent::ModeMenuSkipped() {
    const std::string scenario = GameData::Scenario();
    return scenario == "SlackLine" || scenario == "Zipline";
}

void ABDependent::OnEnable() {
    // Through the UI helper, so the hiding shows in the trace like every other the game does.
    if (ModeMenuSkipped()) hl::Ui::SetActive(&GetGameObject(), false);
}

void ABCentred::OnEnable() {
    auto* rect = GetComponent<hl::UiRect>();
    if (rect == nullptr) return;
    if (!placed_) {
        laidOutX_ = rect->anchoredPosition.x;
        placed_ = true;
    }
    rect->anchoredPosition.x = ABDependent::ModeMenuSkipped() ? 0.0f : laidOutX_;
}
