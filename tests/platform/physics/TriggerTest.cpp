#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsScene.h"

namespace hl::test {
namespace {

struct Heard {
    std::string who;    // the listener's label
    std::string what;   // enter, stay or exit
    std::string tag;    // of the other collider's object
    std::string other;  // the other collider's object's name
    bool otherHasBody = false;
};

// Writes each trigger callback it hears, reading the other collider as it does, and may act.
class Listener : public Component {
public:
    Listener(std::vector<Heard>* log, std::string label) : log_(log), label_(std::move(label)) {}
    std::function<void(Collider&)> onEnter, onStay, onExit;

    void OnTriggerEnter(Collider& other) override { Note("enter", other, onEnter); }
    void OnTriggerStay(Collider& other) override { Note("stay", other, onStay); }
    void OnTriggerExit(Collider& other) override { Note("exit", other, onExit); }

private:
    void Note(const char* what, Collider& other, std::function<void(Collider&)>& action) {
        const GameObject& g = other.GetGameObject();
        log_->push_back({label_, what, g.tag, g.name, other.AttachedRigidbody() != nullptr});
        if (action) {
            auto run = std::move(action);  // once
            run(other);
        }
    }
    std::vector<Heard>* log_;
    std::string label_;
};

struct TriggerWorld;

// One action taken from inside a trigger callback, and who takes it.
struct Interruption {
    const char* what;
    const char* actor;  // the listener whose first enter (or stay) acts
    bool onStay;
    std::function<void(TriggerWorld&)> act;
};

// A static trigger box at the origin and a kinematic player whose sphere, on a child object,
// crosses it along z a quarter metre a step.
// Outlives the engine: its teardown still sends exits to the listeners.
struct HeardLog {
    std::vector<Heard> log;
};

struct TriggerWorld : HeardLog, PhysicsEngine {
    TriggerWorld() {
        zone = GameObject::Create("Zone");
        zone->tag = "Zone";
        zoneBox = zone->AddComponent<BoxCollider>(Vec3(2.0f));
        zoneBox->SetTrigger(true);
        zoneEars = zone->AddComponent<Listener>(&log, "zone");

        player = GameObject::Create("Player");
        player->tag = "Player";
        player->AddComponent<Rigidbody>()->SetKinematic(true);
        bodyEars = player->AddComponent<Listener>(&log, "body");
        shape = GameObject::Create("PlayerShape", &player->GetTransform());
        shape->tag = "Player";
        shape->AddComponent<SphereCollider>(0.25f);
        shapeEars = shape->AddComponent<Listener>(&log, "shape");
        playerRef = player;
        player->GetTransform().SetPosition(Vec3(0.0f, 0.0f, -3.0f));
    }

    void Run(const Interruption& c) {
        const std::string actor = c.actor;
        Listener* ears = actor == "zone" ? zoneEars : actor == "shape" ? shapeEars : bodyEars;
        auto action = [this, &c](Collider&) { c.act(*this); };
        if (c.onStay) ears->onStay = action;
        else ears->onEnter = action;
        Walk(30);
    }

    // Moves the player on and runs a step, for as long as it exists.
    void Walk(int steps) {
        for (int i = 0; i < steps; ++i) {
            if (GameObject* p = playerRef.Get()) p->GetTransform().Translate(Vec3(0.0f, 0.0f, 0.25f), Space::World);
            Steps(1);
        }
    }

    [[nodiscard]] std::vector<Heard> Of(const std::string& who) const {
        std::vector<Heard> out;
        for (const Heard& h : log) {
            if (h.who == who) out.push_back(h);
        }
        return out;
    }
    [[nodiscard]] std::vector<std::string> Kinds(const std::string& who) const {
        std::vector<std::string> out;
        for (const Heard& h : Of(who)) out.push_back(h.what);
        return out;
    }

    GameObject* zone = nullptr;
    BoxCollider* zoneBox = nullptr;
    Listener* zoneEars = nullptr;
    GameObject* player = nullptr;
    GameObject* shape = nullptr;
    Listener* bodyEars = nullptr;
    Listener* shapeEars = nullptr;
    Ref<GameObject> playerRef;
};

class ColliderTriggerTest : public ::testing::Test, public TriggerWorld {};

// enter, then only stays, then one exit, and nothing after it.
void ExpectOnePass(const std::vector<std::string>& kinds, const std::string& who) {
    ASSERT_GE(kinds.size(), 2u) << who;
    EXPECT_EQ(kinds.front(), "enter") << who;
    EXPECT_EQ(kinds.back(), "exit") << who;
    for (std::size_t i = 1; i + 1 < kinds.size(); ++i) EXPECT_EQ(kinds[i], "stay") << who << " event " << i;
}

TEST_F(ColliderTriggerTest, ACrossingGivesEnterStaysAndExitOnEveryComponentOfBothSides) {
    Walk(26);
    for (const char* who : {"zone", "shape", "body"}) ExpectOnePass(Kinds(who), who);
    EXPECT_GT(Kinds("zone").size(), 5u);
    EXPECT_EQ(Kinds("zone"), Kinds("shape"));
    EXPECT_EQ(Kinds("zone"), Kinds("body")) << "the body's object hears what its colliders touch";
    for (const Heard& h : Of("zone")) {
        EXPECT_EQ(h.tag, "Player");
        EXPECT_EQ(h.other, "PlayerShape");
        EXPECT_TRUE(h.otherHasBody);
    }
    for (const char* who : {"shape", "body"}) {
        for (const Heard& h : Of(who)) {
            EXPECT_EQ(h.tag, "Zone") << who;
            EXPECT_FALSE(h.otherHasBody) << who;
        }
    }
    // Within a step the trigger's own object hears first, then the other side.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].who, "zone");
    EXPECT_EQ(log[1].who, "shape");
    EXPECT_EQ(log[2].who, "body");
}

TEST_F(ColliderTriggerTest, TwoStaticCollidersNeverReportAndARestingBodyKeepsStaying) {
    GameObject* wall = GameObject::Create("Wall");
    wall->tag = "Wall";
    wall->AddComponent<BoxCollider>(Vec3(0.5f));  // static, inside the static zone
    Steps(5);
    EXPECT_TRUE(Of("zone").empty());

    // A dynamic ball dropped into the zone onto a floor inside it: it enters, comes to rest, falls
    // asleep and is still in the zone.
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform().SetPosition(Vec3(3.0f, -0.9f, 0.0f));
    floor->AddComponent<BoxCollider>(Vec3(2.0f, 0.2f, 2.0f));
    zone->GetTransform().SetPosition(Vec3(3.0f, 0.0f, 0.0f));
    Rigidbody* ball = Body<SphereCollider>("Ball", Vec3(3.0f, 3.0f, 0.0f), 1.0f, 0.2f);
    ball->GetGameObject().tag = "Ball";
    Steps(400);
    EXPECT_TRUE(ball->IsSleeping());
    const auto kinds = Kinds("zone");
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), "enter");
    EXPECT_EQ(kinds.back(), "stay");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "enter"), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "exit"), 0);
}

TEST(ColliderTriggerCasesTest, DisablingDeactivatingOrDestroyingInsideACallbackSendsOneExitAndNothingAfter) {
    const Interruption cases[] = {
        {"the zone disables its own collider", "zone", false, [](TriggerWorld& s) { s.zoneBox->SetEnabled(false); }},
        {"the zone disables the player's collider", "zone", false,
         [](TriggerWorld& s) { s.shape->GetComponent<SphereCollider>()->SetEnabled(false); }},
        {"the zone deactivates its own object", "zone", false, [](TriggerWorld& s) { s.zone->SetActive(false); }},
        {"the zone deactivates the player", "zone", false, [](TriggerWorld& s) { s.player->SetActive(false); }},
        {"the zone destroys the player at once", "zone", false, [](TriggerWorld& s) { DestroyImmediate(s.player); }},
        {"the zone destroys the player at the end of the frame", "zone", false, [](TriggerWorld& s) { Destroy(s.player); }},
        {"the player destroys the zone's collider at once", "shape", false,
         [](TriggerWorld& s) { Engine::Current().DestroyImmediate(static_cast<Component*>(s.zoneBox)); }},
        {"the player's body destroys the zone at once while staying", "body", true,
         [](TriggerWorld& s) { DestroyImmediate(s.zone); }},
        {"the player's shape destroys its own object while staying", "shape", true,
         [](TriggerWorld& s) { DestroyImmediate(s.shape); }},
    };
    for (const Interruption& c : cases) {
        SCOPED_TRACE(c.what);
        TriggerWorld scene;
        scene.Run(c);
        for (const char* who : {"zone", "shape", "body"}) {
            const auto kinds = scene.Kinds(who);
            ASSERT_FALSE(kinds.empty()) << who;
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "exit"), 1) << who;
            EXPECT_LE(std::count(kinds.begin(), kinds.end(), "enter"), 1) << who;
            EXPECT_EQ(kinds.back(), "exit") << who << ": nothing may follow the exit";
        }
    }
}

TEST_F(ColliderTriggerTest, ACollidersTriggerFlagAndEnablingCanChangeWhileOverlapping) {
    Walk(12);  // the sphere is well inside
    ASSERT_EQ(Kinds("zone").front(), "enter");
    zoneBox->SetEnabled(false);
    EXPECT_EQ(Kinds("zone").back(), "exit") << "the exit comes at once, from the disabling call";
    const std::size_t heard = Of("zone").size();
    Steps(3);
    EXPECT_EQ(Of("zone").size(), heard);
    zoneBox->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Kinds("zone").back(), "enter") << "enabled again while overlapping: a fresh enter";
    Steps(1);
    EXPECT_EQ(Kinds("zone").back(), "stay");
    zoneBox->SetTrigger(false);  // a solid box now: the kinematic sphere passes through it silently
    Steps(1);
    EXPECT_EQ(Kinds("zone").back(), "exit");
    const std::size_t after = Of("zone").size();
    Steps(3);
    EXPECT_EQ(Of("zone").size(), after);
}

}  // namespace
}  // namespace hl::test
