// The rider's trigger contacts: crash, boost, glass, and the tutorial zones' stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/flow/GameData.h"
#include "tests/support/TraceCapture.h"
#include "tests/zipline/ZiplineScene.h"
#include "zipline/Tutorial_Adapter.h"

namespace {

using nlohmann::json;
using ziptest::ZiplineScene;

hl::GameObject* Tagged(const std::string& name, const std::string& tag) {
    hl::GameObject* object = hl::GameObject::Create(name);
    object->tag = tag;
    return object;
}

TEST(ZipLineTriggerTest, EachTagHasItsOwnEffectAndOthersNone) {
    struct Case {
        const char* tag;
        bool fails;
        bool boosts;
        bool scores;
        bool destroyed;
    };
    const Case cases[] = {
        {"Hurdle", true, false, false, false},
        {"Boost", false, true, false, true},
        {"Normal", false, false, true, false},
        {"Untagged", false, false, false, false},
        {"Player", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each tag gets a scene of its own, since a failure or a boost left from one case would
        // change the next.
        ZiplineScene s;
        ZiplineScene::Veteran();
        s.Play();
        s.Frames(5);
        hl::GameObject* other = Tagged("Thing", c.tag);
        other->GetTransform().SetPosition(hl::Vec3(0.5f, 1.0f, 2.0f));
        // A Ref reads as null once its object is destroyed, which is how the destroyed column is
        // checked without touching a dead object.
        const hl::Ref<hl::GameObject> handle(other);
        hl::test::TraceCapture trace;
        // The contact is passed in directly, so the result does not hang on where the colliders
        // happen to be.
        s.trigger->ContactBegins(*other);
        // A frame lets a destruction asked for during the contact take effect before the handle is
        // read.
        s.Frames(1);
        EXPECT_EQ(s.game->LevelFailScreen->ActiveSelf(), c.fails);
        EXPECT_EQ(s.zip->Isboost, c.boosts);
        EXPECT_EQ(GameData::Score() > 0, c.scores);
        EXPECT_EQ(!handle, c.destroyed);
        const std::vector<json> traced = trace.Events("trigger");
        // Tags without an effect must leave no trace either, so the number of events follows from
        // the three effects.
        const bool acted = c.fails || c.boosts || c.scores;
        ASSERT_EQ(traced.size(), acted ? 1u : 0u);
        if (acted) {
            EXPECT_EQ(traced[0]["obj"], "Thing");
            EXPECT_EQ(traced[0]["tag"], c.tag);
        }
        if (c.boosts) {
            hl::GameObject* effect = hl::GameObject::Find("BoostPick");
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->GetTransform().Position(), hl::Vec3(0.5f, 1.0f, 2.0f)) << "the effect shows where it was";
        }
    }
}

TEST(ZipLineTriggerTest, AHurdleTouchedWhileBoostingScoresAndTheRideGoesOn) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    s.zip->ActiveBoost(hl::Vec3(0.0f));
    s.trigger->ContactBegins(*Tagged("Log", "Hurdle"));
    // One smash's worth, 40 to 59 points: during a boost the hurdle counts like glass and does not
    // end the run.
    EXPECT_GE(GameData::Score(), 40);
    EXPECT_LE(GameData::Score(), 59);
    EXPECT_TRUE(s.rider->canMove);
    EXPECT_TRUE(s.zip->GameCanWork);
}

// The first run, the rider held at a fixed lean on the tutorial line while a zone asks for a side.
class ZipLineTriggerZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Veteran is not called, so this is a first run; the zones act only in the tutorial.
        s.Play();
        s.Frames(1);
        zone = Tagged("Zone", "Tutorial");
        zone->AddComponent<Tutorial_Adapter>()->indication = Indication_enum::Right;
    }
    // One frame with one physics step inside the zone; the lean is held where it is.
    void Step(float lean) {
        // The lean has to be in place before the contact, which judges it. It is written again
        // after the frame, since the ride may have moved it, so that every step and the checks
        // between them see the same lean.
        s.rider->timer = lean;
        s.rider->smoothTimer = lean;
        s.rider->CanRotate = true;
        s.trigger->ContactStays(*zone);
        s.Frames(1);
        s.rider->timer = lean;
        s.rider->smoothTimer = lean;
    }
    ZiplineScene s;
    hl::GameObject* zone = nullptr;
};

TEST_F(ZipLineTriggerZoneTest, WithoutALeanTheRiderSlowsToAStopOverASecondAndTheHintShows) {
    const float speed = s.rider->moveSpeed;
    Step(0.0f);
    EXPECT_TRUE(s.trigger->isSlow);
    // The speed before the stop is kept in the trigger, which is what the release gives back.
    EXPECT_FLOAT_EQ(s.trigger->speed, speed);
    // With the first step this makes 30 frames, half of the one-second ramp at 60 frames a second.
    for (int i = 0; i < 29; ++i) Step(0.0f);
    EXPECT_NEAR(s.rider->moveSpeed, 0.5f * speed, 0.05f * speed) << "half way down after half a second";
    EXPECT_TRUE(s.rightHint->ActiveSelf());
    EXPECT_FALSE(s.leftHint->ActiveSelf());
    // 70 steps in all, well past the end of the ramp, so the speed must be exactly 0 and not
    // merely close to it.
    for (int i = 0; i < 40; ++i) Step(0.0f);
    EXPECT_EQ(s.rider->moveSpeed, 0.0f);
    const float covered = s.zip->CurrentRope->distanceCovered;
    // A stopped rider still creeps: over these 60 frames, one second, the line is covered by 0.01.
    s.Frames(60);
    EXPECT_NEAR(s.zip->CurrentRope->distanceCovered - covered, 0.01f, 1e-4f) << "the clamp's least speed";
}

TEST_F(ZipLineTriggerZoneTest, OnlyALeanBeyondPointFourTowardTheSideLetsGo) {
    const float speed = s.rider->moveSpeed;
    for (int i = 0; i < 70; ++i) Step(0.0f);
    ASSERT_EQ(s.rider->moveSpeed, 0.0f);
    // 0.4 lies exactly on the limit and must not let go, and -0.9 is a strong lean but toward the
    // wrong side.
    for (const float lean : {0.4f, -0.9f}) {
        Step(lean);
        EXPECT_EQ(s.rider->moveSpeed, 0.0f) << "lean " << lean;
        EXPECT_TRUE(s.trigger->isSlow);
    }
    Step(0.45f);
    // There is no ramp upward: one step after a full stop the rider has its old speed.
    EXPECT_FLOAT_EQ(s.rider->moveSpeed, speed) << "the full speed comes back at once";
    EXPECT_FALSE(s.rightHint->ActiveSelf());
    // Held there the stops and releases alternate step by step; the rider keeps nearly all its speed.
    for (int i = 0; i < 60; ++i) Step(0.45f);
    EXPECT_GT(s.rider->moveSpeed, 0.95f * speed);
}

TEST_F(ZipLineTriggerZoneTest, LeavingTheZoneDuringAStopRestoresTheSpeedAndHidesTheHints) {
    const float speed = s.rider->moveSpeed;
    // 40 steps are two thirds of a second, so the zone is left in the middle of the ramp with the
    // rider already slowed.
    for (int i = 0; i < 40; ++i) Step(0.0f);
    ASSERT_TRUE(s.rightHint->ActiveSelf());
    s.trigger->ContactEnds(*zone);
    EXPECT_FLOAT_EQ(s.rider->moveSpeed, speed);
    EXPECT_FALSE(s.trigger->isSlow);
    EXPECT_FALSE(s.rightHint->ActiveSelf());
    // Half a second more would bring a ramp that was still running to its end, so an unchanged
    // speed shows it was ended and not just overwritten once.
    s.Frames(30);
    EXPECT_FLOAT_EQ(s.rider->moveSpeed, speed) << "the ramp is stopped";
}

TEST_F(ZipLineTriggerZoneTest, AZoneLeftWithoutEverStoppingTheRiderLeavesItsSpeedAlone) {
    const float speed = s.rider->moveSpeed;
    // No stop came before, so the trigger has kept no speed of this rider. Giving one back here
    // regardless would change the ride.
    s.trigger->ContactEnds(*zone);
    EXPECT_FLOAT_EQ(s.rider->moveSpeed, speed);
}

TEST_F(ZipLineTriggerZoneTest, ALeftZoneAsksForTheLeftAndTheContactIsTracedOnce) {
    zone->GetComponent<Tutorial_Adapter>()->indication = Indication_enum::Left;
    hl::test::TraceCapture trace;
    // A lean of 0.5 is beyond the limit but to the right, so a zone that asks for the left goes on
    // stopping the rider.
    for (int i = 0; i < 10; ++i) Step(0.5f);
    EXPECT_TRUE(s.leftHint->ActiveSelf());
    EXPECT_FALSE(s.rightHint->ActiveSelf());
    // The same lean mirrored lets go: for the left the limit is taken below -0.4.
    Step(-0.5f);
    EXPECT_FALSE(s.leftHint->ActiveSelf());
    const std::vector<json> traced = trace.Events("trigger");
    // Eleven steps of contact give one event, since contact is reported again on each physics step
    // and would flood the trace.
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["tag"], "Tutorial");
}

TEST(ZipLineTriggerTest, OutsideTheTutorialZonesDoNothing) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    hl::GameObject* zone = Tagged("Zone", "Tutorial");
    zone->AddComponent<Tutorial_Adapter>();
    const float speed = s.rider->moveSpeed;
    // 90 frames are a second and a half, longer than a whole stop would take, so even a slow start
    // of one would show in the speed.
    for (int i = 0; i < 90; ++i) {
        s.trigger->ContactStays(*zone);
        s.Frames(1);
    }
    // Leaving is tried too, since it is the step that writes a speed back after a stop.
    s.trigger->ContactEnds(*zone);
    EXPECT_FALSE(s.trigger->isSlow);
    EXPECT_FLOAT_EQ(s.rider->moveSpeed, speed);
    EXPECT_FALSE(s.leftHint->ActiveSelf());
}

}  // namespace
