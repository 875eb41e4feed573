/*
 * Checks how anchors, pivot, offset and size turn into screen pixels. Rectangles are queried
 * straight after a change, with no engine tick between, so ScreenRect has to reflect the current
 * screen size, anchors and scale at the time of the call. The first test compares single boxes at
 * two screen sizes; the second follows the result down a tree and compares it with the element
 * list that UiSystem collects.
 */
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/math/Rect.h"
#include "tests/platform/ui/UiScene.h"

namespace hl {
namespace {


class UiRectTest : public test::UiScene {};

// One layout with its expected pixels, written as x, y, width, height from the lower left corner
// of the screen. The second screen is half the first in both directions, so the second rectangle
// is the first one halved.
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect at1080x1920;
    Rect at540x960;
};

TEST_F(UiRectTest, AnchoredRectanglesFollowTheScreenAtTwoSizes) {
    // For the offset box the anchor is the screen centre (540, 960); adding (100, -200) puts the
    // pivot at (640, 760), and taking off half of 200 x 100 gives the corner (540, 710). When
    // stretched, sizeDelta is added to the anchored span: 1080 - 40 = 1040. In the last case 1080
    // - 2000 is negative, so the width stops at 0.
    const LayoutCase cases[] = {
        {"centred fixed box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
         {440, 910, 200, 100}, {220, 455, 100, 50}},
        {"offset fixed box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -200}, {200, 100},
         {540, 710, 200, 100}, {270, 355, 100, 50}},
        {"stretched with a 20-unit margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40},
         {20, 20, 1040, 1880}, {10, 10, 520, 940}},
        {"top-right corner, pivot in the corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50},
         {970, 1860, 100, 50}, {485, 930, 50, 25}},
        {"bottom strip stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200},
         {0, 0, 1080, 200}, {0, 0, 540, 100}},
        {"left half, pivot ignored by stretching", {0, 0}, {0.5f, 1}, {0, 1}, {0, 0}, {0, 0},
         {0, 0, 540, 1920}, {0, 0, 270, 960}},
        {"size delta larger than the box leaves it empty", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2000, -4000},
         {540, 960, 0, 0}, {270, 480, 0, 0}},
    };
    GameObject* canvas = MakeCanvas("Canvas");
    for (const LayoutCase& c : cases) {
        GameObject* g = GameObject::Create(c.what, &canvas->GetTransform());
        UiRect* r = g->AddComponent<UiRect>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.sizeDelta;

        // Set for each case, because the case before it left the screen at the smaller size.
        Screen::SetSize(1080, 1920);
        EXPECT_EQ(r->ScreenRect(), c.at1080x1920) << c.what;
        Screen::SetSize(540, 960);
        EXPECT_EQ(r->ScreenRect(), c.at540x960) << c.what;
    }
}

TEST_F(UiRectTest, ChildrenLayOutInTheirParentAndScaleWithIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeBox("Panel", canvas, {0, 0}, {400, 400});
    GameObject* quarter = GameObject::Create("Quarter", &panel->GetTransform());
    // With a zero sizeDelta the box is exactly its anchored span, the lower left quarter of the
    // panel: 200 x 200 from the panel's corner at (340, 760).
    quarter->AddComponent<UiRect>()->SetAnchors({0, 0}, {0.5f, 0.5f}).sizeDelta = Vec2(0.0f);
    // A plain object (no UiRect) passes its parent's rectangle on.
    GameObject* plain = GameObject::Create("Plain", &panel->GetTransform());
    GameObject* inPlain = MakeBox("InPlain", plain, {0, 0}, {100, 100});

    EXPECT_EQ(panel->GetComponent<UiRect>()->ScreenRect(), (Rect{340, 760, 400, 400}));
    EXPECT_EQ(quarter->GetComponent<UiRect>()->ScreenRect(), (Rect{340, 760, 200, 200}));
    // Centred in the panel through Plain: 540 - 50 = 490 and 960 - 50 = 910.
    EXPECT_EQ(inPlain->GetComponent<UiRect>()->ScreenRect(), (Rect{490, 910, 100, 100}));
    Screen::SetSize(540, 960);
    EXPECT_EQ(quarter->GetComponent<UiRect>()->ScreenRect(), (Rect{170, 380, 100, 100}));

    // Scaling the panel by 2 about its centre pivot doubles it and its children around that point.
    Screen::SetSize(1080, 1920);
    panel->GetTransform().SetLocalScale(Vec3(2.0f, 2.0f, 1.0f));
    // Each side moves away from (540, 960) by twice its distance: 540 - 2 x 200 = 140 and 960 - 2
    // x 200 = 560.
    EXPECT_EQ(panel->GetComponent<UiRect>()->ScreenRect(), (Rect{140, 560, 800, 800}));
    EXPECT_EQ(quarter->GetComponent<UiRect>()->ScreenRect(), (Rect{140, 560, 400, 400}));

    // The element list the renderer reads agrees with the per-object query, scale included.
    std::vector<UiElement> elements;
    UiSystem::Instance().CollectElements(elements);
    // The five objects of the tree are listed parents first, so Canvas and Panel precede Quarter
    // at index 2. Asserted, because the lines below index into the list.
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[2].object, quarter);
    EXPECT_EQ(elements[2].screenRect, (Rect{140, 560, 400, 400}));
    EXPECT_EQ(elements[2].pixelsPerUnit, Vec2(2.0f));
}

}  // namespace
}  // namespace hl
