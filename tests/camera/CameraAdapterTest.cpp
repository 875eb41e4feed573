// Camera zones: fired on enable or by the player walking into their volume, they retarget the
// gameplay camera; trigger zones that ask for it give the camera back when the player walks out.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "camera/CameraAdapter.h"
#include "camera/CameraControll.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Curve.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Gizmos.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace {

using hl::GameObject;
using hl::Quat;
using hl::Quaternion;
using hl::Transform;
using hl::Vec3;

// With the default transition speed of 1, a blend takes 50 of these frames, so the 1.2 s waits
// below cover a whole blend with ten frames to spare.
constexpr float kDt = 0.02f;  // one physics step a frame

const Vec3 kDefaultPos{0.0f, 5.0f, -10.0f};
const Vec3 kZonePos{0.0f, 1.0f, 10.0f};
const Vec3 kLookatPos{6.0f, 8.0f, 10.0f};
const Vec3 kEarlierPos{-3.0f, 4.0f, 0.0f};
// Ten units from the zone's centre. The volume's corners reach less than 6 units from that centre,
// so the player's box is clear of it whichever way the zone is turned.
const Vec3 kOutside{0.0f, 1.0f, 0.0f};

// Position is compared by distance rather than axis by axis. Both checks are non-fatal, so a wrong
// position still lets the rotation be reported.
void ExpectPose(const Transform& t, const Vec3& pos, const Quat& rot) {
    EXPECT_LT(glm::length(t.Position() - pos), 1e-3f)
        << "at (" << t.Position().x << ", " << t.Position().y << ", " << t.Position().z << ") want (" << pos.x << ", "
        << pos.y << ", " << pos.z << ")";
    EXPECT_TRUE(hl::test::RotationNear(t.Rotation(), rot, 0.05f));
}

// The gameplay camera rig at its default pose, a zone with a 4 x 4 x 10 trigger volume whose own
// pose is a camera pose, the zone's follow target, an earlier target, and a player that the test
// places inside or outside the volume.
class CameraAdapterTest : public ::testing::Test {
protected:
    // Physics is installed before any collider or rigidbody is created in the engine.
    void SetUp() override {
        hl::Physics::Install(engine);
        {
            hl::Engine::BuildScope scope(engine);
            rig = GameObject::Create("CameraRig");
            rig->GetTransform().SetPosition(kDefaultPos);
            GameObject::Create("Camera", &rig->GetTransform());
            camera = rig->AddComponent<CameraControll>();
            // On a straight line from (0, 0) to (1, 1) the eased value equals t, so easing has no
            // part in these results. The tests look at poses before a blend or after it, not
            // halfway.
            camera->anim = hl::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

            lookat = &GameObject::Create("ZoneView")->GetTransform();
            lookat->SetPositionAndRotation(kLookatPos, Quaternion::Euler(30.0f, -90.0f, 0.0f));
            earlier = &GameObject::Create("EarlierView")->GetTransform();
            earlier->SetPositionAndRotation(kEarlierPos, Quaternion::Euler(0.0f, 20.0f, 0.0f));

            player = GameObject::Create("Walker");
            // Zones react to this tag alone; one test changes it to show that another tag is
            // ignored.
            player->tag = "Player";
            player->GetTransform().SetPosition(kOutside);
            player->AddComponent<hl::BoxCollider>(Vec3(0.5f, 1.8f, 0.5f));
            // Kinematic, because the tests place the player by writing its transform and nothing
            // else may move it.
            player->AddComponent<hl::Rigidbody>()->SetKinematic(true);
        }
        Frames(1);  // the camera's first frame takes its default pose
    }

    // A zone at kZonePos facing -x, as a trigger follow zone onto ZoneView unless changed.
    CameraAdapter* MakeZone(const std::string& name, const std::function<void(CameraAdapter&)>& tune = {},
                            bool active = true) {
        GameObject* object = GameObject::Create(name);
        // The object stays inactive while it is put together. A zone that fires on enable would
        // otherwise fire with its default fields, before Lookat and the caller's changes are set.
        object->SetActive(false);
        object->GetTransform().SetPositionAndRotation(kZonePos, Quaternion::Euler(10.0f, -90.0f, 0.0f));
        auto* box = object->AddComponent<hl::BoxCollider>(Vec3(4.0f, 4.0f, 10.0f));
        box->SetTrigger(true);
        auto* zone = object->AddComponent<CameraAdapter>();
        zone->setOnCollision = true;
        zone->WalingCamEnable = true;
        zone->Lookat = lookat;
        // Runs after the shared defaults, so a test's changes win, and before activation, so the
        // zone is enabled with its final settings. An empty function is skipped.
        if (tune) tune(*zone);
        object->SetActive(active);
        return zone;
    }
    // Gives the camera a live follow and a known pose away from both the default and the zone's
    // view. Tests need it where a trigger entry must blend: without an earlier target, an entry
    // sets the target but does not move the rig.
    void FollowEarlierTarget() {
        camera->camTarget = earlier;
        camera->canFollow = true;
        camera->UpdateWalkingCam(Vec3(0.0f), Quaternion::Identity(), false);
        Seconds(1.2f);
        ExpectPose(Rig(), kEarlierPos, earlier->Rotation());
    }
    // The player is put at the zone's centre in one jump; the overlap is noticed by the frames
    // that follow, so the ticks are part of entering.
    void Enter() {
        player->GetTransform().SetPosition(kZonePos);
        Frames(2);
    }
    void Leave() {
        player->GetTransform().SetPosition(kOutside);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    // The added 0.5 rounds to the nearest frame. 1.2 / 0.02 can come out just under 60 in floating
    // point, and a bare cast would then drop a frame.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    [[nodiscard]] Transform& Rig() const { return rig->GetTransform(); }
    // Must match the angles MakeZone gives its object; change the two together.
    [[nodiscard]] Quat ZoneRotation() const { return Quaternion::Euler(10.0f, -90.0f, 0.0f); }

    // The pointers below refer to objects living in this engine. GoogleTest builds a new fixture
    // for each test, so no rig, zone or player carries over between tests.
    hl::test::TestEngine engine;
    GameObject* rig = nullptr;
    CameraControll* camera = nullptr;
    Transform* lookat = nullptr;
    Transform* earlier = nullptr;
    GameObject* player = nullptr;
};

TEST_F(CameraAdapterTest, ThePlayersEntryRetargetsTheCameraOntoTheZonesViewAndItsExitGivesItBack) {
    hl::test::TraceCapture trace;
    // With ResetOnExit the rig goes back to the default pose taken on its first frame, not to the
    // earlier target it was following before the entry.
    MakeZone("RopeStartZone", [](CameraAdapter& z) { z.ResetOnExit = true; });
    FollowEarlierTarget();

    Enter();
    EXPECT_EQ(camera->camTarget.Get(), lookat);
    EXPECT_TRUE(camera->canFollow);
    Seconds(1.2f);
    ExpectPose(Rig(), kLookatPos, lookat->Rotation());
    // It keeps following the view while the player stays inside.
    lookat->SetPosition(kLookatPos + Vec3(0.0f, 0.0f, 2.0f));
    // One frame is enough here: the blend is over and the rig is set to the target's pose on each
    // step.
    Frames(1);
    ExpectPose(Rig(), kLookatPos + Vec3(0.0f, 0.0f, 2.0f), lookat->Rotation());

    Leave();
    EXPECT_FALSE(camera->canFollow);
    Seconds(1.2f);
    ExpectPose(Rig(), kDefaultPos, Quaternion::Identity());
    // Moving the view now leaves the camera alone.
    lookat->SetPosition(kLookatPos);
    Frames(2);
    ExpectPose(Rig(), kDefaultPos, Quaternion::Identity());

    // Read before the second entry below, so exactly one entry and one exit are expected, in that
    // order.
    const auto events = trace.Events("trigger");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["obj"], "RopeStartZone");
    EXPECT_EQ(events[0]["tag"], "Player");
    EXPECT_EQ(events[1]["phase"], "exit");

    // Walking in again takes the camera onto the view again: its target was kept.
    Enter();
    Seconds(1.2f);
    ExpectPose(Rig(), kLookatPos, lookat->Rotation());
}

// An overlap can end because a collider goes away, not because the player walked out. Treating
// that as an exit would swing the camera home in the middle of a fall or a teardown, so
// ResetOnExit must not act on it.
TEST_F(CameraAdapterTest, ColliderSwitchedOffInsideTheZoneIsNoExitAndKeepsTheView) {
    struct Case {
        const char* what;
        bool zoneItself;  // the zone's own volume goes off, not the player's collider
    };
    const Case cases[] = {{"the player's collider (a fall's ragdoll hand-over)", false},
                          {"the zone (the scene's teardown)", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so an exit recorded while the previous case was being
        // cleared up does not count here.
        hl::test::TraceCapture trace;
        CameraAdapter* zone = MakeZone("RopeStartZone", [](CameraAdapter& z) { z.ResetOnExit = true; });
        FollowEarlierTarget();
        Enter();
        Seconds(1.2f);
        auto* collider = player->GetComponent<hl::BoxCollider>();
        if (c.zoneItself) {
            zone->GetGameObject().SetActive(false);
        } else {
            collider->SetEnabled(false);
        }
        Frames(2);
        EXPECT_TRUE(camera->canFollow);
        EXPECT_EQ(camera->camTarget.Get(), lookat);
        ExpectPose(Rig(), kLookatPos, lookat->Rotation());
        // value() gives an empty string for an event that has no phase, so only an event marked as
        // an exit fails.
        for (const auto& e : trace.Events("trigger")) EXPECT_NE(e.value("phase", ""), "exit") << e.dump();
        // Restores the shared player for the next case: collider on and standing outside. The old
        // zone is destroyed as well, so the next entry meets a single volume.
        collider->SetEnabled(true);
        Leave();
        hl::DestroyImmediate(&zone->GetGameObject());
    }
}

TEST_F(CameraAdapterTest, ATriggerZoneActsOnlyForThePlayerAndOnlyAsAFollowZone) {
    struct Case {
        const char* what;
        std::function<void(CameraAdapter&)> tune;
        const char* tag;
    };
    // The 100 s delay in the last case far outlasts the test, so the zone's own firing cannot move
    // the camera and a change could come only from the player's entry.
    const Case cases[] = {
        {"an untagged object", {}, "Untagged"},
        {"a fixed-pose zone", [](CameraAdapter& z) { z.WalingCamEnable = false; }, "Player"},
        {"a zone fired on enable", [](CameraAdapter& z) { z.setOnCollision = false; z.Delay = 100.0f; }, "Player"},
    };
    // Done once for all cases, since each of them must leave this follow untouched.
    FollowEarlierTarget();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraAdapter* zone = MakeZone("Zone", c.tune);
        player->tag = c.tag;
        Enter();
        Seconds(1.2f);
        EXPECT_EQ(camera->camTarget.Get(), earlier);
        ExpectPose(Rig(), kEarlierPos, earlier->Rotation());
        Leave();
        hl::DestroyImmediate(&zone->GetGameObject());
    }
}

TEST_F(CameraAdapterTest, EntryWithoutAnEarlierTargetOrWithASnapLeavesTheCameraWhereTheZoneSays) {
    // No follow target yet: the target is set, the camera stays.
    MakeZone("Zone");
    Enter();
    EXPECT_EQ(camera->camTarget.Get(), lookat);
    EXPECT_TRUE(camera->canFollow);
    // Long enough for a blend to finish had one been started, so an unmoved rig shows that none
    // was.
    Seconds(1.2f);
    ExpectPose(Rig(), kDefaultPos, Quaternion::Identity());
    Leave();
    // Without ResetOnExit the exit changes nothing.
    EXPECT_TRUE(camera->canFollow);
    EXPECT_EQ(camera->camTarget.Get(), lookat);
}

TEST_F(CameraAdapterTest, ASnappingTriggerZoneShowsItsOwnPoseAndAnExitAfterALaterZoneKeepsTheCamera) {
    CameraAdapter* snap = MakeZone("SnapZone", [](CameraAdapter& z) {
        z.ImplementWithoutLerp = true;
        z.ResetOnExit = true;
    });
    Enter();
    // Only two frames have passed since the entry. A blend would need 50, so being there already
    // proves the snap.
    ExpectPose(Rig(), kZonePos, ZoneRotation());
    EXPECT_EQ(camera->positionOffset, Rig().Position());
    // canFollow and the target must not pull a snapped rig on to ZoneView in the following frames.
    Seconds(0.5f);
    ExpectPose(Rig(), kZonePos, ZoneRotation());

    // A zone fired on enable takes the camera before the player leaves: the exit leaves it there.
    GameObject* other = GameObject::Create("ViewZone");
    other->SetActive(false);
    other->GetTransform().SetPosition(kEarlierPos);
    auto* fixed = other->AddComponent<CameraAdapter>();
    fixed->WalingCamEnable = true;
    fixed->Lookat = earlier;
    other->SetActive(true);
    Frames(1);
    // The snap zone has ResetOnExit, but by now the camera follows the later zone's target.
    // Resetting here would take the view away from a zone that is still in charge.
    Leave();
    Seconds(1.2f);
    EXPECT_TRUE(camera->canFollow);
    ExpectPose(Rig(), kEarlierPos, earlier->Rotation());
    (void)snap;
}

TEST_F(CameraAdapterTest, ZonesFiredOnEnableApplyTheirKindAfterTheirDelay) {
    struct Case {
        const char* what;
        std::function<void(CameraAdapter&)> tune;
        Vec3 pos;             // rig position a second and a half after firing
        bool usesZoneRotation;
        bool follows;
    };
    const Case cases[] = {
        {"snap only",
         [](CameraAdapter& z) {
             z.SlackLineCamEnable = true;
             z.WalingCamEnable = false;
         },
         kZonePos, true, false},
        {"fixed pose", [](CameraAdapter& z) { z.WalingCamEnable = false; }, kZonePos, true, false},
        {"follow", [](CameraAdapter&) {}, kLookatPos, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before leaves the rig at its own final pose, so each one starts again from the
        // default.
        Rig().SetPositionAndRotation(kDefaultPos, Quaternion::Identity());
        // Starts at the opposite of the expected result, so the last check shows that the zone
        // wrote it: a follow zone must turn false into true, a fixed pose true into false.
        camera->canFollow = !c.follows;
        CameraAdapter* zone = MakeZone("Zone", [&](CameraAdapter& z) {
            z.setOnCollision = false;
            z.Delay = 0.5f;
            c.tune(z);
        });
        // 0.4 s is short of the 0.5 s delay, so nothing may have moved. The next 1.6 s bring the
        // total to 2.0 s, 1.5 s after firing.
        Seconds(0.4f);
        ExpectPose(Rig(), kDefaultPos, Quaternion::Identity());
        Seconds(1.6f);
        // The follow case reaches its view although no earlier target was set; a zone fired on
        // enable does not hold the rig still as a trigger entry does.
        ExpectPose(Rig(), c.pos, c.usesZoneRotation ? ZoneRotation() : lookat->Rotation());
        EXPECT_EQ(camera->canFollow, c.follows);
        hl::DestroyImmediate(&zone->GetGameObject());
        Frames(1);
    }
}

TEST_F(CameraAdapterTest, AFollowZoneWithCanInitEndsTheSlacklineFollow) {
    GameObject* rope = GameObject::Create("RopeMid");
    // The slackline follow writes the rig every frame and would override the zone's blend, so
    // CanInit has to end it for the final pose to be reached.
    camera->SetupSlacklineCam(&player->GetTransform(), &rope->GetTransform(), {});
    ASSERT_TRUE(camera->follow.canWork);
    MakeZone("WinView", [](CameraAdapter& z) {
        z.setOnCollision = false;
        z.CanInit = true;
    });
    Frames(1);
    EXPECT_FALSE(camera->follow.canWork);
    Seconds(1.2f);
    ExpectPose(Rig(), kLookatPos, lookat->Rotation());
}

TEST_F(CameraAdapterTest, DisablingAResettingZoneSendsTheCameraHomeEvenAfterADefaultMarkedZone) {
    const Vec3 home{1.0f, 2.0f, 3.0f};
    CameraAdapter* menu = MakeZone("MenuView", [](CameraAdapter& z) {
        z.setOnCollision = false;
        z.WalingCamEnable = false;
        z.SetAsDefaultPos = true;
        z.ImplementWithoutLerp = true;
    });
    menu->GetTransform().SetPosition(home);  // fired on the next frame, from where it stands then
    CameraAdapter* follow = MakeZone("FollowView", [](CameraAdapter& z) {
        z.setOnCollision = false;
        // The delay makes this zone fire after MenuView, which must first snap the rig and record
        // its pose as the default.
        z.Delay = 0.1f;
        z.ResetOnDisable = true;
    });
    Seconds(1.5f);
    ExpectPose(Rig(), kLookatPos, lookat->Rotation());
    follow->GetGameObject().SetActive(false);
    Seconds(1.2f);
    // Home is now MenuView's pose, not kDefaultPos. Only its position was changed after MakeZone,
    // so the rotation is still the zone's.
    ExpectPose(Rig(), home, ZoneRotation());

    // With the camera gone, disabling does nothing and nothing fails.
    follow->GetGameObject().SetActive(true);
    // No frame runs between enabling and disabling, so the delayed firing has not happened yet and
    // only the disabling meets the destroyed camera.
    hl::DestroyImmediate(rig);
    follow->GetGameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(CameraControll::Instance.Get(), nullptr);
}

TEST_F(CameraAdapterTest, OnlyATriggerZoneDrawsItsVolumeAsATranslucentGreenBox) {
    CameraAdapter* trigger = MakeZone("TriggerZone");
    // An off-centre volume shows whether rotation is applied: turned by the zone's 10 degree
    // pitch, the offset's height would be about 0.985 instead of 1 and the exact comparison below
    // would fail.
    trigger->GetComponent<hl::BoxCollider>()->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    // The list of items is shared by all zones, so it is emptied before each drawing that is
    // counted.
    hl::Gizmos::Clear();
    trigger->OnDrawGizmos();
    ASSERT_EQ(hl::Gizmos::Items().size(), 1u);
    const hl::Gizmos::Item& box = hl::Gizmos::Items()[0];
    EXPECT_EQ(box.shape, hl::Gizmos::Shape::SolidCube);
    EXPECT_EQ(box.a, kZonePos + Vec3(0.0f, 1.0f, 0.0f));  // the zone's rotation is not applied
    EXPECT_EQ(box.b, Vec3(4.0f, 4.0f, 10.0f));
    EXPECT_EQ(box.color, (hl::Color{0.0f, 1.0f, 0.0f, 0.5f}));

    CameraAdapter* onEnable = MakeZone("EnableZone", [](CameraAdapter& z) { z.setOnCollision = false; });
    hl::Gizmos::Clear();
    onEnable->OnDrawGizmos();
    EXPECT_TRUE(hl::Gizmos::Items().empty());
}

}  // namespace
