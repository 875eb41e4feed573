#pragma once

namespace hl {
class Transform;
}
class DailyCourse;
class GameController;

namespace content {

// The daily course on the gameplay scene's main menu: the DailyButton beside Play, its label and
// the line of the day's records under them.
DailyCourse* BuildDailyMenu(hl::Transform* mainMenu, GameController* controller);
// The restart buttons of the end screens and the pause also start the next daily attempt when the
// run was a daily one; called once the scene's screens are built.
void BindDailyAgain();
// The settings' switch for the daily course's ghost, just under the settings card.
void BuildGhostToggle(hl::Transform* settingsCard);

}  // namespace content
