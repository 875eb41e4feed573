// The zipline's first run, as a newcomer plays it, in process: the real scenes from the splash on,
// and a scripted thumb that reads each lean hint for a moment and then swipes a comfortable third of
// the screen's width the way it asks. Such a player gets past the tutorial line; one who does
// nothing is held with the hint up for more than ten seconds before anything can hit the rider.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "shell/flow/GameData.h"
#include "tests/support/AutoplayRun.h"
#include "tests/support/SeededCases.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/TraceQuery.h"
#include "zipline/ZipLine_miniGame.h"

namespace {

using hl::test::First;
using hl::test::T;
using nlohmann::json;

constexpr double kReadFor = 1.0;      // seconds the player looks at a hint before the thumb moves
constexpr double kSwipeFor = 0.25;    // seconds a swipe takes
constexpr double kHoldFor = 3.0;      // seconds a held thumb stays down after its swipe
constexpr int kFinger = 0;

enum class Thumb { Still, SwipeAndHold, SwipeAndLift };

struct Case {
    const char* name;
    Thumb thumb;
    int width, height;
};

class ZiplineTutorialTest : public hl::test::AutoplayRun, public ::testing::WithParamInterface<std::tuple<Case, int>> {
protected:
    void TearDown() override {
        hl::Screen::SetSize(1080, 1920);
        AutoplayRun::TearDown();
    }
    static ZipLine_miniGame* Zipline() { return ZipLine_miniGame::Instance.Get(); }
    static bool Shown(const hl::Ref<hl::GameObject>& object) { return object && object->ActiveInHierarchy(); }
    // The side a hint asks for: -1, +1, or 0 while none shows.
    static float Asked() {
        const ZipLine_miniGame* zip = Zipline();
        if (zip == nullptr) return 0.0f;
        if (Shown(zip->LeftTutorial)) return -1.0f;
        return Shown(zip->RightTutorial) ? 1.0f : 0.0f;
    }

    // One frame of the scripted thumb, then the frame itself.
    void ThumbFrame(Thumb thumb, double now) {
        const float asked = Asked();
        if (asked != 0.0f && side_ == 0.0f && !down_) {
            side_ = asked;
            startAt_ = now + kReadFor;
        }
        if (side_ != 0.0f && thumb != Thumb::Still && now >= startAt_) {
            const float width = static_cast<float>(hl::Screen::Width());
            const hl::Vec2 from(width * 0.5f, static_cast<float>(hl::Screen::Height()) * 0.4f);
            const double into = now - startAt_;
            if (!down_) {
                hl::Input::FeedPointerDown(kFinger, from);
                down_ = true;
            } else if (into <= kSwipeFor + 1e-6) {
                const float share = static_cast<float>(std::min(into / kSwipeFor, 1.0));
                hl::Input::FeedPointerMove(kFinger, from + hl::Vec2(side_ * width / 3.0f * share, 0.0f));
            } else if (thumb == Thumb::SwipeAndLift || into >= kSwipeFor + kHoldFor) {
                hl::Input::FeedPointerUp(kFinger);
                down_ = false;
                side_ = 0.0f;  // ready for the next hint, or this one again
            }
        }
        Frame();
    }

private:
    float side_ = 0.0f;
    double startAt_ = 0.0;
    bool down_ = false;
};

TEST_P(ZiplineTutorialTest, AThumbFollowingTheHintsPassesTheTutorialLineAndStillnessIsHeldLongBeforeAnyHurdle) {
    const auto& [c, seed] = GetParam();
    hl::Random::InitState(static_cast<std::uint32_t>(seed));
    hl::Screen::SetSize(c.width, c.height);
    GameData::PP(1);
    GameData::LevelId(1);  // a fresh player's first zipline run: the tutorial
    hl::test::TraceCapture trace;
    engine.LoadSceneNow(0);
    // The autoplay hand goes through the menus; the thumb takes over as the ride begins.
    ASSERT_TRUE(Until([] { return Zipline() != nullptr && Zipline()->GameCanWork; }, 20.0));
    hand.reset();
    hl::Input::FeedPointerUp(app::Autoplay::kFinger);
    ASSERT_TRUE(Zipline()->IsTutorial);

    // Until the rider leaves the tutorial line, crashes, or a minute has gone.
    double now = 0.0;
    while (now < 60.0 && Zipline()->CurrentRopeIndex == 0 && !Showing("LevelFailScreen")) {
        ThumbFrame(c.thumb, now);
        now += kDt;
    }
    const std::vector<json> events = trace.Events();
    const json hint = First(events, "show", "obj", "RightTutorial");
    ASSERT_FALSE(hint.is_null()) << "the first zone asks for a lean to the right";
    const json crash = First(events, "trigger", "tag", "Hurdle");
    if (c.thumb == Thumb::Still) {
        ASSERT_FALSE(crash.is_null()) << "doing nothing, the rider meets the ball in the end";
        EXPECT_GE(T(crash) - T(hint), 10.0) << "held with the hint up first";
        const json hidden = First(events, "hide", "obj", "RightTutorial", T(hint));
        EXPECT_TRUE(hidden.is_null() || T(hidden) >= T(hint) + 10.0) << "and the hint stays up";
    } else {
        EXPECT_TRUE(crash.is_null()) << c.name << " seed " << seed << ": crashed: " << crash.dump();
        EXPECT_EQ(Zipline()->CurrentRopeIndex, 1) << c.name << " seed " << seed << ": the tutorial line is behind";
        EXPECT_FALSE(First(events, "show", "obj", "LeftTutorial").is_null()) << "the second zone asked for the left";
    }
}

const Case kCases[] = {
    {"still", Thumb::Still, 540, 960},
    {"swipe and hold, small window", Thumb::SwipeAndHold, 540, 960},
    {"swipe and hold, phone", Thumb::SwipeAndHold, 1080, 1920},
    {"swipe and lift, small window", Thumb::SwipeAndLift, 540, 960},
    {"swipe and lift, phone", Thumb::SwipeAndLift, 1080, 1920},
};

INSTANTIATE_TEST_SUITE_P(Thumbs, ZiplineTutorialTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1, 2, 3, 4, 5)),
                         hl::test::SeededCaseName());

}  // namespace
