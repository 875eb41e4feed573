#pragma once

namespace hl {
class Transform;
}
class GameController;

namespace content {

// The daily course on the gameplay scene's main menu: the DailyButton beside Play, its label and
// the line of the day's records under them.
void BuildDailyMenu(hl::Transform* mainMenu, GameController* controller);
// The settings' switch for the daily course's ghost, just under the settings card.
void BuildGhostToggle(hl::Transform* settingsCard);

}  // namespace content
