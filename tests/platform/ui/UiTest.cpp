#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace hl {
namespace {

using nlohmann::json;

constexpr float kDt = 1.0f / 60.0f;

// Writes every pointer event it hears, with its label, to a shared log.
class PointerProbe : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    struct Entry {
        std::string who;
        std::string what;
        PointerEventData data;
    };
    PointerProbe(std::vector<Entry>* log, std::string label) : log_(log), label_(std::move(label)) {}
    void OnPointerDown(const PointerEventData& e) override { log_->push_back({label_, "down", e}); }
    void OnPointerUp(const PointerEventData& e) override { log_->push_back({label_, "up", e}); }

private:
    std::vector<Entry>* log_;
    std::string label_;
};

// A running engine with the UI installed on a portrait screen, and small builders for UI trees.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        UiSystem::Install(engine);
    }
    void TearDown() override {
        UiSystem::Uninstall(engine);
        Screen::SetSize(1080, 1920);
    }

    GameObject* MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject* g = GameObject::Create(name);
        g->AddComponent<Canvas>()->sortOrder = sortOrder;
        return g;
    }
    // A fixed-size box centred at `center` (canvas units from the parent's centre).
    GameObject* MakeBox(const std::string& name, GameObject* parent, Vec2 center, Vec2 size) {
        GameObject* g = GameObject::Create(name, &parent->GetTransform());
        g->AddComponent<UiRect>()->Place(Vec2(0.5f), center, size);
        return g;
    }
    GameObject* MakeProbe(const std::string& name, GameObject* parent, Vec2 center, Vec2 size) {
        GameObject* g = MakeBox(name, parent, center, size);
        g->AddComponent<PointerProbe>(&log, name);
        return g;
    }
    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 center, Vec2 size, int* clicks) {
        GameObject* g = MakeBox(name, parent, center, size);
        g->AddComponent<Image>();
        Button* b = g->AddComponent<Button>();
        if (clicks != nullptr) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // A mouse press this frame and its release the next, as the runner's `click` does.
    void Tap(Vec2 p) {
        Input::FeedMousePosition(p);
        Input::FeedPointerDown(Input::kMouse, p);
        Input::FeedPointerUp(Input::kMouse);
        engine.Tick(kDt);
        engine.Tick(kDt);
    }
    std::vector<std::string> Heard() const {
        std::vector<std::string> out;
        for (const auto& e : log) out.push_back(e.who + "." + e.what);
        return out;
    }

    test::TestEngine engine;
    std::vector<PointerProbe::Entry> log;
};

// --- layout ------------------------------------------------------------------------------------------

struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect at1080x1920;
    Rect at540x960;
};

TEST_F(UiTest, AnchoredRectanglesFollowTheScreenAtTwoSizes) {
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

        Screen::SetSize(1080, 1920);
        EXPECT_EQ(r->ScreenRect(), c.at1080x1920) << c.what;
        Screen::SetSize(540, 960);
        EXPECT_EQ(r->ScreenRect(), c.at540x960) << c.what;
    }
}

TEST_F(UiTest, ChildrenLayOutInTheirParentAndScaleWithIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeBox("Panel", canvas, {0, 0}, {400, 400});
    GameObject* quarter = GameObject::Create("Quarter", &panel->GetTransform());
    quarter->AddComponent<UiRect>()->SetAnchors({0, 0}, {0.5f, 0.5f}).sizeDelta = Vec2(0.0f);
    // A plain object (no UiRect) passes its parent's rectangle on.
    GameObject* plain = GameObject::Create("Plain", &panel->GetTransform());
    GameObject* inPlain = MakeBox("InPlain", plain, {0, 0}, {100, 100});

    EXPECT_EQ(panel->GetComponent<UiRect>()->ScreenRect(), (Rect{340, 760, 400, 400}));
    EXPECT_EQ(quarter->GetComponent<UiRect>()->ScreenRect(), (Rect{340, 760, 200, 200}));
    EXPECT_EQ(inPlain->GetComponent<UiRect>()->ScreenRect(), (Rect{490, 910, 100, 100}));
    Screen::SetSize(540, 960);
    EXPECT_EQ(quarter->GetComponent<UiRect>()->ScreenRect(), (Rect{170, 380, 100, 100}));

    // Scaling the panel by 2 about its centre pivot doubles it and its children around that point.
    Screen::SetSize(1080, 1920);
    panel->GetTransform().SetLocalScale(Vec3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(panel->GetComponent<UiRect>()->ScreenRect(), (Rect{140, 560, 800, 800}));
    EXPECT_EQ(quarter->GetComponent<UiRect>()->ScreenRect(), (Rect{140, 560, 400, 400}));

    // The element list the renderer reads agrees with the per-object query, scale included.
    std::vector<UiElement> elements;
    UiSystem::Instance().CollectElements(elements);
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[2].object, quarter);
    EXPECT_EQ(elements[2].screenRect, (Rect{140, 560, 400, 400}));
    EXPECT_EQ(elements[2].pixelsPerUnit, Vec2(2.0f));
}

TEST_F(UiTest, TheCanvasScaleFitsTheReferenceOrMatchesAnAxis) {
    struct Case {
        Canvas::ScaleMode mode;
        float match;
        int width, height;
        float scale;
    } const cases[] = {
        {Canvas::ScaleMode::Fit, 0, 1080, 1920, 1.0f},
        {Canvas::ScaleMode::Fit, 0, 540, 960, 0.5f},
        {Canvas::ScaleMode::Fit, 0, 1920, 1080, 0.5625f},  // landscape: the height limits
        {Canvas::ScaleMode::Fit, 0, 1440, 1920, 1.0f},     // wider than portrait: the height limits
        {Canvas::ScaleMode::Match, 1, 1920, 1080, 0.5625f},
        {Canvas::ScaleMode::Match, 0, 1920, 1080, 1920.0f / 1080.0f},
        {Canvas::ScaleMode::Match, 0.5f, 2160, 1920, 1.41421356f},  // sqrt(2 * 1)
        {Canvas::ScaleMode::Match, 7.0f, 1920, 1080, 0.5625f},     // clamped to 1
    };
    Canvas* canvas = MakeCanvas("Canvas")->GetComponent<Canvas>();
    for (const Case& c : cases) {
        canvas->scaleMode = c.mode;
        canvas->match = c.match;
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
    }
}

// --- pointer routing ---------------------------------------------------------------------------------

TEST_F(UiTest, APressReachesOnlyTheTopmostElementThatCatchesThePointer) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeProbe("Bottom", canvas, {0, 0}, {600, 600});
    GameObject* inactive = MakeProbe("Inactive", canvas, {0, 0}, {600, 600});
    inactive->SetActive(false);
    GameObject* glass = MakeBox("Glass", canvas, {0, 0}, {600, 600});
    Image* glassImage = glass->AddComponent<Image>();
    glassImage->raycastTarget = false;
    glass->AddComponent<Text>()->text = "see-through by default";
    MakeProbe("Aside", canvas, {400, 0}, {100, 100});

    Tap({540, 960});
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Bottom.down", "Bottom.up"}));

    log.clear();
    inactive->SetActive(true);
    Tap({540, 960});
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Inactive.down", "Inactive.up"}));

    // A raycast image with no handler blocks what lies beneath it.
    log.clear();
    glassImage->raycastTarget = true;
    Tap({540, 960});
    EXPECT_TRUE(log.empty());

    // Outside every element nothing hears anything.
    Tap({5, 5});
    EXPECT_TRUE(log.empty());
}

TEST_F(UiTest, CanvasesStackBySortOrderAndSiblingsByHierarchyOrder) {
    GameObject* high = MakeCanvas("High", 5);
    MakeProbe("OnHigh", high, {0, 0}, {300, 300});
    GameObject* low = MakeCanvas("Low", -1);  // created later, still drawn beneath
    MakeProbe("OnLow", low, {0, 0}, {300, 300});
    GameObject* tie = MakeCanvas("Tie", 5);   // same order as High, created later: on top of it
    MakeProbe("OnTie", tie, {100, 0}, {100, 100});
    MakeProbe("OnTieLater", tie, {100, 0}, {100, 100});

    Tap({540, 960});
    Tap({640, 960});
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnHigh.down", "OnHigh.up", "OnTieLater.down", "OnTieLater.up"}));

    log.clear();
    high->GetComponent<Canvas>()->SetEnabled(false);  // a disabled canvas hides and mutes its tree
    tie->SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnLow.down", "OnLow.up"}));
}

TEST_F(UiTest, AHitOnALabelGoesUpToTheNearestHandler) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* field = MakeProbe("Field", canvas, {0, 0}, {1080, 1920});
    GameObject* label = MakeBox("Label", field, {0, 0}, {200, 200});
    label->AddComponent<Text>()->raycastTarget = true;

    Tap({540, 960});
    ASSERT_EQ(Heard(), (std::vector<std::string>{"Field.down", "Field.up"}));
}

TEST_F(UiTest, PointerUpGoesToThePressedElementWithIdsAndPositions) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeProbe("Left", canvas, {-300, 0}, {200, 200});
    MakeProbe("Right", canvas, {300, 0}, {200, 200});

    // Finger 3 presses Left, finger 7 presses Right, finger 3 slides across and lifts over Right.
    Input::FeedPointerDown(3, {240, 960});
    Input::FeedPointerDown(7, {840, 960});
    engine.Tick(kDt);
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

TEST_F(UiTest, AReleaseAfterThePressedElementWasHiddenIsNotDelivered) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* probe = MakeProbe("Probe", canvas, {0, 0}, {200, 200});
    Input::FeedPointerDown(1, {540, 960});
    engine.Tick(kDt);
    probe->SetActive(false);
    Input::FeedPointerUp(1);
    engine.Tick(kDt);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Probe.down"}));
    EXPECT_EQ(UiSystem::Instance().PressCount(), 0u);
}

// --- buttons -----------------------------------------------------------------------------------------

TEST_F(UiTest, AButtonClicksOnReleaseOverItselfOnly) {
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* button = MakeButton("PlayButton", canvas, {0, 0}, {300, 120}, &clicks);
    int otherClicks = 0;
    MakeButton("Other", canvas, {0, 400}, {300, 120}, &otherClicks);

    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    // Pressed, dragged onto another button and released there: neither clicks.
    Input::FeedMousePosition({540, 960});
    Input::FeedPointerDown(Input::kMouse, {540, 960});
    engine.Tick(kDt);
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
    button->GetGameObject().SetActive(false);
    Input::FeedPointerUp(Input::kMouse);
    engine.Tick(kDt);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, AButtonTintsItsImageWhilePressedAndWhenDisabled) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton("Button", canvas, {0, 0}, {300, 120}, nullptr);
    Image* image = button->GetImage();
    ASSERT_NE(image, nullptr);
    image->color = Color{1.0f, 0.5f, 0.0f, 1.0f};
    engine.Tick(kDt);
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
    EXPECT_EQ(image->DrawColor(), image->color * button->disabledColor);
    Input::FeedPointerDown(2, {540, 960});
    engine.Tick(kDt);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(image->DrawColor(), image->color * button->disabledColor);
}

// --- click by name and the trace ---------------------------------------------------------------------

// The UI scene with the trace captured in memory.
class UiTraceTest : public UiTest {
protected:
    test::TraceCapture trace;
};

// Exactly what the runner does for `TIME click NAME`.
bool RunnerClick(Engine& engine, std::string_view name) {
    const std::optional<Vec2> at = Input::LocateNamed(name);
    if (!at) return false;
    Input::FeedMousePosition(*at);
    Input::FeedPointerDown(Input::kMouse, *at);
    Input::FeedPointerUp(Input::kMouse);
    engine.Tick(kDt);
    engine.Tick(kDt);
    return true;
}

TEST_F(UiTraceTest, ClickByNameFindsTheActiveObjectAndTracesTheClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* menu = MakeBox("MainMenuScreen", canvas, {0, 0}, {1080, 1920});
    GameObject* settings = MakeBox("SettingsScreen", canvas, {0, 0}, {1080, 1920});
    int menuClicks = 0, settingsClicks = 0;
    MakeButton("PlayButton", menu, {0, -300}, {300, 120}, &menuClicks);
    MakeButton("PlayButton", settings, {0, 300}, {300, 120}, &settingsClicks);
    settings->SetActive(false);

    EXPECT_EQ(Input::LocateNamed("PlayButton"), std::optional<Vec2>(Vec2(540, 660)));
    ASSERT_TRUE(RunnerClick(engine, "PlayButton"));
    EXPECT_EQ(menuClicks, 1);
    EXPECT_EQ(settingsClicks, 0);

    // Both active: the topmost (drawn last) one.
    settings->SetActive(true);
    EXPECT_EQ(Input::LocateNamed("PlayButton"), std::optional<Vec2>(Vec2(540, 1260)));
    ASSERT_TRUE(RunnerClick(engine, "PlayButton"));
    EXPECT_EQ(settingsClicks, 1);

    // Neither active, or no such object: nothing to click.
    menu->SetActive(false);
    settings->SetActive(false);
    EXPECT_FALSE(Input::LocateNamed("PlayButton").has_value());
    EXPECT_FALSE(Input::LocateNamed("NoSuchButton").has_value());

    const std::vector<json> clicks = trace.Events("click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0]["obj"], "PlayButton");
    EXPECT_EQ(clicks[1]["obj"], "PlayButton");
    EXPECT_TRUE(clicks[0].contains("frame"));
    EXPECT_TRUE(clicks[0].contains("t"));
}

TEST_F(UiTraceTest, ShowAndHideAreTracedOnEveryCallAndClicksBeforeTheirEffects) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* menu = MakeBox("MainMenuScreen", canvas, {0, 0}, {1080, 1920});
    GameObject* pp = MakeBox("PP", canvas, {0, 0}, {800, 800});
    Button* play = MakeButton("PlayButton", menu, {0, 0}, {300, 120}, nullptr);
    play->onClick.AddListener([menu, pp] {
        Ui::SetActive(menu, false);
        Ui::SetActive(pp, true);
    });
    pp->SetActive(false);

    Ui::SetActive(menu, true);  // already active: still traced
    Ui::SetActive(pp, false);   // already hidden: still traced
    ASSERT_TRUE(RunnerClick(engine, "PlayButton"));
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_TRUE(pp->ActiveSelf());
    Ui::SetActive(nullptr, true);  // logged, not traced as a show

    std::vector<std::string> seen;
    for (const json& j : trace.Events()) {
        if (j["ev"] == "log") continue;
        seen.push_back(j["ev"].get<std::string>() + " " + j["obj"].get<std::string>());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"show MainMenuScreen", "hide PP", "click PlayButton",
                                              "hide MainMenuScreen", "show PP"}));
}

}  // namespace
}  // namespace hl
