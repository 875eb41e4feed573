/*
 * Drives buttons with fed pointer input and checks click counts, the pressed state and the drawn
 * colour. Feeding only queues the input for the test's purposes: each step is followed by a tick
 * before its effect is read, so a press and a release can fall in one frame or in separate ones.
 * The click counters are running totals through the test.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiScene.h"

namespace hl {
namespace {

using test::kDt;

class ButtonTest : public test::UiScene {};

TEST_F(ButtonTest, AButtonClicksOnReleaseOverItselfOnly) {
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* button = MakeButton("PlayButton", canvas, {0, 0}, {300, 120}, &clicks);
    int otherClicks = 0;
    // Placed 400 units above the first, so (540, 1360) hits this button while (540, 960) hits the
    // first.
    MakeButton("Other", canvas, {0, 400}, {300, 120}, &otherClicks);

    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    // Pressed, dragged onto another button and released there: neither clicks.
    Input::FeedMousePosition({540, 960});
    Input::FeedPointerDown(Input::kMouse, {540, 960});
    engine.Tick(kDt);
    // The move and the release arrive in the same frame, so the release must be judged at the new
    // position.
    Input::FeedPointerMove(Input::kMouse, {540, 1360});
    Input::FeedPointerUp(Input::kMouse);
    engine.Tick(kDt);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);

    // A finger dragged off and back on before lifting still clicks.
    Input::FeedPointerDown(4, {540, 960});
    engine.Tick(kDt);
    Input::FeedPointerMove(4, {10, 10});
    engine.Tick(kDt);
    // Not the point of the press, but 60 and 30 from the centre is still within a button of 300 by
    // 120.
    Input::FeedPointerMove(4, {600, 990});
    engine.Tick(kDt);
    Input::FeedPointerUp(4);
    engine.Tick(kDt);
    EXPECT_EQ(clicks, 2);

    // Not interactable: no click, and it still blocks the press.
    button->SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);

    // Hidden between press and release: no click.
    button->SetInteractable(true);
    Input::FeedPointerDown(Input::kMouse, {540, 960});
    engine.Tick(kDt);
    // The press has been taken by now; hiding the button has to drop it before the release
    // arrives.
    button->GetGameObject().SetActive(false);
    Input::FeedPointerUp(Input::kMouse);
    engine.Tick(kDt);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, AButtonTintsItsImageWhilePressedAndWhenDisabled) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton("Button", canvas, {0, 0}, {300, 120}, nullptr);
    Image* image = button->GetImage();
    ASSERT_NE(image, nullptr);
    image->color = Color{1.0f, 0.5f, 0.0f, 1.0f};
    engine.Tick(kDt);
    // The tint is applied only in DrawColor(): `color` keeps the value set by the owner, so
    // releasing the button needs nothing restored.
    EXPECT_EQ(image->DrawColor(), image->color);

    Input::FeedPointerDown(2, {540, 960});
    engine.Tick(kDt);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->DrawColor(), image->color * button->pressedColor);

    Input::FeedPointerUp(2);
    engine.Tick(kDt);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(image->DrawColor(), image->color);

    button->SetInteractable(false);
    // Read without a tick in between, so disabling has to show at once.
    EXPECT_EQ(image->DrawColor(), image->color * button->disabledColor);
    Input::FeedPointerDown(2, {540, 960});
    engine.Tick(kDt);
    // A press on a disabled button must neither set the pressed state nor swap the disabled tint
    // for the pressed one.
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(image->DrawColor(), image->color * button->disabledColor);
}

}  // namespace
}  // namespace hl
