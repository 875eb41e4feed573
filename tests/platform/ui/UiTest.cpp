/*
 * Checks clicking by object name and the trace events that clicks and Ui::SetActive leave behind.
 * A name is first turned into a screen position, then an ordinary mouse press and release are fed
 * at that point, so a click by name passes through the same hit testing as a real one. The tests
 * read the captured events back as JSON and compare their content and order.
 */
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "tests/platform/ui/UiScene.h"
#include "tests/support/TraceCapture.h"

namespace hl {
namespace {

using nlohmann::json;
using test::kDt;

// The UI scene with the trace captured in memory.
class UiTest : public test::UiScene {
protected:
    // A member of the derived fixture, so it is built after the base's engine and destroyed before
    // it.
    test::TraceCapture trace;
};

// Exactly what the runner does for `TIME click NAME`.
bool RunnerClick(Engine& engine, std::string_view name) {
    const std::optional<Vec2> at = Input::LocateNamed(name);
    // When the name has no position nothing is fed and no frame runs, so a failed click leaves the
    // scene as it was.
    if (!at) return false;
    Input::FeedMousePosition(*at);
    Input::FeedPointerDown(Input::kMouse, *at);
    Input::FeedPointerUp(Input::kMouse);
    // Press and release are fed together but handled in consecutive frames, so the click needs
    // both ticks.
    engine.Tick(kDt);
    engine.Tick(kDt);
    return true;
}

TEST_F(UiTest, ClickByNameFindsTheActiveObjectAndTracesTheClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* menu = MakeBox("MainMenuScreen", canvas, {0, 0}, {1080, 1920});
    GameObject* settings = MakeBox("SettingsScreen", canvas, {0, 0}, {1080, 1920});
    int menuClicks = 0, settingsClicks = 0;
    MakeButton("PlayButton", menu, {0, -300}, {300, 120}, &menuClicks);
    MakeButton("PlayButton", settings, {0, 300}, {300, 120}, &settingsClicks);
    settings->SetActive(false);

    // Centre of the menu's button: x 540, y 960 - 300 = 660. The one in settings sits at 960 + 300
    // = 1260, so the position tells which of the two namesakes was found.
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
    // One event for each successful RunnerClick; looking a name up adds none.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0]["obj"], "PlayButton");
    EXPECT_EQ(clicks[1]["obj"], "PlayButton");
    EXPECT_TRUE(clicks[0].contains("frame"));
    EXPECT_TRUE(clicks[0].contains("t"));
}

TEST_F(UiTest, ShowAndHideAreTracedOnEveryCallAndClicksBeforeTheirEffects) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* menu = MakeBox("MainMenuScreen", canvas, {0, 0}, {1080, 1920});
    GameObject* pp = MakeBox("PP", canvas, {0, 0}, {800, 800});
    Button* play = MakeButton("PlayButton", menu, {0, 0}, {300, 120}, nullptr);
    // The listener hides the screen that holds the button being clicked. The expected list below
    // has the click ahead of the hide and show, so it must be traced before listeners run.
    play->onClick.AddListener([menu, pp] {
        Ui::SetActive(menu, false);
        Ui::SetActive(pp, true);
    });
    // Called on the object itself and not through Ui, so it leaves no event and is missing from
    // the expected list.
    pp->SetActive(false);

    Ui::SetActive(menu, true);  // already active: still traced
    Ui::SetActive(pp, false);   // already hidden: still traced
    ASSERT_TRUE(RunnerClick(engine, "PlayButton"));
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_TRUE(pp->ActiveSelf());
    Ui::SetActive(nullptr, true);  // logged, not traced as a show

    std::vector<std::string> seen;
    for (const json& j : trace.Events()) {
        // Log events are passed over before "obj" is read, and the null call above adds nothing
        // else to the list.
        if (j["ev"] == "log") continue;
        seen.push_back(j["ev"].get<std::string>() + " " + j["obj"].get<std::string>());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"show MainMenuScreen", "hide PP", "click PlayButton",
                                              "hide MainMenuScreen", "show PP"}));
}

}  // namespace
}  // namespace hl
