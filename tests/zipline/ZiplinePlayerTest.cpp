// The rider: speed along the line, the self-centring lean, the body's pose, the drag sound, crashes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/services/Vibration.h"
#include "shell/flow/GameData.h"
#include "tests/support/TraceCapture.h"
#include "tests/zipline/ZiplineScene.h"

namespace {

using ziptest::kDt;
using ziptest::ZiplineScene;

// Each test builds its scenes as it goes (a later run, not the tutorial) and leaves the touch field
// free behind it.
class ZiplinePlayerTest : public ::testing::Test {
protected:
    // The touch field is static state shared between tests, so a drag left over here would steer
    // the rider of a later one.
    void TearDown() override {
        FixedTouchField::TouchDist = hl::Vec2(0.0f);
        FixedTouchField::Pressed = false;
    }
};

TEST_F(ZiplinePlayerTest, TheSpeedIsTheBaseSpeedPlusTheRecycledLinesWithinTheClamp) {
    struct Case {
        const char* what;
        float moveSpeed;
        int finished;  // RopFinishCount
        bool boost;
        float perSecond;  // fraction of the line
    };
    // In these rows moveSpeed counts hundredths of a line per second, and the scene clamps the
    // result to 1..100. Base 2 with five finished lines gives 2 + 5 = 7, so 0.07; 0 is raised to
    // 1, so 0.01; 150 is cut to 100, a whole line each second.
    const Case cases[] = {
        {"base", 2.0f, 0, false, 0.02f},
        {"boost", 2.0f, 0, true, 0.06f},
        {"five recycled lines", 2.0f, 5, false, 0.07f},
        {"stopped by a zone, the clamp's least", 0.0f, 0, false, 0.01f},
        {"above the clamp", 150.0f, 0, false, 1.0f},
    };
    for (const Case& c : cases) {
        ZiplineScene scene;
        ZiplineScene::Veteran();
        // Has to be set before Play, because the build copies riderSpeed into the rider's
        // moveSpeed.
        scene.riderSpeed = c.moveSpeed;
        scene.Play();
        scene.zip->RopFinishCount = c.finished;
        if (c.boost) scene.zip->ActiveBoost(hl::Vec3(0.0f));
        scene.Frames(1);
        const float before = scene.zip->CurrentRope->distanceCovered;
        // Thirty frames are half a second, hence the doubling below. Even the fastest case covers
        // only about half the line, so both readings come from the same rope.
        scene.Frames(30);
        EXPECT_NEAR((scene.zip->CurrentRope->distanceCovered - before) * 2.0f, c.perSecond, 1e-4f) << c.what;
    }
}

TEST_F(ZiplinePlayerTest, WithoutInputTheLeanWobblesWithinOneDriftStepOfTheCentre) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    float largest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        s.Frames(1);
        largest = std::max(largest, std::abs(s.rider->timer));
        // The smoothed lean may trail a timer that has just changed sign, so it gets one frame's
        // step of slack.
        EXPECT_LE(std::abs(s.rider->smoothTimer), std::abs(s.rider->timer) + kDt);
    }
    // One step is 1/60 * TiltForce, about 0.017 at a force of 1: the drift may step past zero by
    // that much before it turns back.
    EXPECT_LE(largest, kDt * s.rider->TiltForce + 1e-6f);
    EXPECT_LT(std::abs(s.rider->playerZAngle), 1.0f) << "the body stays nearly upright";
}

TEST_F(ZiplinePlayerTest, AFingerHeldStillSlowsTheDriftToATenth) {
    for (const bool held : {false, true}) {
        ZiplineScene scene;
        ZiplineScene::Veteran();
        scene.Play();
        scene.Frames(1);
        // Free, half a second at a drift of 1 per second brings 0.5 to 0; held, a tenth of that
        // drift leaves 0.45.
        scene.rider->timer = 0.5f;
        FixedTouchField::Pressed = held;
        scene.Frames(30);
        const float drift = held ? 0.1f : 1.0f;
        EXPECT_NEAR(scene.rider->timer, 0.5f - 0.5f * drift, 1e-4f) << (held ? "held" : "free");
        FixedTouchField::Pressed = false;
    }
}

TEST_F(ZiplinePlayerTest, ADragAddsAThousandthOfItsPixelsAndSaturatesAtTheEnds) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    s.Frames(1);
    FixedTouchField::Pressed = true;
    // Only the sideways part counts: 100 pixels give 0.1 and the 40 in y add nothing.
    FixedTouchField::TouchDist = hl::Vec2(100.0f, 40.0f);
    s.rider->timer = 0.0f;
    s.Frames(1);
    EXPECT_NEAR(s.rider->dynamicTouchInput, 0.1f, 1e-6f);
    // The drift adds to the drag here, 0.1 + 0.1/60 = 0.1017, although a positive lean is
    // otherwise drawn back to the centre; the lean was 0 when the frame began.
    EXPECT_NEAR(s.rider->timer, 0.1f + kDt * 0.1f, 1e-5f) << "the drift while held is a tenth";

    // One frame of this drag is worth -3, so the lean runs past the end at once and is held at
    // exactly -1, which is why the loop can compare for equality.
    FixedTouchField::TouchDist = hl::Vec2(-3000.0f, 0.0f);
    float previousGap = 2.0f;
    for (int i = 0; i < 120; ++i) {
        s.Frames(1);
        EXPECT_EQ(s.rider->timer, -1.0f);
        EXPECT_GE(s.rider->smoothTimer, -1.0f);
        const float gap = s.rider->smoothTimer + 1.0f;
        EXPECT_LE(gap, previousGap);
        previousGap = gap;
    }
    EXPECT_LT(previousGap, 0.01f);
}

TEST_F(ZiplinePlayerTest, WithRotationOffTheLeanSnapsToTheCentreAndTheBodyGlidesBack) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    s.Frames(1);
    s.rider->timer = 0.8f;
    s.rider->smoothTimer = 0.8f;
    s.rider->CanRotate = false;
    // This drag would add 0.5 a frame if it were read, so a timer of exactly 0 shows that input is
    // ignored while CanRotate is off.
    FixedTouchField::Pressed = true;
    FixedTouchField::TouchDist = hl::Vec2(500.0f, 0.0f);
    s.Frames(1);
    EXPECT_EQ(s.rider->timer, 0.0f);
    // One frame closes 4/60 of the gap: 0.8 * 0.9333 = 0.7467.
    EXPECT_NEAR(s.rider->smoothTimer, 0.8f * (1.0f - 4.0f * kDt), 1e-5f);
    s.Seconds(2.0f);
    EXPECT_LT(s.rider->smoothTimer, 0.01f);
}

TEST_F(ZiplinePlayerTest, TheLeanTiltsTheBodyCounterTiltsTheSpineAndShiftsTheLegs) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    s.Frames(1);
    s.rider->canMove = false;
    for (const float lean : {0.5f, -0.5f}) {
        s.rider->smoothTimer = lean;
        s.rider->RotateBodies();
        const float body = 30.0f * lean;  // the body's curve at -lean, times -30
        // Euler angles read back in 0..360, so a lean of -0.5 (-15 degrees) is expected as 345;
        // adding 360 first keeps the argument of fmod positive.
        EXPECT_NEAR(s.rider->GetTransform().LocalEulerAngles().z, std::fmod(body + 360.0f, 360.0f), 1e-3f);
        EXPECT_NEAR(s.rider->playerSpine.targetObject->LocalEulerAngles().z, std::fmod(-15.0f * lean + 360.0f, 360.0f),
                    1e-3f);
        EXPECT_NEAR(s.rider->dynamicRod.targetObject->LocalPosition().x, lean, 1e-5f);
        s.rider->canMove = true;
        s.rider->CanRotate = false;  // keep the lean where it is for the frame
        s.rider->smoothTimer = lean;
        s.Frames(1);
        EXPECT_NEAR(s.rider->playerZAngle, body, 1e-3f) << "read back in (-180, 180]";
        s.rider->canMove = false;
        s.rider->CanRotate = true;
    }
}

TEST_F(ZiplinePlayerTest, SetupPutsTheRiderOnTheLineWithItsAnimatorOffAndTheRideBuzzOn) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Load();
    EXPECT_FALSE(s.finishCam->ActiveSelf()) << "hidden from wake-up";
    // These values are spoiled on purpose after loading, so that StartGame has to restore each
    // one.
    s.rider->TiltForce = 0.3f;
    s.rider->timer = 0.6f;
    s.rider->CanRotate = false;
    s.rider->GetGameObject().SetActive(false);
    hl::test::TraceCapture trace;
    s.game->StartGame();
    EXPECT_TRUE(s.rider->GetGameObject().ActiveSelf());
    EXPECT_EQ(s.rider->timer, 0.0f);
    EXPECT_TRUE(s.rider->CanRotate);
    EXPECT_FLOAT_EQ(s.rider->TiltForce, 1.0f) << "the tilt force of wake-up comes back";
    EXPECT_EQ(s.rider->playerObj.Get(), &s.rider->GetTransform());
    const auto buzz = trace.Events("vibrate");
    ASSERT_EQ(buzz.size(), 1u);
    EXPECT_EQ(buzz[0]["pattern"], nlohmann::json::array({40, 30, 0, 40, 15, 10}));
    EXPECT_EQ(buzz[0]["repeat"], 1);
}

TEST_F(ZiplinePlayerTest, TheSlideSoundLoopsLouderWhileBoosting) {
    ZiplineScene s;
    ZiplineScene::Veteran();
    s.Play();
    s.Frames(2);
    EXPECT_TRUE(s.loop->IsPlaying());
    EXPECT_FLOAT_EQ(s.loop->Volume(), 0.5f);
    s.zip->ActiveBoost(hl::Vec3(0.0f));
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.loop->Volume(), 1.0f);
}

TEST_F(ZiplinePlayerTest, ACrashFailsTheRunUnlessABoostSmashesTheHurdle) {
    for (const bool boosting : {false, true}) {
        ZiplineScene scene;
        ZiplineScene::Veteran();
        scene.Play();
        scene.Frames(10);
        if (boosting) scene.zip->ActiveBoost(hl::Vec3(0.0f));
        scene.rider->Crashed();
        EXPECT_EQ(scene.rider->canMove, boosting);
        EXPECT_EQ(scene.zip->GameCanWork, boosting);
        EXPECT_EQ(scene.game->LevelFailScreen->ActiveSelf(), !boosting);
        if (boosting) {
            // The reward for a smash is accepted anywhere from 40 to 59, not as one fixed amount.
            EXPECT_GE(GameData::Score(), 40);
            EXPECT_LE(GameData::Score(), 59);
        } else {
            EXPECT_EQ(GameData::Score(), 0);
        }
    }
}

}  // namespace
