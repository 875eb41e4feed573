/*
 * Feeds pointer presses and releases and checks which element hears them. Probes from UiScene.h
 * write what they receive to one log, and the tests compare that log as a list, so both the
 * receiver and the order count. A press goes to the topmost element that catches the pointer and
 * from there to a handler on it or above it in the tree. The matching release belongs to the
 * element that was pressed, wherever the pointer is by then.
 */
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "tests/platform/ui/UiScene.h"

namespace hl {
namespace {

using test::kDt;

class UiSystemTest : public test::UiScene {};

TEST_F(UiSystemTest, APressReachesOnlyTheTopmostElementThatCatchesThePointer) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeProbe("Bottom", canvas, {0, 0}, {600, 600});
    // A later sibling than Bottom, so it would take the tap if it were active, as it does further
    // down.
    GameObject* inactive = MakeProbe("Inactive", canvas, {0, 0}, {600, 600});
    inactive->SetActive(false);
    // Lies on top of both probes. Its image is told not to catch the pointer and its text does not
    // by default, so the tap passes through.
    GameObject* glass = MakeBox("Glass", canvas, {0, 0}, {600, 600});
    Image* glassImage = glass->AddComponent<Image>();
    glassImage->raycastTarget = false;
    glass->AddComponent<Text>()->text = "see-through by default";
    // On top of everything else in order, but it covers x 890 to 990 and so misses a tap at x 540:
    // order decides only among elements under the pointer.
    MakeProbe("Aside", canvas, {400, 0}, {100, 100});

    Tap({540, 960});
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Bottom.down", "Bottom.up"}));

    log.clear();
    inactive->SetActive(true);
    Tap({540, 960});
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Inactive.down", "Inactive.up"}));

    // A raycast image with no handler blocks what lies beneath it.
    log.clear();
    // Neither Glass nor its parent handles the press. It ends there and does not fall through to
    // the siblings beneath.
    glassImage->raycastTarget = true;
    Tap({540, 960});
    EXPECT_TRUE(log.empty());

    // Outside every element nothing hears anything.
    Tap({5, 5});
    EXPECT_TRUE(log.empty());
}

TEST_F(UiSystemTest, CanvasesStackBySortOrderAndSiblingsByHierarchyOrder) {
    GameObject* high = MakeCanvas("High", 5);
    MakeProbe("OnHigh", high, {0, 0}, {300, 300});
    GameObject* low = MakeCanvas("Low", -1);  // created later, still drawn beneath
    MakeProbe("OnLow", low, {0, 0}, {300, 300});
    GameObject* tie = MakeCanvas("Tie", 5);   // same order as High, created later: on top of it
    MakeProbe("OnTie", tie, {100, 0}, {100, 100});
    MakeProbe("OnTieLater", tie, {100, 0}, {100, 100});

    Tap({540, 960});
    // The Tie boxes cover x 590 to 690 and OnHigh covers 390 to 690. The tap at 540 therefore
    // finds only OnHigh above Low, while the one at 640 finds all three and goes to the sibling
    // made last.
    Tap({640, 960});
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnHigh.down", "OnHigh.up", "OnTieLater.down", "OnTieLater.up"}));

    log.clear();
    high->GetComponent<Canvas>()->SetEnabled(false);  // a disabled canvas hides and mutes its tree
    tie->SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnLow.down", "OnLow.up"}));
}

TEST_F(UiSystemTest, AHitOnALabelGoesUpToTheNearestHandler) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* field = MakeProbe("Field", canvas, {0, 0}, {1080, 1920});
    GameObject* label = MakeBox("Label", field, {0, 0}, {200, 200});
    // The label now catches the pointer but has no handler of its own, so its parent Field gets
    // the event.
    label->AddComponent<Text>()->raycastTarget = true;

    Tap({540, 960});
    ASSERT_EQ(Heard(), (std::vector<std::string>{"Field.down", "Field.up"}));
}

TEST_F(UiSystemTest, PointerUpGoesToThePressedElementWithIdsAndPositions) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeProbe("Left", canvas, {-300, 0}, {200, 200});
    MakeProbe("Right", canvas, {300, 0}, {200, 200});

    // Finger 3 presses Left, finger 7 presses Right, finger 3 slides across and lifts over Right.
    Input::FeedPointerDown(3, {240, 960});
    Input::FeedPointerDown(7, {840, 960});
    engine.Tick(kDt);
    // Within Right, which covers x 740 to 940, so a release sent to whatever lies under the finger
    // would be logged as Right.up.
    Input::FeedPointerMove(3, {850, 950});
    engine.Tick(kDt);
    Input::FeedPointerUp(3);
    engine.Tick(kDt);
    Input::FeedPointerUp(7);
    engine.Tick(kDt);

    ASSERT_EQ(Heard(), (std::vector<std::string>{"Left.down", "Right.down", "Left.up", "Right.up"}));
    EXPECT_EQ(log[0].data.pointerId, 3);
    EXPECT_EQ(log[0].data.position, Vec2(240, 960));
    EXPECT_EQ(log[1].data.pointerId, 7);
    EXPECT_EQ(log[2].data.pointerId, 3);
    EXPECT_EQ(log[2].data.position, Vec2(850, 950));
    // The release carries both points: where the finger lifted and where it first went down.
    EXPECT_EQ(log[2].data.pressPosition, Vec2(240, 960));
    EXPECT_EQ(log[3].data.pointerId, 7);
    EXPECT_EQ(UiSystem::Instance().PressCount(), 0u);

    // The mouse is pointer -1.
    log.clear();
    Tap({240, 960});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].data.pointerId, Input::kMouse);
    EXPECT_EQ(log[1].data.pointerId, Input::kMouse);
}

TEST_F(UiSystemTest, AReleaseAfterThePressedElementWasHiddenIsNotDelivered) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* probe = MakeProbe("Probe", canvas, {0, 0}, {200, 200});
    Input::FeedPointerDown(1, {540, 960});
    engine.Tick(kDt);
    // Hidden between press and release. The up event is dropped, but the press must still be
    // forgotten, or the count below would stay at 1.
    probe->SetActive(false);
    Input::FeedPointerUp(1);
    engine.Tick(kDt);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Probe.down"}));
    EXPECT_EQ(UiSystem::Instance().PressCount(), 0u);
}

}  // namespace
}  // namespace hl
