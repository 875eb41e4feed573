/*
 * Chooses between the endless zipline and the course by setting the controller's IsEndLess flag
 * before a run starts. Enabling the object refreshes the label and the menu, and both the key and
 * the button update the label after changing the flag.
 */
#include "zipline/EndlessSwitch.h"

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "shell/flow/GameController.h"
#include "shell/flow/Records.h"
#include "zipline/ZipLine_miniGame.h"

void EndlessSwitch::OnEnable() {
    ShowLabel();
    ShowMenu();
}

void EndlessSwitch::Update() {
    if (!hl::Application::IsDevelopmentBuild() || !hl::Input::GetKeyDown(hl::Key::E)) return;
    ZipLine_miniGame* zipline = controller;
    const GameController* shell = GameController::instance;
    // Only before a run: a run laid out for one variant cannot change to the other half way.
    const bool onMenu = shell != nullptr && shell->MainMenuScreen && shell->MainMenuScreen->ActiveSelf();
    if (zipline == nullptr || !onMenu) return;
    zipline->IsEndLess = !zipline->IsEndLess;
    hl::Debug::Log(zipline->IsEndLess ? "Zipline: endless lines" : "Zipline: the course with its finish");
    ShowLabel();
}

void EndlessSwitch::PlayEndless() {
    ZipLine_miniGame* zipline = controller;
    GameController* shell = GameController::instance;
    if (zipline == nullptr || shell == nullptr) return;
    // Must be set before StartGame, because the run is laid out for the variant chosen at that
    // moment.
    zipline->IsEndLess = true;
    ShowLabel();
    shell->StartGame();
}

void EndlessSwitch::ShowLabel() const {
    const ZipLine_miniGame* zipline = controller;
    // With no controller the label is hidden, the same as for the course.
    if (label) hl::Ui::SetActive(label, zipline != nullptr && zipline->IsEndLess);
}

void EndlessSwitch::ShowMenu() const {
    // The button's visibility and the record text are read together, so both are current whenever
    // the object is enabled.
    const bool offered = Records::ZiplineCourseFinished();
    // NOTE: changed (and traced) only when it changes: the menu shows at every scene load.
    if (hl::GameObject* shown = menu; shown != nullptr && shown->ActiveSelf() != offered) hl::Ui::SetActive(shown, offered);
    if (hl::Text* line = best) line->text = Records::EndlessLine();
}

const hl::Operation* EndlessSwitch::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {hl::Op<&EndlessSwitch::PlayEndless>("PlayEndless")};
    // Own operations are searched first; any other name falls through to the base class.
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
