/*
 * Drives a ScreenFader one 60th of a second at a time and checks its opacity and the callbacks
 * waiting on it. A request only records what is wanted; the opacity moves and callbacks run inside
 * engine.Tick, so each case asks for a fade and then ticks. The fixture installs the fader anew
 * for each test. The time scale and the renderer flag are set through static calls, so TearDown
 * puts them back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/ScreenFader.h"
#include "platform/core/Time.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class ScreenFaderTest : public ::testing::Test {
protected:
    // Keeps the address of the fader that Install returns; the fixture does not own it and never
    // deletes it.
    void SetUp() override { fader = &ScreenFader::Install(engine); }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        ScreenFader::SetRendererAttached(false);
    }

    // Runs frames until `done` turns true; returns how many it took (or `limit` + 1).
    int FramesUntil(const bool& done, int limit = 1000) {
        // `done` is a reference, so the loop sees a callback set it during Tick. A flag that is
        // already true still costs one frame and gives 1, so callers reset it first.
        for (int i = 1; i <= limit; ++i) {
            engine.Tick(kDt);
            if (done) return i;
        }
        return limit + 1;
    }

    test::TestEngine engine;
    ScreenFader* fader = nullptr;
};

TEST_F(ScreenFaderTest, AFadeOutDarkensLinearlyAndCallsBackOnceWhenOpaque) {
    int calls = 0;
    float opacityAtCall = -1.0f;
    // The callback records the opacity at the moment it runs, which shows that full darkness is
    // reached before the call and not after it.
    fader->FadeOut(1.0f, [&] {
        ++calls;
        opacityAtCall = fader->Opacity();
    });
    EXPECT_EQ(fader->Opacity(), 0.0f) << "the request itself does not advance the fade";
    for (int frame = 1; frame < 60; ++frame) {
        engine.Tick(kDt);
        // Each frame adds 1/60, so frame 15 gives 0.25. The tolerance absorbs the rounding of the
        // summed steps; the end value below is compared exactly and so has to land on 1.
        EXPECT_NEAR(fader->Opacity(), frame / 60.0f, 1e-4f) << "frame " << frame;
        EXPECT_EQ(calls, 0) << "frame " << frame;
    }
    engine.Tick(kDt);  // one second after the request
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(opacityAtCall, 1.0f);
    EXPECT_FALSE(fader->IsFading());

    // Half a second more at full darkness shows that the callback does not repeat and the screen
    // stays black.
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fader->Opacity(), 1.0f);
    EXPECT_EQ(fader->OverlayColor(), Color::kBlack);

    fader->FadeIn(0.5f);
    for (int frame = 1; frame <= 30; ++frame) {
        engine.Tick(kDt);
        EXPECT_NEAR(fader->Opacity(), 1.0f - frame / 30.0f, 1e-4f) << "frame " << frame;
    }
    EXPECT_EQ(fader->Opacity(), 0.0f);
    EXPECT_EQ(fader->OverlayColor().a, 0.0f);
}

TEST_F(ScreenFaderTest, FadesRunInRealTimeAndWithOrWithoutARenderer) {
    for (const bool rendererAttached : {false, true}) {
        for (const float timeScale : {1.0f, 0.0f}) {
            // Installing again resets the fader to clear. Without this the second pass would start
            // opaque and finish in 1 frame instead of 30.
            fader = &ScreenFader::Install(engine);
            ScreenFader::SetRendererAttached(rendererAttached);
            // A time scale of 0 stops game time, yet the fade must still take 0.5 s x 60 = 30
            // frames, so it has to count unscaled time.
            Time::SetTimeScale(timeScale);
            bool done = false;
            fader->FadeOut(0.5f, [&] { done = true; });
            EXPECT_EQ(FramesUntil(done), 30) << "renderer " << rendererAttached << ", time scale " << timeScale;
        }
    }
}

TEST_F(ScreenFaderTest, AFadeStartsFromTheCurrentOpacity) {
    bool dark = false;
    fader->FadeOut(0.0f, [&] { dark = true; });
    EXPECT_EQ(FramesUntil(dark), 1) << "a zero-length fade-out calls back in the next frame";
    EXPECT_EQ(fader->Opacity(), 1.0f);

    // The length given is for the whole range, so after 30 of 60 frames the opacity has come from
    // 1 down to 0.5.
    fader->FadeIn(1.0f);
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    EXPECT_NEAR(fader->Opacity(), 0.5f, 1e-4f);

    // Half way back: darkening again at the same rate takes half the time.
    dark = false;
    fader->FadeOut(1.0f, [&] { dark = true; });
    EXPECT_EQ(FramesUntil(dark), 30);
}

TEST_F(ScreenFaderTest, EveryWaitingCallbackRunsInOrderAndMayFadeAgain) {
    std::vector<int> order;
    fader->FadeOut(1.0f, [&] { order.push_back(1); });
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    // Asked for at opacity 0.5, this fade keeps the same rate and ends at frame 60 as the first
    // one would have. The earlier callback keeps waiting and runs ahead of this one.
    fader->FadeOut(1.0f, [&] {
        order.push_back(2);
        // No frame passes between these two requests, so the fade-in has no chance to lower the
        // opacity and the fade-out has nothing left to darken.
        fader->FadeIn(0.0f);
        fader->FadeOut(0.25f, [&] { order.push_back(3); });
    });
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The fade asked for inside the callback starts from opaque and ends the next frame.
    engine.Tick(kDt);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ScreenFaderTest, AFadeInInterruptingAFadeOutDropsItsCallback) {
    bool called = false;
    fader->FadeOut(1.0f, [&] { called = true; });
    // Twenty frames bring the opacity to a third. The fade back needs about as many, so the 120
    // frames below leave ample room for a late callback to show itself.
    for (int i = 0; i < 20; ++i) engine.Tick(kDt);
    fader->FadeIn(1.0f);
    for (int i = 0; i < 120; ++i) engine.Tick(kDt);
    EXPECT_FALSE(called);
    EXPECT_EQ(fader->Opacity(), 0.0f);
}

// Owns a callback; counts how often it ran.
class Waiter : public Component {
public:
    int* calls = nullptr;
};

TEST_F(ScreenFaderTest, ACallbackWithADestroyedOwnerIsDroppedAndOneWithoutSurvivesASceneLoad) {
    engine.RegisterScene(0, "first", [] {});
    engine.RegisterScene(1, "second", [] {});
    engine.LoadSceneNow(0);
    int ownedCalls = 0, freeCalls = 0;
    // Created after the first scene is loaded, so it belongs to that scene and is destroyed with
    // it.
    Waiter* waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
    // The third argument names the owner: the callback is dropped once that component is gone. The
    // next request passes none and so is not tied to a scene.
    fader->FadeOut(0.5f, [&] { ++ownedCalls; }, waiter);
    fader->FadeOut(0.5f, [&] { ++freeCalls; });
    engine.LoadScene(1);  // the waiter goes with the first scene; the fader stays
    // Longer than the 30 frames the fade needs, so the owned callback would have run by now if it
    // were still waiting.
    for (int i = 0; i < 40; ++i) engine.Tick(kDt);
    EXPECT_EQ(ScreenFader::Instance(), fader);
    EXPECT_EQ(ownedCalls, 0);
    EXPECT_EQ(freeCalls, 1);
}

TEST(ScreenFaderInstanceTest, TheInstanceIsEmptyWithoutAFaderInTheRunningEngine) {
    {
        // The inner block ends this engine's life before the next one is built, which is what the
        // last check depends on.
        test::TestEngine engine;
        EXPECT_EQ(ScreenFader::Instance(), nullptr);
        ScreenFader& fader = ScreenFader::Install(engine);
        EXPECT_EQ(ScreenFader::Instance(), &fader);
        EXPECT_EQ(&ScreenFader::Install(engine), &fader) << "installing again resets the same fader";
        EXPECT_EQ(fader.GetColor(), Color::kBlack);
    }
    test::TestEngine next;
    EXPECT_EQ(ScreenFader::Instance(), nullptr) << "a fader from an engine that is gone counts as none";
}

}  // namespace
}  // namespace hl
