/*
 * Tests immediate-mode labels, which components draw in OnGUI on each tick and which stay readable
 * through Gui::Labels() until the next pass clears them. Label text is copied into an arena of
 * fixed size, and that explains the tests on copying, cutting and reuse. The last test runs labels
 * and button taps together and expects no heap use once the scene has warmed up.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/input/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Draws a frame counter in the top strip while `draw` is set.
class FrameLabel : public Component {
public:
    bool draw = true;
    GuiStyle style{48, Color::kRed, TextAnchor::UpperRight};
    // Formats into a stack buffer to stay off the heap. The digits start at index 6, right after
    // "frame ", and the remaining 26 bytes hold any 64-bit count. The buffer may die on return
    // because the label copies the text.
    void OnGUI() override {
        if (!draw) return;
        char text[32] = "frame ";
        const auto end = std::to_chars(text + 6, text + sizeof text, Time::FrameCount()).ptr;
        Gui::Label(Rect{0, 0, static_cast<float>(Screen::Width()), 38}, std::string_view(text, end - text), style);
    }
};

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        UiSystem::Install(engine);
    }
    // Runs before the fixture's members are destroyed, so the engine still exists when the UI
    // system is taken off it.
    void TearDown() override { UiSystem::Uninstall(engine); }
    test::TestEngine engine;
};

TEST_F(GuiTest, LabelsDrawnInTheGuiPassAreKeptUntilTheNextPass) {
    FrameLabel* label = GameObject::Create("Overlay")->AddComponent<FrameLabel>();
    engine.Tick(kDt);
    engine.Tick(kDt);

    ASSERT_EQ(Gui::Labels().size(), 1u) << "last frame's label is cleared before this frame's pass";
    const GuiLabel& l = Gui::Labels()[0];
    EXPECT_EQ(l.text, "frame 2");
    EXPECT_EQ(l.rect, (Rect{0, 0, 1080, 38}));
    EXPECT_EQ(l.style.fontSize, 48);
    EXPECT_EQ(l.style.textColor, Color::kRed);
    EXPECT_EQ(l.style.alignment, TextAnchor::UpperRight);

    label->draw = false;
    engine.Tick(kDt);
    EXPECT_TRUE(Gui::Labels().empty());
}

TEST_F(GuiTest, ALabelKeepsItsOwnCopyOfTheText) {
    std::string text = "before";
    Gui::Label(Rect{1, 2, 3, 4}, text);
    // Overwrites the source string, so a label that merely pointed at it would no longer read
    // "before".
    text = "after, and longer than before";
    ASSERT_EQ(Gui::Labels().size(), 1u);
    EXPECT_EQ(Gui::Labels()[0].text, "before");
    EXPECT_EQ(Gui::Labels()[0].style.fontSize, GuiStyle::kDefaultFontSize);
}

TEST_F(GuiTest, TextBeyondTheArenaIsCutAtACharacterBoundary) {
    Gui::Label(Rect{}, "a");
    // Two-byte characters after one byte: the arena's end falls inside a character.
    std::string wide;
    // Makes twice as many bytes as the arena holds, so the cut is certain. If the arena had 8
    // bytes, 7 would be left after "a": three characters take 6 and one byte stays over.
    for (std::size_t i = 0; i < Gui::kTextArenaBytes; ++i) wide += "\xC3\xA9";
    Gui::Label(Rect{}, wide);
    Gui::Label(Rect{}, "\xC3\xA9");  // one byte is left: half a character does not go in

    ASSERT_EQ(Gui::Labels().size(), 3u);
    const std::string_view cut = Gui::Labels()[1].text;
    EXPECT_EQ(cut.size(), Gui::kTextArenaBytes - 2);
    EXPECT_EQ(cut.substr(cut.size() - 2), "\xC3\xA9");
    // A label whose text does not fit is still listed, with empty text.
    EXPECT_TRUE(Gui::Labels()[2].text.empty());
    EXPECT_EQ(Gui::Labels()[0].text, "a");

    // The next pass has the whole arena again.
    engine.Tick(kDt);
    Gui::Label(Rect{}, "fresh");
    ASSERT_EQ(Gui::Labels().size(), 1u);
    EXPECT_EQ(Gui::Labels()[0].text, "fresh");
}

TEST_F(GuiTest, GuiRectanglesFlipToScreenRectanglesAndBack) {
    const Rect topStrip{0, 0, 1080, 38};
    // GUI y runs down from the top and screen y up from the bottom: 1920 - 0 - 38 = 1882.
    EXPECT_EQ(Gui::ToScreen(topStrip), (Rect{0, 1882, 1080, 38}));
    EXPECT_EQ(Gui::FromScreen(Gui::ToScreen(topStrip)), topStrip);
}

TEST_F(GuiTest, ASteadyFrameOfLabelsAndButtonTapsAllocatesNothing) {
    for (int i = 0; i < 20; ++i) GameObject::Create("Overlay")->AddComponent<FrameLabel>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        GameObject* g = GameObject::Create("Button", &canvas->GetTransform());
        // The buttons are 60 high and 80 apart, from -400 to 320, so they do not overlap. The one
        // with i = 5 sits at offset 0, under the tap at the screen's centre.
        g->AddComponent<UiRect>()->Place(Vec2(0.5f), Vec2(0.0f, -400.0f + 80.0f * i), Vec2(300, 60));
        g->AddComponent<Image>();
        g->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    }
    auto frame = [&](int i) {
        // Every tenth frame carries a whole tap, with press and release fed before a single tick.
        if (i % 10 == 0) {
            Input::FeedMousePosition({540, 960});
            Input::FeedPointerDown(Input::kMouse, {540, 960});
            Input::FeedPointerUp(Input::kMouse);
        }
        engine.Tick(kDt);
    };
    // Warm-up: the first frames and six taps may still grow buffers, so they run before the
    // counting starts.
    for (int i = 0; i < 60; ++i) frame(i);

    const int warmClicks = clicks;
    test::AllocationCounter counter;
    for (int i = 0; i < 120; ++i) frame(i);
    EXPECT_EQ(counter.Count(), 0u);
    // Frames 0, 10, ..., 110 make 12 taps. Without this check, taps that missed would also pass as
    // free of allocations.
    EXPECT_EQ(clicks, warmClicks + 12) << "the taps did reach a button";
    EXPECT_EQ(Gui::Labels().size(), 20u);
}

}  // namespace
}  // namespace hl
