// The daily course on the gameplay menu: its button stands beside Play, on the screen and clear of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/flow/DailyCourse.h"
#include "tests/support/GameScenes.h"

namespace {

// Lays out the menu scene at three portrait screen sizes on a fixed day and compares the
// rectangles of the two buttons as the UI system collects them. Screen size and day are global, so
// the size is set before the scene loads, and both are put back afterwards.
class DailyMenuTest : public hl::test::GameScenesTest {
protected:
    void TearDown() override {
        GameScenesTest::TearDown();
        hl::PlayerPrefs::Close();
        DailyCourse::SetDay(std::nullopt);
    }
    static std::optional<hl::Rect> ScreenRect(const std::string& name) {
        std::vector<hl::UiElement> elements;
        hl::UiSystem::Instance().CollectElements(elements);
        for (const hl::UiElement& e : elements) {
            if (e.object->name == name) return e.screenRect;
        }
        return std::nullopt;
    }
};

TEST_F(DailyMenuTest, TheDailyButtonStandsBesidePlayOnTheScreenAndTheMenuSaysTheDay) {
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        hl::Screen::SetSize(w, h);
        DailyCourse::SetDay(20822);
        engine.LoadSceneNow(2);
        // One second of frames lets the menu settle before it is measured.
        for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60.0f);
        const std::optional<hl::Rect> play = ScreenRect("PlayButton");
        const std::optional<hl::Rect> daily = ScreenRect("DailyButton");
        // Fatal, because the rectangles are dereferenced below and a missing element yields none.
        ASSERT_TRUE(play && daily);
        EXPECT_GT(daily->x, play->XMax()) << "right of Play, not over it";
        EXPECT_LE(daily->XMax(), static_cast<float>(w)) << "on the screen";
        // Together with the next check this asks for overlapping heights: Play at 100 to 200 and
        // Daily at 150 to 250 pass, since 150 < 200 and 250 > 100.
        EXPECT_LT(daily->y, play->YMax());
        EXPECT_GT(daily->YMax(), play->y) << "level with Play";
        EXPECT_LT(daily->width * daily->height, play->width * play->height) << "Play stays the menu's main button";
        const auto* label = hl::GameObject::Find("DailyLabel")->GetComponent<hl::Text>();
        EXPECT_EQ(label->text, "Daily 2027-01-04: not played yet");
    }
    hl::Screen::SetSize(1080, 1920);
}

}  // namespace
