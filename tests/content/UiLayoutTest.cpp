// The layout of every screen on a phone, a tablet-sized portrait, a landscape window and with the
// larger text: no two things a player sees on a screen overlap (a label inside its own button or
// panel is meant), and the run's controls leave the walker, its rod and the bird clear.
//
// What is compared is what is drawn: an image's screen rectangle, and a text's ink (measured with
// the font the game draws it in, at the size the painter gives it, placed by its alignment).

#include <gtest/gtest.h>

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/gl/UiPainter.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "shell/flow/Accessibility.h"
#include "shell/flow/GameController.h"
#include "shell/flow/GameData.h"
#include "shell/flow/RunPause.h"
#include "shell/ui/AccessibilityPanel.h"
#include "shell/ui/Captions.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "slackline/SittingBird.h"
#include "slackline/WalkingPlayer.h"
#include "tests/support/GameScenes.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

namespace {

using hl::Rect;

// A font file as the painter loads it, for measuring lines of text.
class Font {
public:
    explicit Font(const char* path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ok_ = !bytes_.empty() && stbtt_InitFont(&info_, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0)) != 0;
    }
    [[nodiscard]] bool Ok() const noexcept { return ok_; }
    // The width of one line at a font size in pixels (the line's height, as the painter sizes fonts).
    [[nodiscard]] float Width(std::string_view line, float size) const {
        const float scale = stbtt_ScaleForPixelHeight(&info_, size);
        float width = 0.0f;
        for (std::size_t i = 0; i < line.size();) {
            // UTF-8 decoding of the few non-ASCII characters the game writes ("…", "×").
            unsigned c = static_cast<unsigned char>(line[i]);
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            if (extra > 0) c &= 0x3Fu >> extra;
            for (++i; extra > 0 && i < line.size(); --extra, ++i) c = (c << 6) | (static_cast<unsigned char>(line[i]) & 0x3Fu);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info_, static_cast<int>(c), &advance, &bearing);
            width += static_cast<float>(advance) * scale;
        }
        return width;
    }

private:
    std::vector<unsigned char> bytes_;
    stbtt_fontinfo info_{};
    bool ok_ = false;
};

const Font& RegularFont() {
    static const Font font(app::UiPainter::kRegularFont);
    return font;
}
const Font& BoldFont() {
    static const Font font(app::UiPainter::kBoldFont);
    return font;
}

// The box a text's glyphs fill on screen (origin bottom left), sized as the painter sizes it: its
// built size, or larger by the text scale as far as 92 % of its rectangle's width allows.
Rect InkBox(const hl::Text& text, const Rect& r, float pixelsPerUnit) {
    const Font& font = text.bold ? BoldFont() : RegularFont();
    std::vector<std::string_view> lines;
    const std::string_view all = text.text;
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    const auto widest = [&](float size) {
        float w = 0.0f;
        for (std::string_view line : lines) w = std::max(w, font.Width(line, size));
        return w;
    };
    const float built = static_cast<float>(text.fontSize) * pixelsPerUnit;
    float size = built;
    if (hl::Text::SizeScale() != 1.0f) {
        const float larger = built * hl::Text::SizeScale();
        const float w = widest(larger);
        size = w <= r.width * 0.92f ? larger : std::max(built, larger * r.width * 0.92f / w);
    }
    const float width = widest(size);
    const float height = size * static_cast<float>(lines.size());
    float x = r.x;
    switch (hl::HorizontalIndex(text.alignment)) {
        case 0: break;
        case 1: x = r.x + (r.width - width) * 0.5f; break;
        default: x = r.XMax() - width; break;
    }
    // Rows from the top in the painter; here the origin is at the bottom.
    float y = r.YMax() - height;
    switch (hl::VerticalIndex(text.alignment)) {
        case 0: break;
        case 1: y = r.y + (r.height - height) * 0.5f; break;
        default: y = r.y; break;
    }
    return Rect{x, y, width, height};
}

struct Box {
    const hl::GameObject* object;
    std::string what;  // the object's name, and the text for a text
    Rect rect;
};

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
    return out.str();
}

[[nodiscard]] bool Overlap(const Rect& a, const Rect& b, float margin = 0.5f) noexcept {
    return a.x + margin < b.XMax() && b.x + margin < a.XMax() && a.y + margin < b.YMax() && b.y + margin < a.YMax();
}

[[nodiscard]] bool IsAncestor(const hl::GameObject* above, const hl::GameObject* below) noexcept {
    for (const hl::Transform* t = below->GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (&t->GetGameObject() == above) return true;
    }
    return false;
}

// The alpha a graphic draws with: its colour's times every canvas group's above it.
[[nodiscard]] float DrawnAlpha(const hl::GameObject& object, const hl::Graphic& graphic) {
    float alpha = graphic.DrawColor().a;
    for (const hl::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (const auto* group = t->GetGameObject().GetComponent<hl::CanvasGroup>()) alpha *= group->alpha;
    }
    return alpha;
}

// Everything drawn now, but the backdrops: images that cover the whole screen (screens, dims and
// touch fields) lie behind everything by design, and a dim over the screen puts what it covers out
// of play (the run's controls under the pause card).
constexpr float kModalDim = 0.3f;
std::vector<Box> DrawnBoxes() {
    std::vector<hl::UiElement> elements;
    hl::UiSystem::Instance().CollectElements(elements);
    const Rect screen = hl::Canvas::ScreenRect();
    std::vector<Box> boxes;
    for (const hl::UiElement& e : elements) {
        if (const auto* text = e.object->GetComponent<hl::Text>(); text != nullptr && text->IsActiveAndEnabled()) {
            if (text->text.empty() || DrawnAlpha(*e.object, *text) <= 0.01f) continue;
            boxes.push_back({e.object, e.object->name + " \"" + text->text + "\"", InkBox(*text, e.screenRect, e.pixelsPerUnit.y)});
        } else if (const auto* image = e.object->GetComponent<hl::Image>(); image != nullptr && image->IsActiveAndEnabled()) {
            if (DrawnAlpha(*e.object, *image) <= 0.01f) continue;
            const Rect& r = e.screenRect;
            if (r.x <= screen.x + 1.0f && r.y <= screen.y + 1.0f && r.XMax() >= screen.XMax() - 1.0f && r.YMax() >= screen.YMax() - 1.0f) {
                // A dimmed screen is modal: what lies beneath it is out of play.
                if (DrawnAlpha(*e.object, *image) >= kModalDim) boxes.clear();
                continue;
            }
            boxes.push_back({e.object, e.object->name, r});
        }
    }
    return boxes;
}

// The camera that draws last (the one the player sees the world through).
const hl::Camera* ViewCamera() {
    const hl::Camera* best = nullptr;
    for (const hl::Camera* camera : hl::Camera::AllCameras()) {
        if (best == nullptr || camera->depth >= best->depth) best = camera;
    }
    return best;
}

const hl::Transform* FindDeep(const hl::Transform& root, std::string_view name) {
    if (root.GetGameObject().name == name) return &root;
    for (const hl::Transform* child : root.Children()) {
        if (const hl::Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

struct Layout {
    const char* name;
    int width, height;
    bool largeText;
};
const Layout kLayouts[] = {
    {"540 x 960", 540, 960, false},
    {"1080 x 1920", 1080, 1920, false},
    {"landscape 1920 x 1080", 1920, 1080, false},
    {"540 x 960 with larger text", 540, 960, true},
};

class UiLayoutTest : public hl::test::GameScenesTest {
protected:
    void SetUp() override {
        GameScenesTest::SetUp();
        if (!RegularFont().Ok() || !BoldFont().Ok()) GTEST_SKIP() << "the DejaVu fonts are not installed";
    }
    void TearDown() override {
        GameScenesTest::TearDown();
        hl::PlayerPrefs::Close();
        hl::Screen::SetSize(1080, 1920);
        hl::Text::SetSizeScale(1.0f);
    }
    void Use(const Layout& layout) {
        hl::Screen::SetSize(layout.width, layout.height);
        Accessibility::Set(game_keys::LargeText, layout.largeText);
        Accessibility::Set(game_keys::Captions, true);
        hl::Text::SetSizeScale(layout.largeText ? Accessibility::kLargeTextScale : 1.0f);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) engine.Tick(1.0f / 60.0f);
    }

    // No two boxes drawn now overlap, unless one is the other's ancestor (a label on its button).
    static void ExpectNoOverlaps(const std::string& where) {
        const std::vector<Box> boxes = DrawnBoxes();
        EXPECT_GT(boxes.size(), 1u) << where;
        const Rect screen = hl::Canvas::ScreenRect();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            EXPECT_TRUE(a.rect.x >= screen.x - 0.5f && a.rect.XMax() <= screen.XMax() + 0.5f && a.rect.y >= screen.y - 0.5f &&
                        a.rect.YMax() <= screen.YMax() + 0.5f)
                << where << ": " << a.what << " leaves the screen";
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect))
                    << where << ": " << a.what << " " << Describe(a.rect) << " and " << b.what << " " << Describe(b.rect);
            }
        }
    }

    // No box drawn now (but the backdrops) covers any of the points of the world.
    static void ExpectWorldClear(const std::string& where, const std::vector<std::pair<std::string, hl::Vec3>>& points) {
        const hl::Camera* camera = ViewCamera();
        ASSERT_NE(camera, nullptr) << where;
        const std::vector<Box> boxes = DrawnBoxes();
        for (const auto& [name, world] : points) {
            const hl::Vec3 p = camera->WorldToScreenPoint(world);
            if (std::getenv("LAYOUT_DEBUG")) std::printf("%s: %s at %.0f %.0f\n", where.c_str(), name.c_str(), p.x, p.y);
            if (p.z <= 0.0f) continue;  // behind the camera
            for (const Box& b : boxes) {
                const Rect& r = b.rect;
                EXPECT_FALSE(p.x > r.x && p.x < r.XMax() && p.y > r.y && p.y < r.YMax())
                    << where << ": " << b.what << " covers the " << name << " at (" << p.x << ", " << p.y << ")";
            }
        }
    }

    void OpenGameplay(int level) {
        GameData::LevelId(level);
        engine.LoadSceneNow(2);
        Seconds(0.2f);
        ASSERT_NE(GameController::instance.Get(), nullptr);
    }
};

TEST_F(UiLayoutTest, TheSplashAndTheModeMenuHaveNoOverlapsAtAnyLayout) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Use(layout);
        engine.LoadSceneNow(0);
        Seconds(0.5f);
        ExpectNoOverlaps("splash");
        engine.LoadSceneNow(1);
        Seconds(0.5f);
        ExpectNoOverlaps("mode menu");
    }
}

TEST_F(UiLayoutTest, EveryMenuAndEndScreenOfTheGameplaySceneHasNoOverlapsAtAnyLayout) {
    struct Case {
        const char* where;
        int level;
        std::function<void(GameController&)> open;
    };
    const Case cases[] = {
        {"slackline main menu", 0, [](GameController&) {}},
        {"zipline main menu", 1, [](GameController&) {}},
        {"settings", 0, [](GameController& c) { c.SettingsBtn(true); }},
        {"accessibility", 0, [](GameController& c) {
             c.SettingsBtn(true);
             hl::FindObjectOfType<AccessibilityPanel>(true)->Open();
         }},
        {"pause", 0, [](GameController& c) {
             c.StartGame();
             hl::FindObjectOfType<RunPause>()->Pause();
         }},
        {"level complete", 0, [](GameController& c) { c.StartGame(), c.OnComplete(); }},
        {"slackline fail", 0, [](GameController& c) { c.StartGame(), c.OnFail(); }},
        {"zipline fail with a three-digit score", 1, [](GameController& c) {
             GameData::Score(987);
             c.StartGame(), c.OnFail();
         }},
    };
    for (const Layout& layout : kLayouts) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(layout.name) + ", " + c.where);
            Use(layout);
            OpenGameplay(c.level);
            c.open(*GameController::instance);
            // Entries eased in, held buttons shown, counters counted (after a zipline crash the fail
            // panel itself comes in 1.2 s late).
            Seconds(3.5f);
            ExpectNoOverlaps(c.where);
        }
    }
}

TEST_F(UiLayoutTest, ThePlayButtonLeavesTheCharacterClearOnBothMenus) {
    for (const Layout& layout : kLayouts) {
        for (int level : {0, 1}) {
            SCOPED_TRACE(std::string(layout.name) + (level == 0 ? ", slackline" : ", zipline"));
            Use(layout);
            OpenGameplay(level);
            Seconds(1.0f);
            const hl::Transform* character = nullptr;
            if (level == 0) {
                const BalanceWalk_MiniGame* slackline = BalanceWalk_MiniGame::Instance;
                ASSERT_NE(slackline, nullptr);
                for (const auto& walker : slackline->Players) {
                    if (walker && walker->GetGameObject().ActiveInHierarchy()) character = &walker->GetTransform();
                }
            } else {
                const ZipLine_miniGame* zipline = ZipLine_miniGame::Instance;
                ASSERT_NE(zipline, nullptr);
                if (const ZiplinePlayer* rider = zipline->currentPlayer) character = &rider->GetTransform();
            }
            ASSERT_NE(character, nullptr);
            std::vector<std::pair<std::string, hl::Vec3>> points;
            for (const char* bone : {"Head", "Chest", "Hips", "LeftFoot", "RightFoot", "LeftHand", "RightHand"}) {
                if (const hl::Transform* t = FindDeep(*character, bone)) points.emplace_back(bone, t->Position());
            }
            ASSERT_EQ(points.size(), 7u);
            ExpectWorldClear("main menu", points);
        }
    }
}

TEST_F(UiLayoutTest, TheSlacklineRunsControlsLeaveTheWalkerTheRodAndTheBirdClear) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Use(layout);
        OpenGameplay(0);
        GameController::instance->StartGame();
        const BalanceWalk_MiniGame* slackline = BalanceWalk_MiniGame::Instance;
        ASSERT_NE(slackline, nullptr);
        // The tutorial walker, left alone, tips to its far lean and stays there: the rod's low end
        // is as far into the corner as it gets. The bird is sent to the rod besides, and the
        // captions say so.
        const auto points = [&] {
            std::vector<std::pair<std::string, hl::Vec3>> out;
            const WalkingPlayer* walker = slackline->currentPlayer;
            if (walker == nullptr) return out;
            for (const char* part : {"Head", "Chest", "RightSide", "LeftSide"}) {
                if (const hl::Transform* t = FindDeep(walker->GetTransform(), part)) out.emplace_back(part, t->Position());
            }
            if (const SittingBird* bird = slackline->sittingBird; bird != nullptr && bird->bird) {
                out.emplace_back("bird", bird->bird->GetTransform().Position());
            }
            return out;
        };
        Seconds(10.0f);
        ASSERT_TRUE(slackline->GameCanWork) << "the walker is on the rope";
        if (SittingBird* bird = slackline->sittingBird) bird->BirdShouldSit();
        Captions::Say(Captions::Cue::BirdLanding);
        for (int step = 0; step < 8; ++step) {
            Seconds(0.5f);
            const std::string at = "the run at " + std::to_string(10.0f + 0.5f * static_cast<float>(step + 1)) + " s";
            ExpectWorldClear(at, points());
            ExpectNoOverlaps(at);
        }
    }
}

TEST_F(UiLayoutTest, NothingOfTheRunsScreenIsDrawnOverTheFallingWalker) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Use(layout);
        GameData::SL_Tutorial(2);  // past the tutorial: the walker left alone falls
        OpenGameplay(0);
        GameController::instance->StartGame();
        const BalanceWalk_MiniGame* slackline = BalanceWalk_MiniGame::Instance;
        ASSERT_NE(slackline, nullptr);
        const WalkingPlayer* walker = nullptr;
        float waited = 0.0f;
        for (; waited < 20.0f; waited += 0.1f) {
            Seconds(0.1f);
            walker = slackline->currentPlayer;
            if (walker != nullptr && walker->IsDead) break;
        }
        ASSERT_TRUE(walker != nullptr && walker->IsDead) << "the walker did not fall";
        // From the fall to the fail card, two seconds later, the body drops through the view.
        for (int step = 0; step < 9; ++step) {
            Seconds(0.2f);
            std::vector<std::pair<std::string, hl::Vec3>> points;
            for (const char* bone : {"Head", "Chest", "Hips"}) {
                if (const hl::Transform* t = FindDeep(walker->GetTransform(), bone)) points.emplace_back(bone, t->Position());
            }
            ASSERT_EQ(points.size(), 3u);
            ExpectWorldClear("the fall + " + std::to_string(0.2f * static_cast<float>(step + 1)) + " s", points);
        }
    }
}

TEST_F(UiLayoutTest, TheAccessibilityListIsInOneFontSize) {
    OpenGameplay(0);
    GameController::instance->SettingsBtn(true);
    const AccessibilityPanel* panel = hl::FindObjectOfType<AccessibilityPanel>(true);
    ASSERT_NE(panel, nullptr);
    std::vector<int> sizes;
    for (const AccessibilityPanel::Toggle* toggle :
         {&panel->ReducedMotion, &panel->SlowGame, &panel->LargeText, &panel->HighContrast, &panel->Captions}) {
        ASSERT_NE(toggle->label.Get(), nullptr);
        sizes.push_back(toggle->label->fontSize);
    }
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), sizes.front()), static_cast<long>(sizes.size()));
}

TEST_F(UiLayoutTest, TheZiplineRunsHudHasNoOverlapsWithAThreeDigitScoreAndTheBoostBar) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Use(layout);
        OpenGameplay(1);
        GameData::Tutorial(5);  // past the tutorial line
        GameController::instance->StartGame();
        Seconds(1.0f);
        GameData::Score(987);
        ZipLine_miniGame* zipline = ZipLine_miniGame::Instance;
        ASSERT_NE(zipline, nullptr);
        zipline->ActiveBoost(hl::Vec3(0.0f));
        Seconds(1.5f);
        ExpectNoOverlaps("the zipline run");
    }
}

}  // namespace
