/*
 * Tests the system that runs the animators during engine ticks: the order they run in, what
 * happens when one is enabled or destroyed by another's event in the middle of a pass, and whether
 * steady frames allocate memory. Install must come before the ticks, since without it the
 * animators stay still. In the tests that install it, a tick advances the clips, whose events call
 * operations by name on components of the same object, and those components record what they heard
 * or change other characters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/platform/animation/AnimationTestRig.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestEngine.h"

namespace hl {
namespace {

// Exact in binary, so frame sums carry no rounding: 16 frames are 0.25 s to the last bit.
constexpr float kDt = 1.0f / 64.0f;

// The clip loops every 0.5 s with its event at 0.25 s. Landing on the event in frame 16 does not
// pass it yet, so it fires in frame 17 and then every 32 frames.
std::shared_ptr<AnimatorController> Cycle(const std::string& event) {
    auto clip = test::HoldHips("Cycle", 1.0f, 0.5f);
    clip->Event(0.25f, event);
    auto c = std::make_shared<AnimatorController>("Cycle");
    c->AddLayer("Base").AddState("Cycle", clip);
    return c;
}

// In an animation event: enables, disables or destroys other characters' animators.
class Meddler final : public Component {
public:
    std::vector<std::string>* log = nullptr;
    // Both targets serve once: Touch clears them, so the next cycle's event does not use a pointer
    // to an object that is already destroyed.
    Animator* enable = nullptr;
    GameObject* destroy = nullptr;
    void Touch() {
        log->push_back(GetGameObject().name);
        if (enable != nullptr) enable->SetEnabled(true);
        if (destroy != nullptr) Engine::Current().DestroyImmediate(destroy);
        enable = nullptr;
        destroy = nullptr;
    }
    // A clip event carries only a name, and this table turns it into a call. The text must equal
    // the one given to Cycle, or Touch is not found.
    const Operation* FindOperation(std::string_view name) const noexcept override {
        static constexpr Operation kOps[] = {Op<&Meddler::Touch>("Touch")};
        return FindOperationIn(kOps, name);
    }
};

TEST(AnimationSystemTest, AnimatorsRunInEnableOrderAndChangesDuringAPassTakeEffectSafely) {
    test::TestEngine engine;
    AnimationSystem::Install(engine);
    std::vector<std::string> log;
    std::vector<Meddler*> m;
    std::vector<Animator*> a;
    for (const char* name : {"A", "B", "C", "D"}) {
        GameObject* rig = test::BuildRig(name);
        a.push_back(rig->AddComponent<Animator>());
        a.back()->SetController(Cycle("Touch"));
        m.push_back(rig->AddComponent<Meddler>());
        m.back()->log = &log;
    }
    a[1]->SetEnabled(false);
    a[1]->SetEnabled(true);  // now last in order
    // With D out, the running order is A, C, B.
    a[3]->SetEnabled(false);
    m[0]->enable = a[3];           // A enables D: D waits for the next frame
    m[2]->destroy = &a[1]->GetGameObject();  // C destroys B, which comes after it this frame
    for (int i = 0; i < 17; ++i) engine.Tick(kDt);  // 0.265 s: everyone's first step event
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));
    EXPECT_FLOAT_EQ(a[3]->GetCurrentStateInfo(0).normalizedTime, 0.0f) << "enabled during the pass: not yet run";
    // D runs from frame 18 and passes its event in frame 34. A and C pass theirs again in frame
    // 49, the last one here, as 49/64 s is just over 0.75 s.
    for (int i = 0; i < 32; ++i) engine.Tick(kDt);  // D's first step, then everyone's second
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C", "D", "A", "C"}));
    EXPECT_EQ(AnimationSystem::Instance().Animators().size(), 3u);
}

TEST(AnimationSystemTest, WithoutTheSystemInstalledNothingAnimates) {
    test::TestEngine engine;
    GameObject* rig = test::BuildRig("Idle");
    rig->AddComponent<Animator>()->SetController(Cycle("Touch"));
    engine.Tick(kDt);
    // The clip would hold the hips at 1; 0 is where the rig was built.
    EXPECT_FLOAT_EQ(test::HipsX(*rig), 0.0f);
}

// Listens to the steps and drives a walker back and forth between two cross-fading states.
class Driver final : public Component {
public:
    int steps = 0;
    float clock = 0.0f;
    void Update() override {
        clock += kDt;
        Animator* a = GetComponent<Animator>();
        // Walk flips every third of a second, starting true. Wave, below, is set in each frame of
        // a 1/7 s window that comes round every 5/7 s.
        a->SetBool("Walk", static_cast<int>(clock * 3.0f) % 2 == 0);
        if (static_cast<int>(clock * 7.0f) % 5 == 0) a->SetTrigger("Wave");
    }
    void OnAnimatorIK(int /*layer*/) override {
        Animator* a = GetComponent<Animator>();
        // Goals last for one pass, so they are set anew in each call. At rest they lie about 0.41
        // from the shoulders, within the arm's 0.6, so the solver has to bend both elbows.
        a->SetIKPosition(AvatarIKGoal::LeftHand, GetTransform().Position() + Vec3(-0.4f, 1.3f, 0.3f));
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
        a->SetIKPosition(AvatarIKGoal::RightHand, GetTransform().Position() + Vec3(0.4f, 1.3f, 0.3f));
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::Euler(0, 90, 0));
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 0.5f);
    }
    void LeftFoot() { ++steps; }
    const Operation* FindOperation(std::string_view name) const noexcept override {
        static constexpr Operation kOps[] = {Op<&Driver::LeftFoot>("LeftFoot")};
        return FindOperationIn(kOps, name);
    }
};

TEST(AnimationSystemTest, SteadyFramesOfAnimatingCharactersAllocateNothing) {
    test::TestEngine engine;
    AnimationSystem::Install(engine);
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    idle->Rotation(test::kSpine, {{0.0f, {0, 0, -5}}, {0.5f, {0, 0, 5}}, {1.0f, {0, 0, -5}}});
    auto walk = std::make_shared<AnimationClip>("Walk", 0.5f, true);
    walk->Position(test::kHips, {{0.0f, {0, 1, 0}}, {0.25f, {0, 1.05f, 0}}, {0.5f, {0, 1, 0}}})
        .Rotation(test::kLeftUpper, {{0.0f, {0, 0, -20}}, {0.25f, {0, 0, 20}}, {0.5f, {0, 0, -20}}})
        .Event(0.1f, "LeftFoot", 1);
    auto wave = std::make_shared<AnimationClip>("Wave", 0.4f);
    wave->Rotation(test::kRightUpper, {{0.0f, {0, 0, 0}}, {0.2f, {0, 0, 80}}, {0.4f, {0, 0, 0}}});
    auto arms = std::make_shared<AvatarMask>();
    arms->Add(test::kRightUpper);
    auto c = std::make_shared<AnimatorController>("Steady");
    c->AddBool("Walk").AddTrigger("Wave");
    AnimatorLayer& base = c->AddLayer("Base").SetIKPass(true);
    base.AddState("Idle", idle).AddTransition("Walk").If("Walk").Duration(0.1f);
    base.AddState("Walk", walk).AddTransition("Idle").IfNot("Walk").Duration(0.1f);
    AnimatorLayer& top = c->AddLayer("Arms", 0.7f).SetMask(arms);
    // Rest has no clip, so between waves this layer leaves the arm to the layer below.
    top.AddState("Rest");
    top.AddState("Wave", wave).AddTransition("Rest").ExitTime(1.0f).Duration(0.05f);
    top.AddAnyStateTransition("Wave").If("Wave").Duration(0.05f);

    std::vector<Driver*> drivers;
    for (int i = 0; i < 3; ++i) {
        GameObject* rig = test::BuildRig("Walker" + std::to_string(i));
        rig->GetTransform().SetPosition(Vec3(2.0f * static_cast<float>(i), 0.0f, 0.0f));
        Animator* a = rig->AddComponent<Animator>();
        a->SetController(c);
        a->SetAvatar(test::RigAvatar());
        drivers.push_back(rig->AddComponent<Driver>());
    }
    // 1.875 s is enough for five flips of Walk and three Wave windows, so each kind of transition
    // has run before counting starts.
    for (int i = 0; i < 120; ++i) engine.Tick(kDt);  // binding, first transitions, warnings
    const int stepsBefore = drivers[0]->steps;

    test::AllocationCounter counter;
    // These 3.75 s hold eleven more flips of Walk and five more Wave windows, so starting and
    // ending fades is counted along with plain playback.
    for (int i = 0; i < 240; ++i) engine.Tick(kDt);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(drivers[0]->steps, stepsBefore) << "the counted frames did fire events";
}

}  // namespace
}  // namespace hl
