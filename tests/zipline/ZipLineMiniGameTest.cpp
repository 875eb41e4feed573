// The zipline controller: reset, the chain of lines, hand-over, recycling, score, boost and bar, the
// finish drag, completion, failure and the state probe.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/Gizmos.h"
#include "platform/services/Vibration.h"
#include "shell/ui/AnimationControll.h"
#include "shell/flow/GameData.h"
#include "tests/support/TraceCapture.h"
#include "tests/zipline/ZiplineScene.h"
#include "zipline/ClosedPanel.h"

namespace {

using hl::Vec3;
using nlohmann::json;
using hl::test::TraceCapture;
using ziptest::kLineLength;
using ziptest::ZiplineScene;

// Hears the boost bar's animated panel: counts the closings it was asked for.
class BarCloser : public hl::Component {
public:
    int clicks = 0;
    // Stays -1 until a closing arrives, so a bar that never closes cannot pass for one closed at
    // time 0.
    float firstClickAt = -1.0f;
    void Closed() {
        // The old count is tested before it goes up, so the time is stored for the first closing
        // and later ones just count.
        if (clicks++ == 0) firstClickAt = hl::Time::time();
    }
    // Bind finds Closed by its name through this lookup. Names not in the table go on to the base
    // class, so the operations a Component already has stay reachable.
    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override {
        static constexpr hl::Operation kOps[] = {hl::Op<&BarCloser::Closed>("Closed")};
        if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
        return Component::FindOperation(name);
    }
};

// The bar's animated panel, reporting each closing to a BarCloser at once.
BarCloser* WireBar(ZiplineScene& s) {
    auto* panel = s.boostBar->AddComponent<AnimationControll>();
    // With no delay the closer hears the closing when the controller asks for it, so firstClickAt
    // is the time of the request.
    panel->delay = 0.0f;
    auto* closer = s.boostBar->AddComponent<BarCloser>();
    panel->OnDelayClick.Bind(closer, "Closed");
    return closer;
}

// Picks the events of one kind in their original order, so a test can take one copy of the trace
// and sort out sounds, buzzes and analytics from it.
std::vector<json> Of(const std::vector<json>& events, const std::string& ev) {
    std::vector<json> out;
    for (const json& e : events) {
        if (e["ev"] == ev) out.push_back(e);
    }
    return out;
}

// --- reset and set-up ----------------------------------------------------------------------------------

TEST(ZipLineMiniGameTest, TheSceneStartLeavesAnIdleRunWithTheScoreCleared) {
    for (const bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "later run");
        ZiplineScene s;
        if (!tutorial) ZiplineScene::Veteran();
        // A score left from an earlier run, so that the 0 below proves a reset and not merely a
        // fresh start.
        GameData::Score(99);
        s.Load();
        ZipLine_miniGame& zip = *s.zip;
        EXPECT_EQ(zip.IsTutorial, tutorial);
        EXPECT_EQ(GameData::Score(), 0);
        EXPECT_FALSE(s.panel->ActiveSelf());
        EXPECT_FALSE(s.boostBar->ActiveSelf());
        EXPECT_FALSE(s.leftHint->ActiveSelf());
        EXPECT_FALSE(s.rightHint->ActiveSelf());
        EXPECT_FLOAT_EQ(zip.tempSpeed, s.riderSpeed);
        EXPECT_TRUE(zip.canCrash);
        EXPECT_FALSE(zip.Isboost);
        EXPECT_EQ(zip.random.Rand, (std::vector<int>{0, 1})) << "the first bag leaves the last template out";
        EXPECT_EQ(s.ropes[0]->GetGameObject().ActiveSelf(), !tutorial);
        EXPECT_EQ(s.tutorialLine->GetGameObject().ActiveSelf(), tutorial);
        // The idle mini-game shows behind the menu (the task is enabled without starting).
        EXPECT_TRUE(zip.GetGameObject().ActiveSelf());
        EXPECT_FALSE(zip.GameCanWork);
    }
}

TEST(ZipLineMiniGameTest, SetupLaysTheLinesEndToEndAndSetsTheRiderOnTheFirst) {
    for (const bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "later run");
        ZiplineScene s;
        if (!tutorial) ZiplineScene::Veteran();
        s.Play();
        ZipLine_miniGame& zip = *s.zip;
        EXPECT_TRUE(zip.GameCanWork);
        EXPECT_TRUE(s.panel->ActiveSelf());
        EXPECT_EQ(zip.CurrentRopeIndex, 0);
        EXPECT_EQ(zip.CurrentRope.Get(), tutorial ? s.tutorialLine : s.ropes[0]);
        EXPECT_EQ(zip.LevelControl.Get(), s.game->levels[1].Get());
        EXPECT_EQ(s.rider->dynamicRope.Get(), zip.CurrentRope.Get());
        EXPECT_TRUE(s.rider->canMove);
        EXPECT_TRUE(zip.CurrentRope->CanWork);
        // Line 1 starts where the first ridden line ends (the tutorial line, or line 0), line 2 after it.
        EXPECT_NEAR(s.ropes[1]->GetTransform().Position().z, kLineLength, 1e-4f);
        EXPECT_NEAR(s.ropes[2]->GetTransform().Position().z, 2.0f * kLineLength, 1e-4f);
        EXPECT_EQ(s.ropes[0]->GetGameObject().ActiveSelf(), !tutorial);
    }
}

TEST(ZipLineMiniGameTest, ModeWrapsNegativeIndicesIntoTheChain) {
    // The % of C++ keeps the sign of the left side: -1 % 4 is -1 and -9 % 4 is -1 too, where the
    // chain needs index 3. -4 must come out as 0, not 4.
    const int cases[][3] = {{0, 4, 0}, {5, 4, 1}, {-1, 4, 3}, {-2, 4, 2}, {-3, 4, 1}, {-4, 4, 0}, {-9, 4, 3}};
    for (const auto& c : cases) EXPECT_EQ(ZipLine_miniGame::MODE(c[0], c[1]), c[2]) << c[0] << " mod " << c[1];
}

TEST(ZipLineMiniGameTest, HurdleTemplatesComeWithoutRepetitionAndTheLastOnlyInEveryThirdRefill) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    // Three templates: the first bag and two refills in three hold 0 and 1, the third refill all three.
    s.spawnAt.clear();
    s.Play();
    std::vector<int> draws;
    // Nine draws empty the first bag of two, two refills of two and the full refill of three. That
    // ends one whole cycle of refills.
    for (int i = 0; i < 2 + 2 + 2 + 3; ++i) draws.push_back(s.zip->GetRandom());
    EXPECT_EQ(s.zip->RCount, 0) << "the count starts over with the full bag";
    // Two draws more show that the cycle begins again with a short bag.
    for (int i = 0; i < 2; ++i) draws.push_back(s.zip->GetRandom());
    for (int bag = 0; bag < 3; ++bag) {
        std::vector<int> two(draws.begin() + 2 * bag, draws.begin() + 2 * bag + 2);
        // The order within a bag is random, so each bag is sorted and compared by what it holds.
        std::sort(two.begin(), two.end());
        EXPECT_EQ(two, (std::vector<int>{0, 1})) << "bag " << bag;
    }
    // The first three bags use up draws 0 to 5, so the full one is draws 6 to 8 and the next short
    // one starts at 9.
    std::vector<int> full(draws.begin() + 6, draws.begin() + 9);
    std::sort(full.begin(), full.end());
    EXPECT_EQ(full, (std::vector<int>{0, 1, 2}));
    std::vector<int> after(draws.begin() + 9, draws.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, (std::vector<int>{0, 1}));
}

// --- hand-over and finish ----------------------------------------------------------------------------------

TEST(ZipLineMiniGameTest, TheTutorialLineHandsOverToLineOneWithItsDesignEvent) {
    ZiplineScene s;
    // Capturing starts before Play, so a design event sent too early, during the set-up, would
    // also show in the list below.
    TraceCapture trace;
    s.Play();
    s.RideUntilLine(1);
    ZipLine_miniGame& zip = *s.zip;
    EXPECT_EQ(zip.CurrentRope.Get(), s.ropes[1]);
    EXPECT_FALSE(s.tutorialLine->GetGameObject().ActiveSelf());
    EXPECT_TRUE(s.ropes[0]->GetGameObject().ActiveSelf()) << "line 0 shows again, never ridden";
    EXPECT_EQ(GameData::Tutorial(), 2);
    EXPECT_TRUE(s.rider->canMove);
    EXPECT_EQ(s.rider->dynamicRope.Get(), s.ropes[1]);
    // The hand-over changes the rider's line at once; the rider's position is checked after one
    // more frame of riding.
    s.Frames(1);
    EXPECT_NEAR(s.rider->GetTransform().Position().z, kLineLength, 0.5f) << "the rider goes on from the line's start";

    std::vector<std::string> designs;
    for (const json& e : trace.Events("analytics")) {
        if (e["kind"] == "design") designs.push_back(e["id"]);
    }
    // The whole list is compared, so a repeated or an additional design event fails as well as a
    // lacking one.
    EXPECT_EQ(designs, (std::vector<std::string>{"Zip Tutorial Com 1"}));
}

TEST(ZipLineMiniGameTest, TheLastLineEndsInAHalfSecondDragOntoTheFinishAndCompletion) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    TraceCapture trace;
    s.Play();
    s.RideUntilLine(2);
    EXPECT_EQ(s.zip->CurrentRope.Get(), s.ropes[2]);
    // A lean is put on for the last line, so that the zeros at the start of the drag show it being
    // cleared there.
    s.rider->timer = 0.7f;
    s.rider->smoothTimer = 0.6f;
    // Ride to the end of the last line: the drag begins.
    for (int i = 0; i < 1200 && s.zip->GameCanWork; ++i) s.Frames(1);
    ASSERT_FALSE(s.zip->GameCanWork);
    const float dragStart = hl::Time::time();
    EXPECT_EQ(s.rider->timer, 0.0f);
    EXPECT_EQ(s.rider->smoothTimer, 0.0f);
    EXPECT_FALSE(s.rider->canMove);
    EXPECT_TRUE(s.finishCam->ActiveSelf());
    EXPECT_FALSE(s.confetti->ActiveSelf());

    // Waits for the confetti, which marks the end of the drag; 60 frames is about twice the time
    // expected.
    for (int i = 0; i < 60 && !s.confetti->ActiveSelf(); ++i) s.Frames(1);
    // Both ends of the drag are only seen at frame boundaries, hence a tolerance of two and a half
    // frames.
    EXPECT_NEAR(hl::Time::time() - dragStart, 0.5f, 2.5f * ziptest::kDt);
    EXPECT_NEAR(glm::length(s.rider->GetTransform().Position() - s.finish->Position()), 0.0f, 1e-4f);
    EXPECT_TRUE(s.confetti->ActiveSelf());
    // Hung on the rider, three units up, the confetti keeps its place over the rider.
    EXPECT_EQ(s.confetti->GetTransform().Parent(), &s.rider->GetTransform());
    EXPECT_NEAR(glm::length(s.confetti->GetTransform().LocalPosition() - Vec3(0, 3, 0)), 0.0f, 1e-5f);
    EXPECT_TRUE(s.game->LevelCompleteScreen->ActiveSelf());
    // Starts at 5 for a later run and counts one for each of the three lines ridden.
    EXPECT_EQ(GameData::Tutorial(), 5 + 3);

    bool finishSound = false;
    for (const json& e : trace.Events("sound")) finishSound |= e["type"] == "Finish" && e["vol"] == 1;
    EXPECT_TRUE(finishSound);
}

TEST(ZipLineMiniGameTest, EndlessModeRecyclesTheLineLeftTwoLinesAgoWithNewHurdles) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.lines = 4;
    // A count that disagrees with the four lines, to show below that the set-up takes the number
    // of lines and not this value.
    s.ropesCount = 1;  // overwritten by the line count
    s.endless = true;
    s.spawnAt = {0.5f};
    s.Play();
    s.Frames(1);
    ZipLine_miniGame& zip = *s.zip;
    EXPECT_EQ(zip.RopesCount, 4);
    auto startZ = [&](int line) { return s.ropes[static_cast<std::size_t>(line)]->GetTransform().Position().z; };

    s.RideUntilLine(1);
    EXPECT_EQ(zip.RopFinishCount, 1);
    EXPECT_NEAR(startZ(0), 0.0f, 1e-3f) << "the first arrival recycles nothing";

    // A Ref reads as null once its object is destroyed, so the old hurdle can be tested after the
    // recycling, where a plain pointer would dangle.
    const hl::Ref<hl::GameObject> oldHurdle = s.spawners[0]->SpawnedList.at(0);
    s.RideUntilLine(2);
    // A frame passes after the arrival so that the destroyed hurdle is really gone and its
    // replacement stands in place.
    s.Frames(1);
    EXPECT_NEAR(startZ(0), 4.0f * kLineLength, 1e-3f) << "line 0 goes after line 3";
    EXPECT_FALSE(oldHurdle) << "its hurdles are replaced";
    ASSERT_EQ(s.spawners[0]->SpawnedList.size(), 1u);
    EXPECT_NEAR(s.spawners[0]->SpawnedList[0]->GetTransform().Position().z, 4.5f * kLineLength, 1e-3f);

    s.RideUntilLine(3);
    EXPECT_NEAR(startZ(1), 5.0f * kLineLength, 1e-3f);
    const int tutorialBefore = GameData::Tutorial();
    s.RideUntilLine(0);
    EXPECT_EQ(zip.CurrentRope.Get(), s.ropes[0]);
    EXPECT_NEAR(startZ(2), 6.0f * kLineLength, 1e-3f);
    EXPECT_EQ(GameData::Tutorial(), tutorialBefore + 2) << "the wrap counts the arrival twice";
    EXPECT_EQ(zip.RopFinishCount, 4);
    EXPECT_TRUE(zip.GameCanWork) << "an endless run never finishes";
    s.Frames(2);
    EXPECT_NEAR(s.rider->GetTransform().Position().z, 4.0f * kLineLength, 1.0f) << "it rides on, past the last line";
}

// --- score and boost -----------------------------------------------------------------------------------

TEST(ZipLineMiniGameTest, ThreeSmashesScoreEachWithTheGlassSoundAndABuzzThenTheRideBuzzAgain) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    // Capturing starts after Play, so the buzzes of the set-up do not disturb the count of six
    // below.
    TraceCapture trace;
    for (int i = 0; i < 3; ++i) {
        s.zip->AddScore();
        EXPECT_TRUE(hl::Vibration::Recording().IsVibrating(hl::Time::TimeAsDouble() + 0.01))
            << "a smash is felt at once";
        // The ride's buzz returns 0.3 s after a smash. Half a second between smashes lets each one
        // return before the next, which makes the trace alternate strictly.
        s.Seconds(0.5f);
    }
    const int score = GameData::Score();
    // One smash is worth 40 to 59 points, so three give 3 * 40 = 120 to 3 * 59 = 177.
    EXPECT_GE(score, 120);
    EXPECT_LE(score, 177);

    const std::vector<json> events = trace.Events();
    int glass = 0;
    for (const json& e : Of(events, "sound")) glass += e["type"] == "GlassCrash" && e["vol"] == 0.5 ? 1 : 0;
    EXPECT_EQ(glass, 3);
    std::vector<json> buzz = Of(events, "vibrate");
    ASSERT_EQ(buzz.size(), 6u);
    // Even entries are the smashes and odd ones the ride's pattern that follows each of them.
    for (std::size_t i = 0; i < 6; i += 2) {
        EXPECT_EQ(buzz[i]["repeat"], -1) << "the smash buzz plays once";
        EXPECT_EQ(buzz[i + 1]["pattern"], json::array({40, 30, 0, 40, 15, 10}));
        EXPECT_EQ(buzz[i + 1]["repeat"], 1);
        // The 0.3 s delay can only end on a frame, so the tolerance is a little more than one
        // frame.
        EXPECT_NEAR(buzz[i + 1]["t"].get<double>() - buzz[i]["t"].get<double>(), 0.3, 0.02);
    }
}

TEST(ZipLineMiniGameTest, ABoostTriplesTheSpeedForItsTimeWithTheBarAndTrailAndNeverStacks) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    // The bar is wired before any boost, so the closer misses no closing.
    BarCloser* closer = WireBar(s);
    TraceCapture trace;
    ZipLine_miniGame& zip = *s.zip;
    const float base = s.riderSpeed;

    const float start = hl::Time::time();
    zip.ActiveBoost(Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(zip.Isboost);
    EXPECT_FALSE(zip.canCrash);
    EXPECT_FLOAT_EQ(s.rider->moveSpeed, 3.0f * base);
    EXPECT_TRUE(s.boostBar->ActiveSelf());
    for (hl::Transform* child : s.trail->GetTransform().Children()) {
        EXPECT_TRUE(child->GetGameObject().GetComponent<hl::ParticleSystem>()->emission.enabled);
        EXPECT_TRUE(child->GetGameObject().GetComponent<hl::ParticleSystem>()->IsPlaying());
    }
    s.Frames(1);
    EXPECT_GT(s.boostFill->FillAmount(), 0.98f);

    // Half of the 3 s has passed, so the bar stands at one half, give or take the frame already
    // run.
    s.Seconds(1.5f);
    EXPECT_NEAR(s.boostFill->FillAmount(), 0.5f, 0.02f);
    // The expected colour is taken at the fill actually shown, so the timing tolerance of the fill
    // does not enter the colour check.
    const hl::Color halfway = zip.BarColor.Evaluate(s.boostFill->FillAmount());
    EXPECT_NEAR(s.boostFill->color.r, halfway.r, 1e-5f);
    EXPECT_NEAR(s.boostFill->color.g, halfway.g, 1e-5f);
    // Brings the boost to about 2 s, past the closing due at 3.0 - 1.2 = 1.8 s.
    s.Seconds(0.5f);
    EXPECT_EQ(closer->clicks, 1);
    EXPECT_NEAR(closer->firstClickAt - start, 3.0f - 1.2f, 0.05f) << "the bar closes 1.2 s before the end";

    // A second pick-up restarts the bar, not the speed.
    zip.ActiveBoost(Vec3(0.0f));
    // Still three times the base: a second factor on the boosted speed would give nine.
    EXPECT_FLOAT_EQ(s.rider->moveSpeed, 3.0f * base);
    s.Frames(1);
    EXPECT_GT(s.boostFill->FillAmount(), 0.98f);
    // About 4.5 s after the first pick-up and 2.5 s after the second. The first boost would have
    // ended by now, and the second one's closing, due at 1.8 s, has been asked for.
    s.Seconds(2.5f);
    EXPECT_TRUE(zip.Isboost) << "the second boost runs its whole time";
    EXPECT_EQ(closer->clicks, 2) << "each boost asks its bar to close once";
    // Passes 3 s from the second pick-up, so crash, speed and trail must all be back as they were
    // before the boosts.
    s.Seconds(0.6f);
    EXPECT_FALSE(zip.Isboost);
    EXPECT_TRUE(zip.canCrash);
    EXPECT_FLOAT_EQ(s.rider->moveSpeed, base);
    for (hl::Transform* child : s.trail->GetTransform().Children()) {
        EXPECT_FALSE(child->GetGameObject().GetComponent<hl::ParticleSystem>()->emission.enabled);
    }

    const std::vector<json> events = trace.Events();
    int picks = 0;
    for (const json& e : Of(events, "sound")) picks += e["type"] == "BoostPick" ? 1 : 0;
    EXPECT_EQ(picks, 2);
    std::vector<json> buzz = Of(events, "vibrate");
    ASSERT_GE(buzz.size(), 5u);
    EXPECT_EQ(buzz[0]["ms"], 300);
    EXPECT_EQ(buzz.back()["pattern"], json::array({40, 30, 0, 40, 15, 10})) << "the ride's buzz when it ends";
    bool boostPattern = false;
    // Buzzes of a single length have ms and no pattern, and looking up an absent key in a const
    // json is undefined, so contains is asked first.
    for (const json& e : buzz) boostPattern |= e.contains("pattern") && e["pattern"] == json::array({80, 40, 20, 80, 30, 20});
    EXPECT_TRUE(boostPattern);
}

TEST(ZipLineMiniGameTest, ABoostShorterThanTheBarsLeadClosesTheBarOnItsFirstFrame) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    BarCloser* closer = WireBar(s);
    // With a 1 s boost and a 1.2 s lead the closing would be due at -0.2 s, so it is already due
    // on the first frame and must neither be skipped nor repeated.
    s.zip->BoostTime = 1.0f;
    s.zip->ActiveBoost(Vec3(0.0f));
    s.Frames(1);
    EXPECT_EQ(closer->clicks, 1);
    EXPECT_LT(hl::Time::time() - closer->firstClickAt, 0.02f);
}

TEST(ZipLineMiniGameTest, TheBarLeavesWhenItsBoostEndsNotWhenAnEarlierOneWouldHave) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    auto* panel = s.boostBar->AddComponent<AnimationControll>();
    // The panel waits the whole lead before it hides the bar: asked at 1.8 s, it hides at 3.0 s,
    // together with the boost. The checks at 2.9 s and 3.1 s enclose that moment.
    panel->delay = ZipLine_miniGame::kBarCloseLead;
    panel->OnDelayClick.Bind(s.boostBar->AddComponent<ClosedPanel>(), "Hide");
    // A boost of 3 s: the bar closes 1.2 s before the end and is gone with the boost.
    s.zip->ActiveBoost(Vec3(0.0f));
    s.Seconds(2.9f);
    EXPECT_TRUE(s.boostBar->ActiveSelf());
    s.Seconds(0.2f);
    EXPECT_FALSE(s.boostBar->ActiveSelf()) << "gone as the boost runs out";

    s.zip->ActiveBoost(Vec3(0.0f));
    // The first closing was asked for at 1.8 s and would hide the bar at 3.0 s, which is half a
    // second into the second boost.
    s.Seconds(2.5f);
    s.zip->ActiveBoost(Vec3(0.0f));  // the first one's closing has been asked for
    // One second into the second boost the old hiding time has passed, so a bar still shown proves
    // that the earlier closing was dropped.
    s.Seconds(1.0f);
    EXPECT_TRUE(s.boostBar->ActiveSelf()) << "the second boost's bar stays";
    EXPECT_TRUE(s.zip->Isboost);
    // 3.1 s after the second pick-up the bar leaves for its own boost.
    s.Seconds(2.1f);
    EXPECT_FALSE(s.boostBar->ActiveSelf());
}

TEST(ZipLineMiniGameTest, APickUpShowsItsEffectThereForTwoSecondsFromCopiesMadeAhead) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    // Counted just before the pick-up, so that an effect built on the spot would show as a higher
    // number.
    const std::size_t objects = s.engine.Objects().size();
    s.zip->ActiveBoost(Vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(s.engine.Objects().size(), objects) << "nothing is built for it";
    hl::GameObject* effect = hl::GameObject::Find("BoostPick");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransform().Position(), Vec3(4.0f, 5.0f, 6.0f));
    // The checks at 1.9 s and 2.1 s enclose the two seconds; afterwards the effect is switched
    // off, not destroyed, so the pointer stays good.
    s.Seconds(1.9f);
    EXPECT_TRUE(effect->ActiveSelf());
    s.Seconds(0.2f);
    EXPECT_FALSE(effect->ActiveSelf());
}

// --- failure ---------------------------------------------------------------------------------------------

TEST(ZipLineMiniGameTest, AFailureSpringsTheLineBackShowsTheFailScreenAndDropsTheDelayedBuzz) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    s.Seconds(1.0f);
    // The smash sets the ride's buzz to return 0.3 s later. Capturing starts after it, so the
    // smash's own buzz is not in the trace and only the delayed one could be.
    s.zip->AddScore();
    const int score = GameData::Score();
    TraceCapture trace;
    s.rider->Crashed();
    EXPECT_FALSE(s.rider->canMove);
    EXPECT_FALSE(s.zip->GameCanWork);
    EXPECT_TRUE(s.game->LevelFailScreen->ActiveSelf());
    EXPECT_TRUE(s.game->ScorePanle->ActiveSelf());
    // Long enough for the line to spring back and for the delayed buzz to have come, had it not
    // been cancelled.
    s.Seconds(1.5f);
    EXPECT_FALSE(s.ropes[0]->CanWork) << "the line sprang straight and stopped following";

    const std::vector<json> events = trace.Events();
    bool failSound = false;
    for (const json& e : Of(events, "sound")) failSound |= e["type"] == "Fail" && e["vol"] == 0.75;
    EXPECT_TRUE(failSound);
    std::vector<json> buzz = Of(events, "vibrate");
    ASSERT_EQ(buzz.size(), 1u) << "the smash's delayed ride buzz is cancelled";
    EXPECT_EQ(buzz[0]["ms"], 500);
    bool failEvent = false;
    for (const json& e : Of(events, "analytics")) {
        // Other analytics events may have no status, so contains guards the lookup. The score is
        // sent as text, with the value it had before the crash.
        failEvent |= e.contains("status") && e["status"] == "Fail" && e["names"] == json::array({"Zipline", std::to_string(score)});
    }
    EXPECT_TRUE(failEvent);
}

// --- the probe -------------------------------------------------------------------------------------------

TEST(ZipLineMiniGameTest, TheProbeReportsTheRiderEveryTenFramesWhileTheRunIsSetUp) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    TraceCapture trace;
    s.Load();
    // These frames run before the start and must give no probe.
    s.Frames(30);
    s.game->StartGame();
    s.Frames(60);
    s.zip->ActiveBoost(Vec3(0.0f));
    s.Frames(20);
    s.rider->canMove = true;
    // The running boost has canCrash switched off, so it is switched on by hand before the failure
    // is asked for.
    s.zip->canCrash = true;
    s.zip->OnFail();
    s.Frames(30);

    const std::vector<json> probes = trace.Events("state");
    // Only the 60 frames after the start and the 20 boosted ones count: 6 + 2 = 8 probes. The 30
    // frames before the start and the 30 after the failure add none.
    ASSERT_EQ(probes.size(), 8u);
    for (const json& p : probes) {
        EXPECT_EQ(p["frame"].get<long long>() % 10, 0);
        EXPECT_EQ(p["who"], "rider");
        for (const char* field : {"line", "progress", "timer", "smooth", "speed", "boost", "score", "canMove"}) {
            EXPECT_TRUE(p.contains(field)) << field;
        }
        // The nine are the eight fields named in the loop and who.
        EXPECT_EQ(p.size(), 3u + 9u) << "frame, t, ev and the rider's fields, nothing else";
    }
    EXPECT_EQ(probes.front()["boost"], false);
    EXPECT_EQ(probes.back()["boost"], true);
    EXPECT_FLOAT_EQ(probes.back()["speed"].get<float>(), 3.0f * s.riderSpeed);
    // Probe 5 is the last before the boost, so the progress grows at the plain speed too.
    EXPECT_GT(probes[5]["progress"].get<double>(), probes[0]["progress"].get<double>());
}

TEST(ZipLineMiniGameTest, TheEditorMarksTheFinishWithAGreenSphere) {
    ZiplineScene s;
    s.Load();
    // The list of marks is shared by the whole program. It is emptied first so that the count of
    // one holds, and again at the end for other tests.
    hl::Gizmos::Clear();
    s.zip->OnDrawGizmos();
    ASSERT_EQ(hl::Gizmos::Items().size(), 1u);
    const hl::Gizmos::Item& item = hl::Gizmos::Items()[0];
    EXPECT_EQ(item.shape, hl::Gizmos::Shape::WireSphere);
    EXPECT_EQ(item.a, s.finish->Position());
    EXPECT_FLOAT_EQ(item.b.x, 0.5f);
    EXPECT_EQ(item.color, hl::Color::kGreen);
    hl::Gizmos::Clear();
}

}  // namespace
