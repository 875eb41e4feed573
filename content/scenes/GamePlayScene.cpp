#include "content/scenes/GamePlayScene.h"

#include "content/scenes/AccessibilityScreen.h"
#include "content/scenes/CameraZones.h"
#include "content/scenes/DailyGhost.h"
#include "content/scenes/DailyMenu.h"
#include "content/scenes/DeveloperTools.h"
#include "content/scenes/JumpButtonFade.h"
#include "content/assets/PanelMotion.h"
#include "content/scenes/PauseScreen.h"
#include "content/scenes/RopeRig.h"
#include "content/scenes/SlacklineCourse.h"
#include "content/assets/UiKit.h"
#include "content/scenes/World.h"
#include "content/scenes/ZiplineCourse.h"
#include "platform/math/Curve.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "shell/flow/ABDependent.h"
#include "shell/flow/AccessibilityScene.h"
#include "shell/flow/AttractMode.h"
#include "shell/ui/EnableLater.h"
#include "shell/flow/GameController.h"
#include "shell/flow/LevelProperties.h"
#include "shell/ui/RecordLabel.h"
#include "shell/ui/SettingsPanel.h"
#include "shell/ui/StarRow.h"
#include "slackline/SlackLine_Adapter.h"
#include "shell/audio/SoundInstance.h"
#include "shell/ui/UIUpdate.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "zipline/ZipLine_miniGame.h"

namespace content {

namespace {

// --- counters ---
// The count eases in and out over its second; the score text pops to 1.3x half way and settles.
constexpr float kCoinCountDelay = 0.5f;   // seconds after the end screen appears
constexpr float kScoreCountDelay = 0.4f;
constexpr float kEndButtonsDelay = 0.6f;  // the end screens' buttons come after the panel's entry
constexpr float kCrashSeenFor = 1.2f;     // seconds of a zipline crash seen before the fail panel comes in
constexpr int kZiplineLevel = 1;

hl::Curve ScoreCountCurve() {
    return hl::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}
hl::Curve ScorePopCurve() {
    return hl::Curve{{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.3f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}

// --- layout, canvas units on the 1080 x 1920 reference ---
constexpr hl::Vec2 kCardSize{900.0f, 1100.0f};
constexpr hl::Vec2 kCoinRowSize{420.0f, 130.0f};

// The end cards, top to bottom: rows by their centres, in units below the card's top. The buttons
// stand on the card's bottom (their own row, 190 units up, from 890 units down).
namespace end_card {
constexpr hl::Vec2 kEndCardSize{900.0f, 1250.0f};
constexpr float kTitleY = 105.0f;
constexpr float kStarsY = 270.0f;
constexpr float kStarsLineY = 410.0f;
constexpr hl::Color kUnlitStar{0.30f, 0.36f, 0.48f, 1.0f};  // a star not earned: a grey shape on the card
constexpr float kCompleteCoinsY = 540.0f;
constexpr float kResultY = 660.0f;
constexpr float kNewsY = 750.0f;
constexpr float kHintY = 225.0f;
constexpr float kScorePanelY = 430.0f;
constexpr hl::Vec2 kScorePanelSize{560.0f, 280.0f};
constexpr float kFailCoinsY = 660.0f;
constexpr float kFailRecordY = 790.0f;
}  // namespace end_card
constexpr hl::Vec2 kToggleSize{230.0f, 230.0f};
constexpr float kToggleSpacing = 360.0f;  // centre to centre

UIUpdate* AddCounter(hl::Text* text, UIUpdate::textEnum type, float delay) {
    auto* counter = text->GetGameObject().AddComponent<UIUpdate>();
    counter->TextType = type;
    counter->Text = text;
    counter->Delay = delay;
    return counter;
}

// A line that states the records each time it appears (RecordLabel), empty while there are none.
hl::Text* AddRecordLabel(const std::string& name, hl::Transform* parent, hl::Vec2 anchor, hl::Vec2 position, hl::Vec2 size,
                         int fontSize, RecordLabel::Says says, bool outline = false) {
    hl::Text* text = ui::MakeLabel(name, parent, anchor, position, size, "", fontSize, true, outline);
    text->GetGameObject().AddComponent<RecordLabel>()->says = says;
    return text;
}

// A coin icon beside a counting number, on a pill.
void AddCoinRow(hl::Transform* parent, const std::string& name, hl::Vec2 anchor, hl::Vec2 position) {
    hl::GameObject* pill = ui::MakePanel(name, parent, anchor, position, kCoinRowSize, ui::kPanelInset, "Pill");
    pill->GetComponent<hl::Image>()->raycastTarget = false;
    ui::MakeIcon(name + "Icon", &pill->GetTransform(), {0.0f, 0.5f}, {27.0f, 0.0f}, {96.0f, 96.0f}, "Coin", ui::kGold);
    hl::Text* coins = ui::MakeLabel(name + "Text", &pill->GetTransform(), {0.0f, 0.5f}, {135.0f, 0.0f}, {260.0f, 120.0f}, "0",
                                    72, true);
    AddCounter(coins, UIUpdate::textEnum::coins, kCoinCountDelay);
}

// Home and restart, as the complete and fail screens both offer them, held back until the panel
// has come in.
void AddEndButtons(hl::GameObject* screen, hl::Transform* card, GameController* controller) {
    hl::GameObject* row = hl::GameObject::Create("EndButtons", card);
    // Both squash when pressed and act once the press has shown.
    hl::Button* home = ui::MakeIconButton("HomeButton", &row->GetTransform(), {0.5f, 0.0f}, {-170.0f, 190.0f}, "Home",
                                          ui::kQuietButton);
    ui::AddPanelMotion(&home->GetGameObject(), AnimationControll::animTypes::Pressed)
        ->OnDelayClick.Bind(controller, "RestartGame");
    // The home button leads to the mode menu, which a remote scenario skips: the button and its
    // label go together.
    home->GetGameObject().AddComponent<ABDependent>();
    ui::MakeLabel("HomeLabel", &row->GetTransform(), {0.5f, 0.0f}, {-170.0f, 72.0f}, {300.0f, 70.0f}, "Home", 46, true)
        ->GetGameObject()
        .AddComponent<ABDependent>();
    hl::Button* restart = ui::MakeIconButton("RestartButton", &row->GetTransform(), {0.5f, 0.0f}, {170.0f, 190.0f},
                                             "Restart", ui::kButton);
    ui::AddPanelMotion(&restart->GetGameObject(), AnimationControll::animTypes::Pressed)
        ->OnDelayClick.Bind(controller, "Restart");
    // Alone on the row when home is hidden: then in its middle.
    restart->GetGameObject().AddComponent<ABCentred>();
    ui::MakeLabel("RestartLabel", &row->GetTransform(), {0.5f, 0.0f}, {170.0f, 72.0f}, {300.0f, 70.0f}, "Play again", 46,
                  true)
        ->GetGameObject()
        .AddComponent<ABCentred>();
    auto* later = screen->AddComponent<EnableLater>();
    later->obj = row;
    later->time = kEndButtonsDelay;
}

// A dimmed screen with a card that eases in; returns the card.
hl::Transform* MakeCardScreen(hl::GameObject* screen, const std::string& cardName, hl::Vec2 size = kCardSize) {
    hl::GameObject* card = ui::MakePanel(cardName, &screen->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    ui::AddEntry(card, 0.3f, 0.85f);
    return &card->GetTransform();
}

void BuildMainMenu(hl::GameObject* mainMenu, GameController* controller) {
    hl::Transform* root = &mainMenu->GetTransform();
    ui::AddEntry(mainMenu, 0.25f, 1.0f);
    ui::MakeLabel("Title", root, {0.5f, 0.8f}, {0.0f, 0.0f}, {1000.0f, 200.0f}, "HIGHLINE", 150, true, true);
    ui::MakeLabel("Tagline", root, {0.5f, 0.8f}, {0.0f, -165.0f}, {1000.0f, 90.0f}, "Keep your balance", 58, true, true);
    AddRecordLabel("BestLabel", root, {0.5f, 0.8f}, {0.0f, -255.0f}, {1000.0f, 80.0f}, 46, RecordLabel::Says::MenuBest, true);
    hl::Button* play = ui::MakeButton("PlayButton", root, ui::kPlayAnchor, {0.0f, 0.0f}, "Play", ui::kButton,
                                      {600.0f, 180.0f}, "Play");
    play->onClick.Bind(controller, "StartGame");
    BuildDailyMenu(root, controller);
    hl::Button* settings = ui::MakeIconButton("SettingsButton", root, {1.0f, 1.0f}, {-110.0f, -110.0f}, "Settings",
                                              ui::kQuietButton, ui::kCornerButtonSize);
    settings->onClick.Bind(controller, "SettingsBtn", true);
    AddCoinRow(root, "CoinsHud", {0.0f, 1.0f}, {250.0f, -110.0f});
}

hl::Transform* BuildSettings(hl::GameObject* screen, GameController* controller) {
    // The card sits in a holder that shrinks it away when the panel closes; the card's own entry
    // scales the card, so the two motions never write the same transform.
    hl::GameObject* holder = hl::GameObject::Create("SettingsPanel", &screen->GetTransform());
    holder->AddComponent<hl::UiRect>()->FillParent();
    AnimationControll* closing = ui::AddPanelMotion(holder, AnimationControll::animTypes::Close);
    hl::Transform* card = MakeCardScreen(holder, "SettingsCard");
    ui::MakeLabel("SettingsTitle", card, {0.5f, 1.0f}, {0.0f, -50.0f}, {640.0f, 140.0f}, "Settings", 96, true);
    // The close button sits on the card's corner, clear of the title.
    hl::Button* back = ui::MakeIconButton("SettingsBackButton", card, {1.0f, 1.0f}, {-45.0f, -45.0f}, "Close",
                                          ui::kButton, ui::kCornerButtonSize);
    // The card shrinks away, then the controller hides the settings and brings the main menu back.
    back->onClick.Bind(closing, "OnClick");
    closing->OnDelayClick.Bind(controller, "SettingsBtn", false);

    auto* panel = screen->AddComponent<SettingsPanel>();
    hl::Button* sound = ui::MakePanel("SoundButton", card, {0.5f, 0.5f}, {-kToggleSpacing * 0.5f, 210.0f}, kToggleSize,
                                      ui::kGoodButton, "Button/SoundOn")
                            ->AddComponent<hl::Button>();
    ui::MakeLabel("SoundLabel", card, {0.5f, 0.5f}, {-kToggleSpacing * 0.5f, 40.0f}, {320.0f, 80.0f}, "Sound", 52, true);
    hl::Button* vibration = ui::MakePanel("VibrationButton", card, {0.5f, 0.5f}, {kToggleSpacing * 0.5f, 210.0f},
                                          kToggleSize, ui::kGoodButton, "Button/VibrationOn")
                                ->AddComponent<hl::Button>();
    ui::MakeLabel("VibrationLabel", card, {0.5f, 0.5f}, {kToggleSpacing * 0.5f, 40.0f}, {320.0f, 80.0f}, "Vibration", 52,
                  true);
    for (hl::Button* toggle : {sound, vibration}) {
        auto* click = toggle->GetGameObject().AddComponent<SoundInstance>();
        click->Sound = SoundType::BtnClick;
        click->volume = ui::kButtonClickVolume;
    }
    sound->onClick.Bind(panel, "SoundBtn");
    vibration->onClick.Bind(panel, "VibBtn");
    panel->Music = BttonsOnOff{sound, "Button/SoundOn", "ButtonOff/SoundOff"};
    panel->Vibration = BttonsOnOff{vibration, "Button/VibrationOn", "ButtonOff/VibrationOff"};

    hl::Button* rate = ui::MakeButton("RateButton", card, {0.5f, 0.5f}, {0.0f, -110.0f}, "Rate us", ui::kButton,
                                      ui::kButtonSize, "Star");
    rate->onClick.Bind(panel, "RateUsLink");
    hl::Button* terms = ui::MakeButton("SettingsTermsButton", card, {0.5f, 0.5f}, {0.0f, -290.0f}, "Terms of use",
                                       ui::kQuietButton, {560.0f, 140.0f}, "Page");
    terms->onClick.Bind(panel, "PrivacyPolicyLink");
    BuildGhostToggle(card);
    return card;
}

// A row of an end card, laid out from the card's top: the anchor and position that centre a box
// `height` tall `centre` units below the top.
struct CardRow {
    hl::Vec2 anchor{0.5f, 1.0f};
    hl::Vec2 position;
};
CardRow RowAt(float centre, float height) { return CardRow{{0.5f, 1.0f}, {0.0f, -(centre - height * 0.5f)}}; }

void BuildComplete(hl::GameObject* screen, GameController* controller) {
    using namespace end_card;
    hl::Transform* card = MakeCardScreen(screen, "CompleteCard", kEndCardSize);
    const CardRow title = RowAt(kTitleY, 130.0f);
    ui::MakeLabel("CompleteText", card, title.anchor, title.position, {860.0f, 130.0f}, "Level complete!", 88, true);
    // Three stars, the middle one raised and larger, lit left to right as the run earned them, and
    // under them what each one is for.
    const struct {
        float x, y, side;
    } stars[] = {{-220.0f, kStarsY + 20.0f, 150.0f}, {0.0f, kStarsY, 200.0f}, {220.0f, kStarsY + 20.0f, 150.0f}};
    auto* row = card->GetGameObject().AddComponent<StarRow>();
    row->lit = ui::kGold;
    row->unlit = kUnlitStar;
    for (std::size_t i = 0; i < std::size(stars); ++i) {
        const auto& s = stars[i];
        const CardRow at = RowAt(s.y, s.side);
        hl::GameObject* star = ui::MakeIcon("Star" + std::to_string(i), card, at.anchor, at.position + hl::Vec2(s.x, 0.0f),
                                            {s.side, s.side}, "Star", ui::kGold);
        row->stars[i] = star->GetComponent<hl::Image>();
    }
    const CardRow rules = RowAt(kStarsLineY, 56.0f);
    row->line = ui::MakeLabel("StarsLine", card, rules.anchor, rules.position, {860.0f, 56.0f}, "", 34, false);
    const CardRow coins = RowAt(kCompleteCoinsY, kCoinRowSize.y);
    AddCoinRow(card, "CoinsPanel", coins.anchor, coins.position);
    const CardRow result = RowAt(kResultY, 60.0f);
    AddRecordLabel("ResultLabel", card, result.anchor, result.position, {860.0f, 60.0f}, 40, RecordLabel::Says::Result);
    const CardRow news = RowAt(kNewsY, 70.0f);
    AddRecordLabel("NewsLabel", card, news.anchor, news.position, {860.0f, 70.0f}, 52, RecordLabel::Says::News)->color =
        ui::kGold;
    AddEndButtons(screen, card, controller);
}

hl::GameObject* BuildFail(hl::GameObject* screen, GameController* controller) {
    using namespace end_card;
    // The dim and the card in a panel of their own: after a zipline crash (the screen shows in the
    // crash's frame) the panel comes in over the falling rider a moment later, so the crash is seen.
    hl::GameObject* panel = ui::MakeScreen("FailPanel", &screen->GetTransform(), ui::kDim);
    auto* hold = screen->AddComponent<EnableLater>();
    hold->obj = panel;
    hold->time = kCrashSeenFor;
    hold->onlyOnLevel = kZiplineLevel;
    hl::Transform* card = MakeCardScreen(panel, "FailCard", kEndCardSize);
    const CardRow title = RowAt(kTitleY, 130.0f);
    ui::MakeLabel("FailText", card, title.anchor, title.position, {860.0f, 130.0f}, "Level failed", 88, true);
    const CardRow hint = RowAt(kHintY, 70.0f);
    // How far the run got: the share of the rope walked, or the line the rider crashed on.
    hl::Text* howFar = ui::MakeLabel("FailHint", card, hint.anchor, hint.position, {860.0f, 70.0f}, "", 48, false);
    howFar->GetGameObject().AddComponent<RecordLabel>()->says = RecordLabel::Says::HowFar;
    // The zipline's score, counted up from 0 each time the panel shows: the title in its upper
    // part, the number in its lower part, each with room for the larger text.
    const CardRow panelRow = RowAt(kScorePanelY, kScorePanelSize.y);
    hl::GameObject* scorePanel = ui::MakePanel("ScorePanle", card, panelRow.anchor, panelRow.position, kScorePanelSize,
                                               ui::kPanelInset);
    scorePanel->GetComponent<hl::Image>()->raycastTarget = false;
    ui::MakeLabel("ScoreTitle", &scorePanel->GetTransform(), {0.5f, 1.0f}, {0.0f, -20.0f}, {500.0f, 70.0f}, "Score", 52,
                  true);
    hl::Text* score = ui::MakeLabel("ScoreText", &scorePanel->GetTransform(), {0.5f, 0.0f}, {0.0f, 25.0f},
                                    {500.0f, 150.0f}, "0", 110, true);
    AddCounter(score, UIUpdate::textEnum::Score, kScoreCountDelay);
    const CardRow coins = RowAt(kFailCoinsY, kCoinRowSize.y);
    AddCoinRow(card, "FailCoinsPanel", coins.anchor, coins.position);
    const CardRow record = RowAt(kFailRecordY, 60.0f);
    AddRecordLabel("FailRecordLabel", card, record.anchor, record.position, {860.0f, 60.0f}, 40,
                   RecordLabel::Says::NewsOrResult)->color = ui::kGold;
    AddEndButtons(panel, card, controller);
    return scorePanel;
}

// A level whose completion goes to the game's controller.
LevelProperties* BuildLevel(const char* name, GameController* controller) {
    auto* level = hl::GameObject::Create(name)->AddComponent<LevelProperties>();
    level->onCompleted.Connect<&GameController::OnComplete>(controller);
    return level;
}

}  // namespace

void BuildGamePlayScene() {
    // The scenery, the slackline rope and the camera rig; the default camera only stands in when
    // the rig brought none.
    BuildGameplayWorld();
    DynamicRope* rope = BuildSlacklineRope();
    BuildCameraRig();
    BuildDefaultCamera();

    auto* controller = hl::GameObject::Create("GameController")->AddComponent<GameController>();
    controller->CurveForScore = ScoreCountCurve();
    controller->PopBehavior = ScorePopCurve();

    hl::GameObject* canvas = ui::MakeCanvas("GameCanvas");
    hl::Transform* root = &canvas->GetTransform();

    // Main menu: the level idles behind it.
    hl::GameObject* mainMenu = ui::MakeScreen("MainMenuScreen", root);
    BuildMainMenu(mainMenu, controller);

    // In the run: the play area stays free for the finger.
    hl::GameObject* gamePlay = ui::MakeScreen("GamePlayScreen", root);
    gamePlay->GetComponent<hl::Graphic>()->raycastTarget = false;

    hl::GameObject* complete = ui::MakeScreen("LevelCompleteScreen", root, ui::kDim);
    BuildComplete(complete, controller);
    hl::GameObject* fail = ui::MakeScreen("LevelFailScreen", root, hl::Color::kClear);
    hl::GameObject* scorePanel = BuildFail(fail, controller);
    hl::GameObject* settingsScreen = ui::MakeScreen("SettingsScreen", root, ui::kDim);
    hl::Transform* settingsCard = BuildSettings(settingsScreen, controller);
    // The accessibility settings open over the settings; they set the scene's speed.
    auto* accessibility = hl::GameObject::Create("Accessibility")->AddComponent<AccessibilityScene>();
    accessibility->gameSpeed = true;
    BuildAccessibilityScreen(root, settingsScreen, settingsCard, accessibility);

    // Screens other than the main menu wait hidden, so their counters, held buttons and settings
    // refresh start when they are first shown, not at load.
    for (hl::GameObject* screen : {complete, fail, settingsScreen}) screen->SetActive(false);

    controller->MainMenuScreen = mainMenu;
    controller->GamePlayScreen = gamePlay;
    controller->LevelCompleteScreen = complete;
    controller->LevelFailScreen = fail;
    controller->SettingsScreen = settingsScreen;
    controller->ScorePanle = scorePanel;

    // The slackline: its course, its UI in the run's screen, and the level's one task that starts it.
    const SlacklineUi slacklineUi = BuildSlacklineUi(&gamePlay->GetTransform());
    BalanceWalk_MiniGame* slackline = BuildSlacklineCourse(rope, slacklineUi);
    slacklineUi.jumpButton->GetComponent<hl::Button>()->onClick.Bind(slackline, "JumpPlayer");
    auto* jumpFade = slacklineUi.jumpButton->AddComponent<JumpButtonFade>();
    jumpFade->game = slackline;
    jumpFade->group = slacklineUi.jumpButton->AddComponent<hl::CanvasGroup>();
    jumpFade->group->alpha = 0.0f;

    // Index 0 the slackline level, index 1 the zipline level.
    LevelProperties* slacklineLevel = BuildLevel("SlacklineLevel", controller);
    hl::GameObject* slacklineTask = hl::GameObject::Create("SlacklineTask", &slacklineLevel->GetTransform());
    slacklineTask->SetActive(false);  // the level switches it on
    auto* slacklineAdapter = slacklineTask->AddComponent<SlackLine_Adapter>();
    slacklineAdapter->controller = slackline;
    slacklineLevel->Tasks = {slacklineAdapter};
    // The slackline course's camera zones live with its level.
    BuildCameraZones(&slacklineLevel->GetTransform());
    // The zipline: its course, rider, cameras and in-run panel, and its task, all in its level.
    LevelProperties* ziplineLevel = BuildLevel("ZiplineLevel", controller);
    ZipLine_miniGame* zipline = BuildZiplineLevel(*ziplineLevel, &gamePlay->GetTransform(), &mainMenu->GetTransform());
    controller->levels = {slacklineLevel, ziplineLevel};
    BuildDailyGhost(slackline, zipline);

    // Over the run's screens: the captions, then the pause, whose button sits over the touch field.
    BuildCaptions(root);
    BuildPause(gamePlay, root);
    BindDailyAgain();

    // After half a minute untouched on the menu a run plays by itself, marked as a demonstration.
    auto* attract = hl::GameObject::Create("AttractMode")->AddComponent<AttractMode>();
    attract->MainMenuScreen = mainMenu;
    attract->LevelCompleteScreen = complete;
    attract->LevelFailScreen = fail;
    hl::Text* demo = ui::MakeLabel("DemoLabel", root, {0.5f, 1.0f}, {0.0f, -260.0f}, {900.0f, 110.0f},
                                   "Demo - press any key", 64, true, true);
    demo->color = ui::kGold;
    demo->GetGameObject().SetActive(false);
    attract->DemoLabel = &demo->GetGameObject();

    BuildDeveloperTools();
}

}  // namespace content
