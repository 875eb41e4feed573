/*
 * A touch field is driven with fed pointer, key and stick input, one frame of 1/60 s at a time,
 * and the outcome is read from the static Pressed and TouchDist. Input is fed first and a frame is
 * run after it, because the drag is measured during the frame as the change since the one before.
 * Keys and the stick add a drag at a steady rate to whatever the finger or mouse gives. The hint
 * object mirrors the hold: hidden while the field is held, shown again on release.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/core/Time.h"
#include "shell/input/FixedTouchField.h"
#include "shell/input/KeyLean.h"
#include "tests/support/TestEngine.h"

namespace {

using hl::Vec2;

// A touch field over the right half of a 1080 x 1920 screen, with a hint object.
class FixedTouchFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::Screen::SetSize(1080, 1920);
        hl::UiSystem::Install(engine);
        hl::Engine::BuildScope scope(engine);
        hl::GameObject* canvas = hl::GameObject::Create("Canvas");
        canvas->AddComponent<hl::Canvas>();
        hint = hl::GameObject::Create("DragHint");
        element = hl::GameObject::Create("TouchField", &canvas->GetTransform());
        // Anchors from x 0.5 to 1 with no extra size give exactly the right half, x 540 to 1080.
        // Presses at x 800 therefore land on the field, and those at 100 or 200 miss it.
        element->AddComponent<hl::UiRect>()->SetAnchors(Vec2(0.5f, 0.0f), Vec2(1.0f, 1.0f)).sizeDelta = Vec2(0.0f);
        element->AddComponent<hl::Image>()->color = hl::Color::kClear;
        field = element->AddComponent<FixedTouchField>();
        field->helpObj = hint;
    }
    // Runs before the fixture's members are destroyed, so the engine is still alive here.
    void TearDown() override { hl::UiSystem::Uninstall(engine); }
    void Frame() { engine.Tick(1.0f / 60.0f); }

    // The pointers below only refer to the objects built in SetUp; the fixture deletes none of
    // them.
    hl::test::TestEngine engine;
    hl::GameObject* element = nullptr;
    hl::GameObject* hint = nullptr;
    FixedTouchField* field = nullptr;
};

// Each drag is the new position less that of the previous frame, not of the press: 830 - 800 = 30
// and 890 - 900 = -10, then 700 - 830 = -130.
TEST_F(FixedTouchFieldTest, AHeldFingerGivesItsMovementEachFrameAndNothingWhileStill) {
    Frame();
    EXPECT_FALSE(FixedTouchField::Pressed);
    EXPECT_TRUE(hint->ActiveSelf());

    hl::Input::FeedPointerDown(0, Vec2(800, 900));
    Frame();
    EXPECT_TRUE(FixedTouchField::Pressed);
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(0.0f)) << "a press is not a drag";
    EXPECT_FALSE(hint->ActiveSelf());

    hl::Input::FeedPointerMove(0, Vec2(830, 890));
    Frame();
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(30, -10));
    hl::Input::FeedPointerMove(0, Vec2(700, 890));
    Frame();
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(-130, 0));
    // No move is fed before this frame, so the last drag must not linger.
    Frame();
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(0.0f)) << "a finger at rest gives no drag";
}

TEST_F(FixedTouchFieldTest, ReleasingStopsTheDragAtOnceAndShowsTheHint) {
    hl::Input::FeedPointerDown(0, Vec2(800, 900));
    Frame();
    hl::Input::FeedPointerMove(0, Vec2(850, 900));
    Frame();
    ASSERT_EQ(FixedTouchField::TouchDist, Vec2(50, 0));
    // The finger was still dragging by 50 in the frame before, so both the hold and the drag have
    // to clear in this one frame.
    hl::Input::FeedPointerUp(0);
    Frame();
    EXPECT_FALSE(FixedTouchField::Pressed);
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(0.0f));
    EXPECT_TRUE(hint->ActiveSelf());
}

TEST_F(FixedTouchFieldTest, TheMouseDragsTheSameWay) {
    hl::Input::FeedPointerDown(hl::Input::kMouse, Vec2(900, 100));
    Frame();
    hl::Input::FeedPointerMove(hl::Input::kMouse, Vec2(880, 100));
    Frame();
    EXPECT_TRUE(FixedTouchField::Pressed);
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(-20, 0));
}

TEST_F(FixedTouchFieldTest, AStaleTouchIndexFallsBackToTheMouseWithoutAJump) {
    // Finger 0 rests outside the field (left half); finger 1 holds the field as touch number 1.
    hl::Input::FeedPointerDown(0, Vec2(200, 900));
    hl::Input::FeedPointerDown(1, Vec2(800, 900));
    // Puts the mouse far from both fingers, so that a drag measured from finger 1 to the mouse
    // would be a large, visible jump.
    hl::Input::FeedMousePosition(Vec2(10, 10));
    Frame();
    hl::Input::FeedPointerMove(1, Vec2(812, 900));
    Frame();
    ASSERT_EQ(FixedTouchField::TouchDist, Vec2(12, 0));

    hl::Input::FeedPointerUp(0);  // the touch list shrinks to one: index 1 is no longer valid
    Frame();
    Frame();
    ASSERT_EQ(hl::Input::TouchCount(), 1);
    EXPECT_TRUE(FixedTouchField::Pressed);
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(0.0f)) << "no drag from finger 1 to the mouse";
    hl::Input::FeedMousePosition(Vec2(25, 10));
    // From here the mouse gives 25 - 10 = 15, whereas finger 1 would give 900 - 812 = 88, so the
    // result tells which of them is read.
    hl::Input::FeedPointerMove(1, Vec2(900, 900));  // finger 1 is not read any more
    Frame();
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(15, 0)) << "the mouse serves";
}

TEST_F(FixedTouchFieldTest, DisablingTheFieldWhileHeldReleasesIt) {
    hl::Input::FeedPointerDown(0, Vec2(800, 900));
    Frame();
    hl::Input::FeedPointerMove(0, Vec2(860, 900));
    Frame();
    ASSERT_TRUE(FixedTouchField::Pressed);
    // No frame runs between this call and the checks, so disabling itself has to clear the shared
    // statics. The finger stays down, and its later move must not start the drag again.
    field->SetEnabled(false);
    EXPECT_FALSE(FixedTouchField::Pressed);
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(0.0f));
    hl::Input::FeedPointerMove(0, Vec2(900, 900));
    Frame();
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(0.0f));
}

TEST_F(FixedTouchFieldTest, WithoutAHintNothingIsShownOrHidden) {
    field->helpObj = nullptr;
    // The hint starts hidden because a release is what would show it; if the field still reached
    // it, it would be active at the end.
    hint->SetActive(false);
    hl::Input::FeedPointerDown(0, Vec2(800, 900));
    Frame();
    hl::Input::FeedPointerUp(0);
    Frame();
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(FixedTouchFieldTest, TwoLiveFieldsShareOneDragMeasuredOncePerFrame) {
    // Both components write the same static drag. Adding the movement twice would give 80, and
    // measuring again from the already updated position would give 0; a single measurement gives
    // 40.
    element->AddComponent<FixedTouchField>();
    hl::Input::FeedPointerDown(0, Vec2(800, 900));
    Frame();
    hl::Input::FeedPointerMove(0, Vec2(840, 900));
    Frame();
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(40, 0));
}

TEST_F(FixedTouchFieldTest, APressOutsideTheFieldIsNotADrag) {
    hl::Input::FeedPointerDown(0, Vec2(100, 900));
    Frame();
    // The finger moves but stays in the left half, short of the field's edge at x 540.
    hl::Input::FeedPointerMove(0, Vec2(300, 900));
    Frame();
    EXPECT_FALSE(FixedTouchField::Pressed);
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(0.0f));
}

// --- keys and the stick ---

TEST_F(FixedTouchFieldTest, AHeldLeanKeyHoldsTheFieldWithASteadyDragAndLetsGoWithTheKey) {
    // The key rate is per second, so one frame of 1/60 s carries a sixtieth of it.
    const float perFrame = KeyLean::kPixelsPerSecond / 60.0f;
    const struct {
        hl::Key key;
        float sign;
    } cases[] = {{hl::Key::Left, -1.0f}, {hl::Key::A, -1.0f}, {hl::Key::Right, 1.0f}, {hl::Key::D, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(hl::KeyName(c.key)));
        hl::Input::FeedKey(c.key, true);
        // Several frames show that the drag neither builds up nor fades while the key is held.
        for (int i = 0; i < 3; ++i) {
            Frame();
            EXPECT_TRUE(FixedTouchField::Pressed);
            EXPECT_NEAR(FixedTouchField::TouchDist.x, c.sign * perFrame, 1e-3f) << "frame " << i;
            EXPECT_EQ(FixedTouchField::TouchDist.y, 0.0f);
            EXPECT_FALSE(hint->ActiveSelf()) << "held as by a finger: the hint hides";
        }
        hl::Input::FeedKey(c.key, false);
        Frame();
        EXPECT_FALSE(FixedTouchField::Pressed);
        EXPECT_EQ(FixedTouchField::TouchDist, Vec2(0.0f));
        EXPECT_TRUE(hint->ActiveSelf());
    }
}

TEST_F(FixedTouchFieldTest, AKeyAddsToAFingersDragAndTheFingerHoldsOnWhenTheKeyLetsGo) {
    hl::Input::FeedPointerDown(0, Vec2(800, 900));
    Frame();
    hl::Input::FeedKey(hl::Key::Right, true);
    hl::Input::FeedPointerMove(0, Vec2(830, 900));
    Frame();
    // The finger's 830 - 800 = 30 and one frame of the key's rate are summed.
    EXPECT_NEAR(FixedTouchField::TouchDist.x, 30.0f + KeyLean::kPixelsPerSecond / 60.0f, 1e-3f);
    hl::Input::FeedKey(hl::Key::Right, false);
    hl::Input::FeedPointerMove(0, Vec2(840, 900));
    Frame();
    EXPECT_TRUE(FixedTouchField::Pressed);
    // With the key up, only the finger's 840 - 830 = 10 remains, and the hold does not drop.
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(10, 0));
    // And the other way: the finger lifts, the key still holds.
    hl::Input::FeedKey(hl::Key::Left, true);
    // One frame with both held lets the key take over before the finger lifts.
    Frame();
    hl::Input::FeedPointerUp(0);
    Frame();
    EXPECT_TRUE(FixedTouchField::Pressed);
    EXPECT_NEAR(FixedTouchField::TouchDist.x, -KeyLean::kPixelsPerSecond / 60.0f, 1e-3f);
    hl::Input::FeedKey(hl::Key::Left, false);
    Frame();
    EXPECT_FALSE(FixedTouchField::Pressed);
}

// A quarter deflection gives a quarter of the full rate. Adding a key would make 1.25, which is
// capped at 1, and opposite keys sum to zero, which counts as not held at all.
TEST_F(FixedTouchFieldTest, TheStickDragsByItsDeflectionAndLeftAndRightTogetherCancel) {
    const float full = KeyLean::kPixelsPerSecond / 60.0f;
    hl::Input::FeedStick(Vec2(0.25f, 0.9f));  // only x leans
    Frame();
    EXPECT_NEAR(FixedTouchField::TouchDist.x, 0.25f * full, 1e-3f);
    hl::Input::FeedKey(hl::Key::Right, true);
    Frame();
    EXPECT_NEAR(FixedTouchField::TouchDist.x, full, 1e-3f) << "a key and the stick stay within the one rate";
    // Centres the stick so that only the two keys remain; Right is still down from the step above.
    hl::Input::FeedStick(Vec2(0.0f));
    hl::Input::FeedKey(hl::Key::Left, true);
    Frame();
    EXPECT_FALSE(FixedTouchField::Pressed);
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(0.0f));
}

TEST_F(FixedTouchFieldTest, KeysDragNothingWhileTheGameStandsStillOrTheFieldIsOff) {
    hl::Time::SetTimeScale(0.0f);
    hl::Input::FeedKey(hl::Key::Right, true);
    Frame();
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(0.0f));
    // Time runs again before the field is turned off, so the second zero is due to the disabled
    // field and not to the stopped clock.
    hl::Time::SetTimeScale(1.0f);
    field->SetEnabled(false);
    Frame();
    EXPECT_FALSE(FixedTouchField::Pressed) << "an off field hears no keys";
    EXPECT_EQ(FixedTouchField::TouchDist, Vec2(0.0f));
    hl::Input::FeedKey(hl::Key::Right, false);
}

}  // namespace
