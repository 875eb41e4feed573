/*
 * Pins down the order of lifecycle callbacks by comparing a shared log with the exact list
 * expected. Recorder components append "label.Callback" to the log, and a test drives the engine
 * one frame at a time with Frame(). Destruction and scene loads are asked for during a frame and
 * take effect at its end, so the tests check the state both before and after the next Frame(). The
 * scene tests reuse the fixture and add two registered scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

using test::Recorder;
using Log = std::vector<std::string>;
constexpr float kDt = 1.0f / 60.0f;

class EngineLifecycleTest : public ::testing::Test {
protected:
    Log log;  // outlives the engine, whose shutdown still reports OnDisable and OnDestroy
    test::TestEngine engine;

    Recorder* Make(const std::string& label, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(label, parent);
        return g->AddComponent<Recorder>(&log, label);
    }
    void Frame() { engine.Tick(kDt); }
};

TEST_F(EngineLifecycleTest, WakesOnceEnablesAndRunsTheFirstFrameBeforeTheFirstUpdate) {
    Recorder* a = Make("a");
    Frame();
    Frame();
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));

    // Both switches, the component's and its object's, report at once without a frame, and neither
    // wakes the component again.
    log.clear();
    a->SetEnabled(false);
    a->SetEnabled(true);
    a->GetGameObject().SetActive(false);
    a->GetGameObject().SetActive(true);
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(EngineLifecycleTest, ABuildScopeHoldsAwakeUntilTheWiringIsDone) {
    {
        Engine::BuildScope scope(engine);
        Make("a");
        Make("b");
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(EngineLifecycleTest, InactiveParentsKeepChildrenAsleepUntilActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    Recorder* child = Make("child", &parent->GetTransform());
    Frame();
    EXPECT_TRUE(log.empty());
    // The child's own flag stays true; only the parent's holds it back, so activating the parent
    // is enough to wake it.
    EXPECT_FALSE(child->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(child->GetGameObject().ActiveSelf());

    parent->SetActive(true);
    Frame();
    EXPECT_EQ(log, (Log{"child.Awake", "child.OnEnable", "child.Start", "child.Update", "child.LateUpdate"}));
}

TEST_F(EngineLifecycleTest, ADisabledComponentStillWakesButNeverStartsUntilEnabled) {
    GameObject* g = GameObject::Create("g");
    {
        // Without the scope the component would wake enabled inside AddComponent, and OnEnable
        // would be logged before SetEnabled(false) ran.
        Engine::BuildScope scope(engine);
        g->AddComponent<Recorder>(&log, "r")->SetEnabled(false);
    }
    Frame();
    EXPECT_EQ(log, (Log{"r.Awake"}));
    g->GetComponent<Recorder>()->SetEnabled(true);
    Frame();
    EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(EngineLifecycleTest, DeactivationWalksParentsBeforeChildren) {
    Recorder* parent = Make("parent");
    Make("child", &parent->GetTransform());
    Frame();
    log.clear();
    parent->GetGameObject().SetActive(false);
    EXPECT_EQ(log, (Log{"parent.OnDisable", "child.OnDisable"}));
}

TEST_F(EngineLifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndDisablesFirst) {
    Recorder* a = Make("a");
    Recorder* child = Make("child", &a->GetTransform());
    Frame();
    Ref<Recorder> handle(a);
    Ref<Recorder> childHandle(child);
    log.clear();
    Destroy(&a->GetGameObject());
    EXPECT_TRUE(handle);  // still there for the rest of the frame
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    // The whole tree still gets its updates in the frame. Then every OnDisable comes before the
    // first OnDestroy, parent first in both rounds.
    EXPECT_EQ(log, (Log{"a.Update", "child.Update", "a.LateUpdate", "child.LateUpdate", "a.OnDisable", "child.OnDisable",
                        "a.OnDestroy", "child.OnDestroy"}));
}

TEST_F(EngineLifecycleTest, DestroyAfterADelayWaitsForGameTime) {
    Recorder* a = Make("a");
    Ref<GameObject> handle(&a->GetGameObject());
    Destroy(&a->GetGameObject(), 0.5f);
    for (int i = 0; i < 29; ++i) Frame();  // 29 frames: 0.483 s
    EXPECT_TRUE(handle);
    // Frame 30 brings the sum to about 0.5 s, where float rounding may fall on either side; frame
    // 31, at 0.517 s, is clearly past the delay.
    Frame();
    Frame();
    EXPECT_FALSE(handle);
}

TEST_F(EngineLifecycleTest, HandlesEmptyOnDestroyAndComponentsCanGoAlone) {
    Recorder* a = Make("a");
    GameObject& g = a->GetGameObject();
    Ref<Recorder> handle(a);
    Ref<GameObject> object(&g);
    // Destroying the component leaves its object in place, so g may still be used below.
    Destroy(a);
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(object);
    EXPECT_EQ(g.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(log.back(), "a.OnDestroy");
}

TEST_F(EngineLifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        Log* log;
        explicit Spawner(Log* l) : log(l) {}
        void Update() override {
            // Limited to the first frame, so the second one does not add another "late" to the
            // log.
            if (Time::FrameCount() == 1) GameObject::Create("late")->AddComponent<Recorder>(log, "late");
        }
    };
    GameObject::Create("spawner")->AddComponent<Spawner>(&log);
    Frame();
    EXPECT_EQ(log, (Log{"late.Awake", "late.OnEnable"}));  // not started yet, so no LateUpdate
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"late.Start", "late.Update", "late.LateUpdate"}));
}

class EngineSceneLoadTest : public EngineLifecycleTest {
protected:
    void SetUp() override {
        // The builders run when their scene is loaded, not here, so the log stays empty until
        // then.
        engine.RegisterScene(0, "first", [this] {
            Make("keeper");
            Make("scenery");
        });
        engine.RegisterScene(1, "second", [this] { Make("newcomer"); });
    }
};

TEST_F(EngineSceneLoadTest, LoadingHappensAtTheEndOfTheFrameAndOnlySurvivorsRemain) {
    // Builds at once, so the objects can be found without a frame in between.
    engine.LoadSceneNow(0);
    GameObject* keeper = GameObject::Find("keeper");
    ASSERT_NE(keeper, nullptr);
    DontDestroyOnLoad(keeper);
    Ref<GameObject> scenery(GameObject::Find("scenery"));
    Frame();
    log.clear();

    SceneManager::LoadScene(1);
    // LoadScene only leaves a request; the old scene stays active and gets one more full frame.
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_FALSE(scenery);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_NE(GameObject::Find("newcomer"), nullptr);
    // The keeper gets no OnDisable, since it is carried over untouched. The old scene is torn down
    // before the new one wakes, and the newcomer does not start in this frame.
    EXPECT_EQ(log, (Log{"keeper.Update", "scenery.Update", "keeper.LateUpdate", "scenery.LateUpdate", "scenery.OnDisable",
                        "scenery.OnDestroy", "newcomer.Awake", "newcomer.OnEnable"}));
}

TEST_F(EngineSceneLoadTest, AnUnknownSceneIsIgnored) {
    engine.LoadSceneNow(0);
    // No scene is registered under 7, so the request must leave scene 0 active.
    SceneManager::LoadScene(7);
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
}

}  // namespace
}  // namespace hl
