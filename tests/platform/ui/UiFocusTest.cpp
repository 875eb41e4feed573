/*
 * Plays key and pointer input against a small menu and checks which button carries the visible
 * keyboard focus and which buttons get clicked. The fixture installs UiSystem and UiFocus, builds
 * the menu, and has each button append its name to one shared list. Tests feed input, tick the
 * engine so that it is handled, then read the focus by name. The first key only brings the focus
 * into view, so most tests spend one press on that before the moves they are about.
 */
#include "platform/ui/UiFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A menu on a 1080 x 1920 screen:
//
//        [Settings]            <- top right, small
//   [Left]  [Right]            <- a row of two
//      [   Play   ]            <- the largest
//
// and, hidden, a dim screen over everything with one button of its own.
class UiFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        UiSystem::Install(engine);
        UiFocus::Install(engine);
        Engine::BuildScope scope(engine);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // Centres are measured from the middle of the canvas with y pointing up: Settings at (400,
        // 800) has its centre at pixel (940, 1760).
        settings = MakeButton("Settings", canvas, {400, 800}, {140, 140});
        left = MakeButton("Left", canvas, {-200, 200}, {300, 160});
        right = MakeButton("Right", canvas, {200, 200}, {300, 160});
        play = MakeButton("Play", canvas, {0, -300}, {600, 180});
        // The last child of the canvas, so once active it lies above the four menu buttons.
        dim = GameObject::Create("Dim", &canvas->GetTransform());
        dim->AddComponent<UiRect>()->FillParent();
        dim->AddComponent<Image>();  // catches the pointer: the menu beneath is out of reach
        close = MakeButton("Close", dim, {0, 0}, {300, 160});
        // Starts hidden, so the menu is within reach until a test switches the cover on.
        dim->SetActive(false);
    }
    void TearDown() override {
        // Taken down in the reverse of the order in SetUp.
        UiFocus::Uninstall(engine);
        UiSystem::Uninstall(engine);
    }

    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 center, Vec2 size) {
        GameObject* g = GameObject::Create(name, &parent->GetTransform());
        g->AddComponent<UiRect>()->Place(Vec2(0.5f), center, size);
        g->AddComponent<Image>();
        Button* b = g->AddComponent<Button>();
        // `name` is captured by value, because the parameter is a reference that may end with this
        // call while the listener lives on.
        b->onClick.AddListener([this, name] { clicked.push_back(name); });
        return b;
    }
    void Press(Key key) {
        // Down and up get a frame each, so two calls with the same key count as two separate
        // presses.
        Input::FeedKey(key, true);
        engine.Tick(kDt);
        Input::FeedKey(key, false);
        engine.Tick(kDt);
    }
    [[nodiscard]] std::string Focused() const {
        // Shown() is null while the focus is hidden, even if a button is remembered; that becomes
        // an empty name here.
        const GameObject* shown = UiFocus::Instance().Shown();
        return shown != nullptr ? shown->name : "";
    }

    test::TestEngine engine;
    GameObject* canvas = nullptr;
    GameObject* dim = nullptr;
    Button *settings = nullptr, *left = nullptr, *right = nullptr, *play = nullptr, *close = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(UiFocusTest, NothingIsFocusedUntilAKeyAndThatKeyOnlyShowsTheMainButton) {
    engine.Tick(kDt);
    EXPECT_EQ(Focused(), "");
    for (Key key : {Key::Return, Key::Down, Key::Tab}) {
        SCOPED_TRACE(std::string(KeyName(key)));
        // Without a fresh install the focus would already be in view after the first key, and
        // Return, Down and Tab could not each be tried as the first one.
        UiFocus::Install(engine);  // afresh, unseen
        Press(key);
        // By area Play has 600 x 180 = 108000, against 48000 for Left and for Right and 19600 for
        // Settings.
        EXPECT_EQ(Focused(), "Play") << "the largest button";
        EXPECT_TRUE(clicked.empty()) << "the first key presses nothing";
    }
    Press(Key::Return);
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
}

TEST_F(UiFocusTest, ArrowsMoveToTheNearestButtonThatWayAndStopAtTheEdge) {
    Press(Key::Down);  // shows Play
    // Each row starts where the one before it ended, so the order matters. Up from Play is a tie,
    // since Left and Right are equally far; Left is expected. Down from Settings goes to Right,
    // which is 200 to the side, and not to Left, which is 600 to the side.
    const struct {
        Key key;
        const char* to;
    } moves[] = {{Key::Up, "Left"},      {Key::Right, "Right"}, {Key::Right, "Right"},  // nothing further right
                 {Key::Up, "Settings"},  {Key::Up, "Settings"}, {Key::Down, "Right"},
                 {Key::Left, "Left"},    {Key::Down, "Play"},   {Key::Down, "Play"}};
    for (const auto& m : moves) {
        Press(m.key);
        EXPECT_EQ(Focused(), m.to) << KeyName(m.key);
    }
    Press(Key::Return);
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
}

TEST_F(UiFocusTest, TabGoesThroughTheButtonsInReadingOrderAndShiftTabBack) {
    Press(Key::Tab);  // shows Play
    std::vector<std::string> order;
    // Play is last in reading order, so the first Tab wraps round to Settings at the top. Left and
    // Right share a row and are taken from left to right.
    for (int i = 0; i < 4; ++i) {
        Press(Key::Tab);
        order.push_back(Focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Settings", "Left", "Right", "Play"}));
    // Fed directly, because Press would let go of Shift again before Tab goes down.
    Input::FeedKey(Key::LShift, true);
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Right");
    Input::FeedKey(Key::LShift, false);
}

TEST_F(UiFocusTest, ButtonsOutOfReachOrSwitchedOffAreSkipped) {
    right->SetInteractable(false);
    Press(Key::Down);
    std::vector<std::string> order;
    // Three presses make the full round once Right is left out.
    for (int i = 0; i < 3; ++i) {
        Press(Key::Tab);
        order.push_back(Focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Settings", "Left", "Play"})) << "the switched-off button takes no focus";

    // A screen comes over the menu while the focus is seen: the focus goes to it at once.
    dim->SetActive(true);
    // No key is pressed here: a plain frame is enough to move a visible focus off a button that
    // has been covered.
    engine.Tick(kDt);
    EXPECT_EQ(Focused(), "Close");
    for (Key key : {Key::Up, Key::Down, Key::Left, Key::Tab}) {
        Press(key);
        EXPECT_EQ(Focused(), "Close") << "the covered menu is out of reach: " << KeyName(key);
    }
    Press(Key::Return);
    // The list has gathered clicks since the start of the test, so this also shows that none of
    // the earlier keys pressed anything.
    EXPECT_EQ(clicked, std::vector<std::string>{"Close"});
}

TEST_F(UiFocusTest, APointerPressHidesTheFocusAndTheNextKeyBringsItBackWhereItWas) {
    Press(Key::Down);
    Press(Key::Up);
    ASSERT_EQ(Focused(), "Left");
    // The point (100, 100) is clear of the buttons: even Play, the lowest, begins at x 240 and y
    // 570. The press therefore hides the focus without clicking.
    Input::FeedPointerDown(Input::kMouse, Vec2(100, 100));
    engine.Tick(kDt);
    Input::FeedPointerUp(Input::kMouse);
    engine.Tick(kDt);
    EXPECT_EQ(Focused(), "");
    Press(Key::Return);
    EXPECT_EQ(Focused(), "Left");
    EXPECT_TRUE(clicked.empty()) << "the key that brings the focus back presses nothing";
}

TEST_F(UiFocusTest, TheGameCanKeepTheLeftAndRightArrowsForItself) {
    Press(Key::Down);
    Press(Key::Up);
    ASSERT_EQ(Focused(), "Left");
    for (int i = 0; i < 2; ++i) {
        // The request holds for one frame, so it is made again before each tick. Press cannot be
        // used here, as it ticks twice without renewing it.
        UiFocus::Instance().LeaveHorizontalArrows();
        Input::FeedKey(Key::Right, true);
        engine.Tick(kDt);
        UiFocus::Instance().LeaveHorizontalArrows();
        Input::FeedKey(Key::Right, false);
        engine.Tick(kDt);
    }
    EXPECT_EQ(Focused(), "Left");
    UiFocus::Instance().LeaveHorizontalArrows();
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Play") << "up and down still move";
    // A frame without the request lets it lapse. After it Right moves the focus from Left as
    // usual, where the same key did nothing above.
    engine.Tick(kDt);  // nobody keeps the arrows any more
    Press(Key::Up);
    Press(Key::Right);
    EXPECT_EQ(Focused(), "Right");
}

}  // namespace
}  // namespace hl
