/*
 * Drives coroutines on components through a test engine whose clock moves by hand in fixed ticks,
 * and checks when they start, wait, resume and end. Starting a routine runs it up to its first
 * wait, and later ticks resume it. The test components record their steps in strings or counters,
 * which are compared with the expected trace and with the scheduler's count of running routines.
 * Several tests end a routine from inside its own step, so what they record into may have to
 * outlive the component.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

// Game seconds per tick at a time scale of 1. The waits below are chosen against it: 0.35 s is
// still pending after three ticks and over after four.
constexpr float kDt = 0.1f;

// Records each step of its routines, with the frame it ran in.
class Runner : public Component {
public:
    std::vector<std::string> steps;
    bool gate = false;

    Routine Seconds(double s) {
        steps.push_back("begin");
        co_await WaitForSeconds{s};
        steps.push_back("after " + std::to_string(Time::FrameCount()));
    }
    Routine Frames() {
        steps.push_back("f" + std::to_string(Time::FrameCount()));
        co_await NextFrame{};
        steps.push_back("f" + std::to_string(Time::FrameCount()));
        co_await NextFrame{};
        steps.push_back("f" + std::to_string(Time::FrameCount()));
    }
    Routine Gate() {
        co_await WaitUntil{[this] { return gate; }};
        steps.push_back("open " + std::to_string(Time::FrameCount()));
    }
    Routine Inner() {
        steps.push_back("inner");
        co_await WaitForSeconds{0.2};
        steps.push_back("inner done");
    }
    Routine Outer() {
        steps.push_back("outer");
        co_await Inner();
        steps.push_back("outer done " + std::to_string(Time::FrameCount()));
    }
    // Has no end of its own, so it stops only when something else ends it. Each step adds one
    // entry, which makes steps.size() a count of the steps taken.
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame{};
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    test::TestEngine engine;
    // Must stay below `engine`: members are initialised in declaration order, and this creates an
    // object that the engine's ticks then drive.
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
};

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartingCall) {
    runner->StartCoroutine(runner->Seconds(1.0));
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, WaitingAFrameResumesInEachNextFrame) {
    // Moves the frame count from 0 to 1, so the starting call records "f1". Two ticks then give
    // "f2" and "f3", and the last one finds the routine finished.
    Frames(1);
    runner->StartCoroutine(runner->Frames());
    Frames(3);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"f1", "f2", "f3"}));
}

TEST_F(RoutineTest, SecondsAreGameSecondsAndATimeScaleOfZeroHoldsThem) {
    runner->StartCoroutine(runner->Seconds(0.35));
    Frames(3);  // t = 0.3
    EXPECT_EQ(runner->steps.size(), 1u);
    Time::SetTimeScale(0.0f);
    // Frames still count while game time stands at 0.3. The wait therefore ends in frame 3 + 20 +
    // 1 = 24, at t = 0.4, the first tick past 0.35.
    Frames(20);
    EXPECT_EQ(runner->steps.size(), 1u);
    Time::SetTimeScale(1.0f);
    Frames(1);  // t = 0.4
    EXPECT_EQ(runner->steps.back(), "after 24");
}

TEST_F(RoutineTest, AConditionIsCheckedEachFrame) {
    runner->StartCoroutine(runner->Gate());
    Frames(3);
    EXPECT_TRUE(runner->steps.empty());
    runner->gate = true;
    Frames(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"open 4"}));
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesButDisablingDoesNot) {
    runner->StartCoroutine(runner->Forever());
    Frames(2);
    runner->SetEnabled(false);
    Frames(2);
    // One step in the starting call, two in the first ticks and two while disabled make 5.
    // Deactivation then ends the routine, and activating the object again does not bring it back,
    // so the count stays there.
    EXPECT_EQ(runner->steps.size(), 5u);
    runner->SetEnabled(true);
    runner->GetGameObject().SetActive(false);
    Frames(2);
    runner->GetGameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(runner->steps.size(), 5u);
    EXPECT_EQ(engine.Routines().RunningCount(*runner), 0u);
}

TEST_F(RoutineTest, StoppingOneOrAllAndDestroyingEndThem) {
    const RoutineId a = runner->StartCoroutine(runner->Forever());
    runner->StartCoroutine(runner->Forever());
    EXPECT_EQ(engine.Routines().RunningCount(*runner), 2u);
    runner->StopCoroutine(a);
    EXPECT_EQ(engine.Routines().RunningCount(*runner), 1u);
    runner->StopAllCoroutines();
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
    runner->StartCoroutine(runner->Forever());
    Destroy(&runner->GetGameObject());
    // Destroy takes effect at the end of the frame, so a tick has to pass before the count drops.
    Frames(1);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ANestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    runner->StartCoroutine(runner->Outer());
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"outer", "inner"}));
    Frames(2);  // t = 0.2: the inner wait ends; the outer resumes in the same pass
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"outer", "inner", "inner done", "outer done 2"}));
}

TEST_F(RoutineTest, ANestedRoutineJoinsTheSchedulerOfItsOuterRoutine) {
    // A scheduler other than the running engine's: the nested routine must run, wait and end there.
    RoutineScheduler own;
    own.Start(*runner, runner->Outer());
    // The outer routine and the nested one it waits for are counted separately, both under the
    // same component.
    EXPECT_EQ(own.RunningCount(*runner), 2u);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
    for (std::uint64_t frame = 1; frame <= 3; ++frame) own.Step(frame, 0.1 * static_cast<double>(frame), 0.0);
    // The frame reads 0 because Time::FrameCount() follows the engine, which never ticks here. The
    // frame numbers passed to Step do not change it.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"outer", "inner", "inner done", "outer done 0"}));
    EXPECT_EQ(own.RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfMidStep) {
    struct SelfStopper : Component {
        int steps = 0;
        Routine Run() {
            for (;;) {
                ++steps;
                // Stopping does not cut the running step short: it goes on to its next wait and is
                // not resumed after that. The first step runs in the starting call and the second
                // in the first tick, so the other four ticks leave the count at 2.
                if (steps == 2) StopAllCoroutines();
                co_await NextFrame{};
            }
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    Frames(5);
    EXPECT_EQ(s->steps, 2);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    runner->GetGameObject().SetActive(false);
    // The returned id tests false when nothing was started. Calling Forever() only creates the
    // routine; its body has not run, so no "tick" is recorded.
    EXPECT_FALSE(runner->StartCoroutine(runner->Forever()));
    EXPECT_TRUE(runner->steps.empty());
}

// A routine nested in another ends its object or the outer routine, in its first step or a later
// one. The trail lives outside the component, so it survives the component.
class Nester : public Component {
public:
    std::vector<std::string>* trail = nullptr;
    bool inFirstStep = true;
    std::function<void(Nester&)> act;  // what the inner routine does to the scene

    Routine Inner() {
        // Kept in the routine's own frame, so that later steps reach the trail without going
        // through `this`, which may be destroyed by then.
        std::vector<std::string>* t = trail;
        // With the flag off, the action runs when the scheduler resumes the routine in a later
        // frame, and not inside the call that started the outer one.
        if (!inFirstStep) co_await NextFrame{};
        t->push_back("inner");
        // A copy is called because the action may destroy the component, and `act` with it, while
        // the function is still running.
        const auto what = act;
        what(*this);  // `this` may be gone from here on
        co_await NextFrame{};
        t->push_back("inner after");
    }
    Routine Outer() {
        std::vector<std::string>* t = trail;
        t->push_back("outer");
        co_await Inner();
        t->push_back("outer after");
        co_await NextFrame{};
        t->push_back("outer later");
    }
};

TEST_F(RoutineTest, AnOuterRoutineEndsWhenItsNestedOneStopsItOrDestroysTheirObject) {
    struct Case {
        const char* name;
        std::function<void(Nester&)> act;
    };
    const std::vector<Case> cases = {
        {"destroys the object at once", [](Nester& n) { DestroyImmediate(&n.GetGameObject()); }},
        {"destroys its component at once", [](Nester& n) { Engine::Current().DestroyImmediate(&n); }},
        {"deactivates the object", [](Nester& n) { n.GetGameObject().SetActive(false); }},
        {"stops every routine of its component", [](Nester& n) { n.StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        for (const bool firstStep : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (firstStep ? " in its first step" : " in a later step"));
            std::vector<std::string> trail;
            auto* n = GameObject::Create("nester")->AddComponent<Nester>();
            n->trail = &trail;
            n->inFirstStep = firstStep;
            n->act = c.act;
            // In the first-step cases the action runs inside this call, so the object may be gone
            // when it returns. `n` is not used below for that reason.
            n->StartCoroutine(n->Outer());
            // Enough ticks to expose a routine that wrongly survives: "inner after" and "outer
            // after" would come by the second tick and "outer later" by the third.
            Frames(4);
            EXPECT_EQ(trail, (std::vector<std::string>{"outer", "inner"}));
            EXPECT_EQ(engine.Routines().RunningCount(), 0u);
            // A failed expectation does not end the test, so this keeps routines left over from
            // one case out of the next.
            engine.Routines().StopEverything();
        }
    }
}

TEST_F(RoutineTest, StoppingAnOuterRoutineWhileItsNestedOneWaitsOrRunsEndsBoth) {
    std::vector<std::string> trail;
    auto* n = GameObject::Create("nester")->AddComponent<Nester>();
    n->trail = &trail;
    // The action needs the id that StartCoroutine returns, so it must not run before that call is
    // over. Waiting a frame first ensures this, and the lambda takes `outer` by reference to see
    // the value assigned later.
    n->inFirstStep = false;
    RoutineId outer;
    n->act = [&outer](Nester& self) { self.StopCoroutine(outer); };  // from inside the running nested one
    outer = n->StartCoroutine(n->Outer());
    Frames(4);
    EXPECT_EQ(trail, (std::vector<std::string>{"outer", "inner"})) << "both end at their next wait";
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);

    trail.clear();
    n->act = [](Nester&) {};
    outer = n->StartCoroutine(n->Outer());
    // The call goes through a different component than the one that started the routine; the id is
    // enough to find it. The nested routine is still in its first wait, so "inner" is never
    // recorded.
    runner->StopCoroutine(outer);  // from outside, while the nested one waits for its frame
    Frames(4);
    EXPECT_EQ(trail, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedFromOnDisableOrOnDestroyEndsWithItsComponent) {
    struct Lingerer : Component {
        int* ticks = nullptr;
        Routine Linger() {
            int* t = ticks;
            for (;;) {
                ++*t;
                co_await NextFrame{};
            }
        }
        // Both callbacks start a routine while the component is on its way out. Its first step may
        // run inside the callback, but no tick may resume it. One step from each callback gives
        // the upper limit of 2 checked below.
        void OnDisable() override { (void)StartCoroutine(Linger()); }
        void OnDestroy() override { (void)StartCoroutine(Linger()); }
    };
    const std::vector<std::pair<const char*, std::function<void(Lingerer&)>>> endings = {
        {"component destroyed at once", [](Lingerer& l) { Engine::Current().DestroyImmediate(&l); }},
        {"component destroyed at the end of the frame", [](Lingerer& l) { Destroy(&l); }},
        {"object destroyed", [](Lingerer& l) { Destroy(&l.GetGameObject()); }},
        {"object deactivated, then destroyed", [](Lingerer& l) {
             l.GetGameObject().SetActive(false);
             Destroy(&l.GetGameObject());
         }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        int ticks = 0;
        auto* l = GameObject::Create("lingerer")->AddComponent<Lingerer>();
        // Has to be set before the component is ended, since Linger() writes through this pointer
        // in its first step.
        l->ticks = &ticks;
        Frames(1);
        end(*l);
        Frames(3);
        EXPECT_EQ(engine.Routines().RunningCount(), 0u);
        EXPECT_LE(ticks, 2) << "at most the first steps, inside OnDisable and OnDestroy";
    }
}

TEST_F(RoutineTest, AWaitConditionThatDestroysItsOwnObjectEndsTheRoutineCleanly) {
    struct Watcher : Component {
        int* checks = nullptr;
        Routine Watch() {
            int* n = checks;
            co_await WaitUntil{[this, n] {
                // The first check makes the counter 1 and keeps waiting. The second makes it 2,
                // destroys the object and then still reads `n` from the closure, so the routine's
                // frame has to last until the condition returns.
                if (++*n < 2) return false;
                Engine::Current().DestroyImmediate(&GetGameObject());  // `this` is gone from here on
                return *n > 100;  // the condition itself lives in the routine's frame
            }};
            // Reached only if the wait is ever satisfied; it would raise the counter to 3 and fail
            // the test.
            ++*n;
        }
    };
    int checks = 0;
    auto* w = GameObject::Create("watcher")->AddComponent<Watcher>();
    w->checks = &checks;
    w->StartCoroutine(w->Watch());
    Frames(4);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace hl
