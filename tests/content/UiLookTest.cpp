// The menus as a player meets them: every button big enough for a thumb with room around it, and
// every text legible against what lies behind it, on each screen of the game's three scenes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/assets/UiKit.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/ui/AccessibilityPanel.h"
#include "shell/flow/RunPause.h"
#include "shell/flow/GameController.h"
#include "shell/flow/GameData.h"
#include "tests/content/UiContrast.h"
#include "tests/support/GameScenes.h"

namespace {

// Both limits are measured in the pixels of the screen size that SetUp chooses, so the size and
// these numbers have to change together.
constexpr float kMinTarget = 48.0f;  // pixels at 540 x 960: about 9 mm on a phone
constexpr float kMinGap = 12.0f;     // pixels between neighbouring buttons

using uicontrast::Contrast;
using uicontrast::kMinContrast;

// Fixture for looking at the real scenes on a small screen. A test loads a scene, lets it settle
// with Seconds, then calls CheckScreen, which judges what is up at that moment and hands each
// non-empty text to CheckText.
class UiLookTest : public hl::test::GameScenesTest {
protected:
    void SetUp() override {
        GameScenesTest::SetUp();
        // Set before a test loads its scene, so the menus are laid out at this size from their
        // first frame.
        hl::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        GameScenesTest::TearDown();
        hl::PlayerPrefs::Close();
        // The screen size is static and outlives the fixture, so it is put back for the tests that
        // follow in the same process.
        hl::Screen::SetSize(1080, 1920);
    }
    // Runs whole frames of a sixtieth of a second and drops any remainder: 0.5 gives 30 ticks, 2.0
    // gives 120.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) engine.Tick(1.0f / 60.0f);
    }

    // Checks the buttons and texts on screen now; `where` names the screen in messages.
    void CheckScreen(const std::string& where) {
        std::vector<hl::UiElement> elements;
        hl::UiSystem::Instance().CollectElements(elements);
        std::vector<std::pair<std::string, hl::Rect>> buttons;
        int texts = 0;
        for (const hl::UiElement& e : elements) {
            // A button that can't be pressed is neither measured nor counted as a neighbour. The
            // text check below is separate, so one object can go through both.
            if (const auto* button = e.object->GetComponent<hl::Button>(); button != nullptr && button->IsInteractable()) {
                buttons.emplace_back(e.object->name, e.screenRect);
                EXPECT_GE(e.screenRect.width, kMinTarget) << where << ": " << e.object->name;
                EXPECT_GE(e.screenRect.height, kMinTarget) << where << ": " << e.object->name;
            }
            if (const auto* text = e.object->GetComponent<hl::Text>(); text != nullptr && !text->text.empty()) {
                ++texts;
                CheckText(where, *text);
            }
        }
        // Without this, a screen that failed to open would pass, since the loops would find
        // nothing to check.
        EXPECT_GT(texts, 0) << where;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // Starting at i + 1 visits each pair once and never compares a button with itself.
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const hl::Rect& a = buttons[i].second;
                const hl::Rect& b = buttons[j].second;
                // On each axis one difference is the free space and the other is negative; both
                // are negative when the spans overlap. With a from 100 to 200 and b from 220 to
                // 320, gapX is max(20, -220) = 20.
                const float gapX = std::max(b.x - a.XMax(), a.x - b.XMax());
                const float gapY = std::max(b.y - a.YMax(), a.y - b.YMax());
                // Room along one axis is enough: stacked buttons overlap in x, so their vertical
                // gap decides. Buttons that cover each other have two negative gaps and fail.
                EXPECT_GE(std::max(gapX, gapY), kMinGap) << where << ": " << buttons[i].first << " and " << buttons[j].first;
            }
        }
    }

    // A text is legible on the first nearly opaque image at or above it, or, over the world, by its
    // outline.
    static void CheckText(const std::string& where, const hl::Text& text) {
        const hl::Color ink = text.color;
        for (const hl::Transform* t = &text.GetTransform(); t != nullptr; t = t->Parent()) {
            const auto* image = t->GetGameObject().GetComponent<hl::Image>();
            // A see-through image, say with alpha 0.5, doesn't settle the background, so the
            // search goes on to the parent.
            if (image == nullptr || image->color.a < 0.9f) continue;
            EXPECT_GE(Contrast(ink, image->color), kMinContrast)
                << where << ": \"" << text.text << "\" on " << t->GetGameObject().name;
            // The nearest solid image hides those further up, so only it is judged.
            return;
        }
        const auto* outline = text.GetComponent<hl::Outline>();
        // Fatal because the outline is dereferenced below. It leaves only CheckText, so the
        // screen's other texts are still checked.
        ASSERT_NE(outline, nullptr) << where << ": \"" << text.text << "\" stands over the world without an outline";
        EXPECT_FALSE(outline->shadowOnly) << where << ": \"" << text.text << "\"";
        EXPECT_GE(Contrast(ink, outline->effectColor), kMinContrast) << where << ": \"" << text.text << "\"";
    }

};

TEST_F(UiLookTest, TheSplashAndTheModeMenuOfferThumbSizedSeparateButtons) {
    engine.LoadSceneNow(0);
    Seconds(0.5f);
    CheckScreen("splash");
    engine.LoadSceneNow(1);
    Seconds(0.5f);
    CheckScreen("mode menu");
}

TEST_F(UiLookTest, EveryScreenOfTheGameplaySceneOffersThumbSizedSeparateButtonsAndLegibleText) {
    struct Case {
        const char* where;
        // Brings up the screen under test, given the controller of the scene just loaded.
        std::function<void(GameController&)> open;
    };
    const Case cases[] = {
        {"main menu", [](GameController&) {}},
        {"settings", [](GameController& c) { c.SettingsBtn(true); }},
        {"accessibility", [](GameController& c) {
             c.SettingsBtn(true);
             hl::FindObjectOfType<AccessibilityPanel>(true)->Open();
         }},
        {"pause", [](GameController& c) {
             c.StartGame();
             hl::FindObjectOfType<RunPause>()->Pause();
         }},
        {"level complete", [](GameController& c) { c.StartGame(), c.OnComplete(); }},
        {"level fail (zipline, with its score)", [](GameController& c) {
             GameData::LevelId(1);
             c.StartGame(), c.OnFail();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The last case sets the level id to 1, and reloading the scene alone need not undo that,
        // so each case starts from 0.
        GameData::LevelId(0);
        // A fresh load for each case keeps the panels opened by one from showing in the next.
        engine.LoadSceneNow(2);
        Seconds(0.2f);
        ASSERT_NE(GameController::instance.Get(), nullptr);
        c.open(*GameController::instance);
        Seconds(2.0f);  // entries eased in, held buttons shown, the fail panel in after a crash's hold
        CheckScreen(c.where);
    }
}

}  // namespace
