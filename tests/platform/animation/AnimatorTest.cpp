/*
 * Exercises an animator from the outside: parameters, transitions, fades, layers, clip events and
 * enabling are driven by calls such as game code makes, then read back as state names and bone
 * poses. The fixture installs the animation system first; Character then builds a rig and
 * remembers it. Time moves by Frames, in whole engine ticks, or by Evaluate, which steps one
 * animator by a chosen time. Many clips hold the hips at a fixed x, so that one number tells which
 * states are mixed and by how much.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/platform/animation/AnimationTestRig.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TraceCapture.h"

namespace hl {
namespace {

using test::HipsX;
using test::HoldHips;
using test::WalkerController;

constexpr float kDt = 0.125f;  // exact in binary: times add up without rounding

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { AnimationSystem::Install(engine); }

    // A rig with an animator playing `controller`.
    Animator* Character(const std::shared_ptr<const AnimatorController>& controller, const std::string& name = "Walker") {
        // The fixture remembers the newest rig only; a test that makes a second character reads
        // the second one's bones from here on.
        rig = test::BuildRig(name);
        Animator* a = rig->AddComponent<Animator>();
        a->SetController(controller);
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }

    test::TestEngine engine;
    GameObject* rig = nullptr;
};

// --- transitions -----------------------------------------------------------------------------------

TEST_F(AnimatorTest, ABoolSwitchesStatesBothWaysAndThePoseFollows) {
    Animator* a = Character(WalkerController());
    Frames(2);
    EXPECT_EQ(test::CurrentState(*a), "Idle");
    EXPECT_FLOAT_EQ(HipsX(*rig), 1.0f);

    a->SetBool("Walk", true);
    // With a duration of 0 the state and the pose both change in the evaluation that first sees
    // the bool.
    Frames(1);
    EXPECT_EQ(test::CurrentState(*a), "Walk");
    EXPECT_FLOAT_EQ(HipsX(*rig), 2.0f);
    Frames(5);
    EXPECT_EQ(test::CurrentState(*a), "Walk") << "a bool keeps holding its transition's condition";

    a->SetBool("Walk", false);
    Frames(1);
    EXPECT_EQ(test::CurrentState(*a), "Idle");
    EXPECT_FLOAT_EQ(HipsX(*rig), 1.0f);
    EXPECT_FALSE(a->GetBool("Walk"));
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumedByIt) {
    Animator* a = Character(WalkerController());
    Frames(1);
    a->SetTrigger("Jump");
    a->SetTrigger("Jump");  // set twice before the animator looks: still one jump
    EXPECT_TRUE(a->IsTriggerSet("Jump"));
    Frames(1);
    EXPECT_EQ(test::CurrentState(*a), "Jump");
    EXPECT_FALSE(a->IsTriggerSet("Jump")) << "the transition that used it resets it";

    Frames(4);  // 0.5 s: the one-shot ends and its exit time takes it back to Idle
    EXPECT_EQ(test::CurrentState(*a), "Idle");
    Frames(8);
    EXPECT_EQ(test::CurrentState(*a), "Idle") << "a consumed trigger does not jump again";
}

TEST_F(AnimatorTest, ATriggerNoTransitionCanUseYetWaitsUntilOneCan) {
    Animator* a = Character(WalkerController());
    a->SetBool("Walk", true);
    Frames(1);
    ASSERT_EQ(test::CurrentState(*a), "Walk");
    a->SetTrigger("Jump");  // Walk has no way to Jump
    Frames(3);
    EXPECT_TRUE(a->IsTriggerSet("Jump"));
    a->SetBool("Walk", false);
    // The trigger is already set, yet this frame gets no further than Idle: one evaluation takes
    // one of these transitions, and the jump follows in the next.
    Frames(1);
    EXPECT_EQ(test::CurrentState(*a), "Idle");
    Frames(1);
    EXPECT_EQ(test::CurrentState(*a), "Jump");
    EXPECT_FALSE(a->IsTriggerSet("Jump"));
}

TEST_F(AnimatorTest, ExitTimesWaitForTheirPointOfThePass) {
    // A looping walk may stop only at half of a pass; a one-shot leaves at its end.
    auto c = std::make_shared<AnimatorController>("Stopper");
    c->AddBool("Stop");
    AnimatorLayer& base = c->AddLayer("Base");
    // Stand is named here before it is added. Names are matched up later, so states can be added
    // in whatever order reads best.
    base.AddState("Walk", HoldHips("WalkClip", 2.0f)).AddTransition("Stand").If("Stop").ExitTime(0.5f).Duration(0.0f);
    base.AddState("Stand", HoldHips("StandClip", 1.0f));
    Animator* a = Character(c);

    // The stop is asked for after this pass's halfway point has gone by. Because the clip loops,
    // the exit time comes round again at 1.5.
    Frames(5);  // 0.625 s into the first pass
    a->SetBool("Stop", true);
    for (int frame = 0; frame < 6; ++frame) {  // 0.75, 0.875, 1.0, 1.125, 1.25, 1.375: still walking
        Frames(1);
        EXPECT_EQ(test::CurrentState(*a), "Walk") << "frame " << frame;
    }
    Frames(1);  // 1.5: half of the second pass
    EXPECT_EQ(test::CurrentState(*a), "Stand");
}

TEST_F(AnimatorTest, AnAnyStateTransitionLeavesEveryStateButNotItsOwnDestination) {
    auto c = WalkerController();
    c->AddTrigger("Fall");
    // The shared controller is extended before Character hands it to the animator, which takes it
    // as const.
    AnimatorLayer& base = c->Layer(0);
    base.AddState("Fall", HoldHips("FallClip", 9.0f));
    base.AddAnyStateTransition("Fall").If("Fall").Duration(0.0f);
    Animator* a = Character(c);
    a->SetBool("Walk", true);
    Frames(1);
    a->SetTrigger("Fall");
    Frames(1);
    EXPECT_EQ(test::CurrentState(*a), "Fall");
    // The state was entered in this frame, so its time is 0. Playing on makes it 0.125 after the
    // next frame, while a restart would leave it at 0.
    const float timeInFall = a->GetCurrentStateInfo(0).normalizedTime;
    a->SetTrigger("Fall");
    Frames(1);
    EXPECT_GT(a->GetCurrentStateInfo(0).normalizedTime, timeInFall) << "no restart into the state it plays";
    EXPECT_TRUE(a->IsTriggerSet("Fall")) << "a transition that cannot fire leaves the trigger set";
}

// --- cross-fades -----------------------------------------------------------------------------------

std::shared_ptr<AnimatorController> FadingController(float duration) {
    // Run can be entered from Idle, from Walk or halfway through the fade between them, which the
    // interruption test depends on. One duration serves both transitions.
    auto c = std::make_shared<AnimatorController>("Fader");
    c->AddBool("Walk").AddTrigger("Run");
    AnimatorLayer& base = c->AddLayer("Base");
    base.AddState("Idle", HoldHips("IdleClip", 1.0f)).AddTransition("Walk").If("Walk").Duration(duration);
    base.AddState("Walk", HoldHips("WalkClip", 2.0f));
    base.AddState("Run", HoldHips("RunClip", 4.0f));
    base.AddAnyStateTransition("Run").If("Run").Duration(duration);
    return c;
}

TEST_F(AnimatorTest, ACrossFadeBlendsFromSourceToDestinationOverItsDuration) {
    Animator* a = Character(FadingController(0.5f));
    Frames(1);
    a->SetBool("Walk", true);

    Frames(1);  // the transition fires: the destination starts at weight 0
    ASSERT_TRUE(a->IsInTransition(0));
    // Until the fade ends, the source remains the current state and the destination is reported as
    // the next one.
    EXPECT_EQ(test::CurrentState(*a), "Idle");
    EXPECT_EQ(*a->GetNextStateInfo(0).name, "Walk");
    EXPECT_FLOAT_EQ(a->GetTransitionInfo(0).normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(HipsX(*rig), 1.0f);

    // Each frame adds 0.125 / 0.5 = a quarter, so two frames give half, and the hips stand midway
    // between 1 and 2.
    Frames(2);  // half way
    EXPECT_FLOAT_EQ(a->GetTransitionInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(HipsX(*rig), 1.5f);

    Frames(2);  // the end: the destination alone
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(test::CurrentState(*a), "Walk");
    EXPECT_FLOAT_EQ(HipsX(*rig), 2.0f);
    // The name is a null pointer when no fade is running, so it must be checked before it is
    // followed.
    EXPECT_EQ(a->GetNextStateInfo(0).name, nullptr);
}

TEST_F(AnimatorTest, ACrossFadeRunsInAnimatorTime) {
    Animator* a = Character(FadingController(0.5f));
    a->SetSpeed(2.0f);
    a->SetBool("Walk", true);
    // The first frame starts the fade at 0. The second adds 0.125 * 2 = 0.25 s, which is half of
    // 0.5 s.
    Frames(2);
    EXPECT_FLOAT_EQ(a->GetTransitionInfo(0).normalizedTime, 0.5f) << "twice the speed, half the fade time";
    a->SetSpeed(0.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(a->GetTransitionInfo(0).normalizedTime, 0.5f) << "speed 0 holds the fade";
    EXPECT_FLOAT_EQ(HipsX(*rig), 1.5f);
}

TEST_F(AnimatorTest, AnInterruptedCrossFadeContinuesFromThePoseItShowed) {
    Animator* a = Character(FadingController(0.5f));
    a->SetBool("Walk", true);
    Frames(3);  // Idle -> Walk half way: hips at 1.5
    ASSERT_FLOAT_EQ(HipsX(*rig), 1.5f);

    a->SetTrigger("Run");
    Frames(1);  // interrupted: the new fade starts where the old one stood, without a jump
    EXPECT_EQ(*a->GetNextStateInfo(0).name, "Run");
    // Fading from Idle alone would show 1 here, and from Walk alone 2. Only the mixed pose gives
    // 1.5.
    EXPECT_FLOAT_EQ(HipsX(*rig), 1.5f);
    Frames(2);
    // Comes to 2.75; a fade that took Walk as its source would be at 3.
    EXPECT_FLOAT_EQ(HipsX(*rig), 1.5f + (4.0f - 1.5f) * 0.5f);
    Frames(2);
    EXPECT_EQ(test::CurrentState(*a), "Run");
    EXPECT_FLOAT_EQ(HipsX(*rig), 4.0f);
}

TEST_F(AnimatorTest, PlayAndCrossFadeByNameTakeEffectAtTheNextEvaluation) {
    Animator* a = Character(FadingController(0.5f));
    Frames(1);
    a->Play("Run");
    // The name changes with the call itself, but the bones wait for the next evaluation.
    EXPECT_EQ(test::CurrentState(*a), "Run");
    Frames(1);
    EXPECT_FLOAT_EQ(HipsX(*rig), 4.0f);

    a->CrossFade("Idle", 0.25f);
    Frames(1);
    // A fade asked for by name is already moving in its first frame: 0.125 / 0.25 is half, so the
    // hips are at 2.5. A fade started by a condition spends that frame at 0.
    EXPECT_FLOAT_EQ(HipsX(*rig), 4.0f + (1.0f - 4.0f) * 0.5f);
    Frames(1);
    EXPECT_EQ(test::CurrentState(*a), "Idle");

    a->Play("NoSuchState");  // a warning, nothing else
    EXPECT_EQ(test::CurrentState(*a), "Idle");
}

// --- layers ----------------------------------------------------------------------------------------

// Layer 0 holds the hips at 1 and bends the spine 10 degrees; layer 1, masked to the spine and what
// hangs on it, bends the spine 40 degrees and would move the hips to 5.
std::shared_ptr<AnimatorController> LayeredController() {
    auto base = std::make_shared<AnimationClip>("Base", 1.0f, true);
    // A curve with a single key holds that value for the whole clip.
    base->Position(test::kHips, {{0.0f, {1.0f, 1.0f, 0.0f}}}).Rotation(test::kSpine, {{0.0f, {0.0f, 0.0f, 10.0f}}});
    auto upper = std::make_shared<AnimationClip>("Upper", 1.0f, true);
    upper->Position(test::kHips, {{0.0f, {5.0f, 1.0f, 0.0f}}}).Rotation(test::kSpine, {{0.0f, {0.0f, 0.0f, 40.0f}}});
    auto mask = std::make_shared<AvatarMask>();
    mask->Add(test::kSpine);

    auto c = std::make_shared<AnimatorController>("Layered");
    c->AddLayer("Base").AddState("Stand", base);
    c->AddLayer("Upper", 1.0f).SetMask(mask).AddState("Lean", upper);
    return c;
}

float SpineRoll(const GameObject& rig) {
    // The clips turn the spine about z alone, so the angles read back are not mixed between axes
    // and can be compared in degrees.
    return Quaternion::EulerAngles(rig.GetTransform().Find(test::kSpine)->LocalRotation()).z;
}

TEST_F(AnimatorTest, LayersOverrideTheLayersBelowByTheirWeightOnTheirMaskOnly) {
    Animator* a = Character(LayeredController());
    struct Case {
        float baseWeight;
        float upperWeight;
        float spineRoll;
        float hipsX;
    };
    // The weight moves the result from the pose below toward the layer's own: at 0.5 the spine is
    // at 10 + (40 - 10) * 0.5 = 25.
    const Case cases[] = {
        {1.0f, 1.0f, 40.0f, 1.0f},   // the mask keeps layer 1 off the hips
        {1.0f, 0.0f, 10.0f, 1.0f},   // weight 0 leaves the pose of the layer below
        {1.0f, 0.5f, 25.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 0.0f},    // layer 0 at weight 0: the rest pose
        {0.0f, 1.0f, 40.0f, 0.0f},
    };
    // One animator goes through the rows in order, so a row also shows that the last pose leaves
    // no trace: the row with both weights at 0 must bring the hips from 1 back to 0.
    for (const Case& k : cases) {
        a->SetLayerWeight(0, k.baseWeight);
        a->SetLayerWeight(1, k.upperWeight);
        Frames(1);
        EXPECT_NEAR(SpineRoll(*rig), k.spineRoll, 0.05f) << "weights " << k.baseWeight << ", " << k.upperWeight;
        EXPECT_FLOAT_EQ(HipsX(*rig), k.hipsX) << "weights " << k.baseWeight << ", " << k.upperWeight;
    }
    // A weight above 1 is cut to 1 when it is set.
    a->SetLayerWeight(1, 7.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.0f);
    EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
}

TEST_F(AnimatorTest, AnOverlayLayerInAStateWithoutAClipLeavesThePoseBelow) {
    auto base = std::make_shared<AnimationClip>("Base", 1.0f, true);
    base->Rotation(test::kSpine, {{0.0f, {0.0f, 0.0f, 10.0f}}});
    auto bend = std::make_shared<AnimationClip>("Bend", 1.0f, true);
    bend->Rotation(test::kSpine, {{0.0f, {0.0f, 0.0f, 40.0f}}});
    auto c = std::make_shared<AnimatorController>("Overlay");
    c->AddLayer("Base").AddState("Stand", base);
    AnimatorLayer& overlay = c->AddLayer("Overlay", 1.0f);
    // A layer starts in the state added first when no default is named, so this one begins without
    // a clip.
    overlay.AddState("None");
    overlay.AddState("Bend", bend);
    Animator* a = Character(c);
    Frames(2);
    EXPECT_NEAR(SpineRoll(*rig), 10.0f, 0.05f);
    a->CrossFade("Bend", 0.25f, 1);
    Frames(1);  // half way from the pose below to the overlay's
    // The state being left has no pose of its own, so the fade starts from the base layer's 10
    // degrees and not from the rest pose's 0: midway to 40 is 25.
    EXPECT_NEAR(SpineRoll(*rig), 25.0f, 0.05f);
    Frames(1);
    EXPECT_NEAR(SpineRoll(*rig), 40.0f, 0.05f);
}

TEST_F(AnimatorTest, ANewControllerKeepsTheRestPoseUnlessTheRigIsRebound) {
    Animator* a = Character(WalkerController());
    a->SetBool("Walk", true);
    Frames(2);
    ASSERT_FLOAT_EQ(HipsX(*rig), 2.0f);
    // The hips stand at 2 at this moment. Recording the rest pose again here would store the 2 in
    // place of the 0 the rig was built with.
    a->SetController(FadingController(0.5f));
    a->SetLayerWeight(0, 0.0f);  // the rest pose shows
    Frames(1);
    EXPECT_FLOAT_EQ(HipsX(*rig), 0.0f) << "the rest pose is the rig as built, not the last animated pose";

    rig->GetTransform().Find(test::kHips)->SetLocalPosition(Vec3(0.5f, 1.0f, 0.0f));
    // Rebind takes the bones as they stand for the new rest pose, so they must be moved before the
    // call. The layer is still at weight 0, so that pose is what shows.
    a->Rebind();
    Frames(1);
    EXPECT_FLOAT_EQ(HipsX(*rig), 0.5f);
}

TEST_F(AnimatorTest, BonesNoClipAnimatesKeepWhatGameCodeGivesThem) {
    Animator* a = Character(WalkerController());
    Transform* spine = rig->GetTransform().Find(test::kSpine);
    // The walker's clips have curves for the hips alone. Writing a rest pose to the other bones
    // each frame would wipe out these 33 degrees.
    spine->SetLocalEulerAngles(Vec3(0.0f, 0.0f, 33.0f));
    Frames(3);
    EXPECT_NEAR(SpineRoll(*rig), 33.0f, 1e-3f);
    EXPECT_FLOAT_EQ(HipsX(*rig), 1.0f);
    (void)a;
}

// --- events ----------------------------------------------------------------------------------------

// Records the animation events it hears, by name.
class StepListener final : public Component {
public:
    std::vector<std::string> heard;
    void LeftFoot() { heard.emplace_back("L"); }
    void RightFoot() { heard.emplace_back("R"); }
    void Mark(int value) { heard.push_back("M" + std::to_string(value)); }
    // Clip events find their receiver through these names. Mark takes the integer stored with its
    // event; the two feet take nothing.
    const Operation* FindOperation(std::string_view name) const noexcept override {
        static constexpr Operation kOps[] = {Op<&StepListener::LeftFoot>("LeftFoot"), Op<&StepListener::RightFoot>("RightFoot"),
                                             Op<&StepListener::Mark>("Mark")};
        return FindOperationIn(kOps, name);
    }
};

struct EventCase {
    const char* what;
    bool loop;
    float speed;
    float start;               // normalised time the state starts at
    std::vector<float> steps;  // seconds of each evaluation
    // The calls expected, in this order: L and R for the feet, M with its number for the marks.
    std::vector<std::string> heard;
};

// gtest finds this overload by the type of its argument and uses it in failure messages, where it
// would otherwise print the raw bytes of the struct.
void PrintTo(const EventCase& k, std::ostream* os) {
    *os << k.what << ": " << (k.loop ? "looping" : "one-shot") << " at speed " << k.speed << " from " << k.start
        << ", " << k.steps.size() << " steps";
}

// The case's description in camel case, as gtest wants names: "speed 0 fires nothing" reads
// Speed0FiresNothing.
std::string CaseName(const ::testing::TestParamInfo<EventCase>& info) {
    // gtest allows only letters, digits and underscores here and refuses two equal names, so
    // descriptions have to differ in more than punctuation or capitals.
    std::string name;
    bool upper = true;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        if (*c == '\'') continue;  // "loop's" reads Loops
        // The cast matters: isalnum and toupper are undefined for negative values, which a plain
        // char can hold.
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

// Takes the engine and Character from the ordinary fixture and adds one EventCase for each run.
class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

// A one-second cycle: a left step at 0.25, a right step at 0.75, marks at its very start (M0) and
// end (M1).
TEST_P(AnimatorEventTest, EachEventFiresOncePerPassOverItsTime) {
    const EventCase& k = GetParam();
    auto clip = HoldHips("Cycle", 1.0f, 1.0f, k.loop);
    // Added out of time order; the clip sorts them by time.
    clip->Event(0.25f, "LeftFoot").Event(0.75f, "RightFoot").Event(0.0f, "Mark", 0).Event(1.0f, "Mark", 1);
    auto c = std::make_shared<AnimatorController>("Steps");
    c->AddLayer("Base").AddState("Cycle", clip);
    Animator* a = Character(c);
    auto* listener = rig->AddComponent<StepListener>();
    // The start is a fraction of the clip, so a one-shot played backward can begin at its end with
    // 1.
    a->Play("Cycle", 0, k.start);
    a->SetSpeed(k.speed);
    // Evaluate is called directly because engine frames here have a fixed length, while a case may
    // need one step of 2.5 s.
    for (float step : k.steps) a->Evaluate(step);
    EXPECT_EQ(listener->heard, k.heard) << k.what;
}

// A forward step fires what lies from its start up to, but not on, the point where it stops: with
// steps of 0.25 s, L sounds in the second. The clip's end is different: reaching 1.0 fires M1 at
// once, and the next pass's M0 waits for another step. Backward, a loop standing at 0 goes on from
// the end, so M1 comes first and M0 last, on getting down to 0. A one-shot stays at the end it
// reached, so further steps are silent.
INSTANTIATE_TEST_SUITE_P(
    Passes, AnimatorEventTest,
    ::testing::Values(
        EventCase{"small steps through one pass", true, 1.0f, 0.0f, std::vector<float>(8, 0.125f), {"M0", "L", "R", "M1"}},
        EventCase{"small steps over a loop's wrap", true, 1.0f, 0.0f, std::vector<float>(9, 0.125f),
                  {"M0", "L", "R", "M1", "M0"}},
        EventCase{"steps that land exactly on the events", true, 1.0f, 0.0f, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
                  {"M0", "L", "R", "M1", "M0"}},
        EventCase{"one large step over two and a half passes", true, 1.0f, 0.0f, {2.5f},
                  {"M0", "L", "R", "M1", "M0", "L", "R", "M1", "M0", "L"}},
        EventCase{"speed 0 fires nothing", true, 0.0f, 0.0f, std::vector<float>(20, 0.125f), {}},
        EventCase{"backward from the start", true, -1.0f, 0.0f, std::vector<float>(8, 0.125f), {"M1", "R", "L", "M0"}},
        EventCase{"backward in one large step", true, -1.0f, 0.0f, {1.5f}, {"M1", "R", "L", "M0", "M1", "R"}},
        EventCase{"a one-shot fires each event once, its end too", false, 1.0f, 0.0f, {0.5f, 0.5f, 0.5f, 3.0f},
                  {"M0", "L", "R", "M1"}},
        EventCase{"a one-shot in one step far past its end", false, 1.0f, 0.0f, {10.0f}, {"M0", "L", "R", "M1"}},
        EventCase{"a one-shot played backward from its end", false, -1.0f, 1.0f, {0.5f, 0.5f, 0.5f}, {"M1", "R", "L", "M0"}},
        EventCase{"a one-shot played backward from its start", false, -1.0f, 0.0f, {0.5f, 0.5f}, {}}),
    CaseName);

TEST_F(AnimatorTest, EventsResumeWhereAFreezeLeftThemAndReverseCountsAsANewPass) {
    auto clip = HoldHips("Cycle", 1.0f);
    clip->Event(0.5f, "LeftFoot");
    auto c = std::make_shared<AnimatorController>("Steps");
    c->AddLayer("Base").AddState("Cycle", clip);
    Animator* a = Character(c);
    auto* listener = rig->AddComponent<StepListener>();

    a->Evaluate(0.5f);  // stops exactly on the event: not yet passed
    a->SetSpeed(0.0f);
    // Nothing moves at speed 0, and standing on an event must not fire it, or a frozen character
    // would repeat it in each frame.
    a->Evaluate(0.25f);
    EXPECT_TRUE(listener->heard.empty());
    a->SetSpeed(1.0f);
    // From 0.5 to 0.625: the event counts for the step that leaves it.
    a->Evaluate(0.125f);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"L"});
    a->SetSpeed(-1.0f);
    // From 0.625 down to 0.375, which passes 0.5 a second time; the forward step below passes it a
    // third time.
    a->Evaluate(0.25f);  // back over it
    a->SetSpeed(1.0f);
    a->Evaluate(0.25f);  // and forward again
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"L", "L", "L"}));
}

TEST_F(AnimatorTest, EventsOfBothStatesOfACrossFadeFireButNotOnALayerAtWeightZero) {
    auto walk = HoldHips("WalkClip", 2.0f);
    walk->Event(0.5f, "RightFoot");
    auto idle = HoldHips("IdleClip", 1.0f);
    idle->Event(0.25f, "LeftFoot");
    auto c = std::make_shared<AnimatorController>("Steps");
    c->AddBool("Walk");
    AnimatorLayer& base = c->AddLayer("Base");
    // The fade lasts a full second, so both states are still running in the two steps checked
    // below.
    base.AddState("Idle", idle).AddTransition("Walk").If("Walk").Duration(1.0f);
    base.AddState("Walk", walk);
    Animator* a = Character(c);
    auto* listener = rig->AddComponent<StepListener>();
    a->Evaluate(0.125f);
    a->SetBool("Walk", true);
    a->Evaluate(0.0625f);  // the fade starts at idle 0.1875
    a->Evaluate(0.5f);      // idle passes 0.25, walk 0 -> 0.5 does not yet pass 0.5
    // Walk goes from 0.5 to 0.625. Idle is then at 0.8125 and has no further event before its clip
    // wraps.
    a->Evaluate(0.125f);    // walk passes 0.5
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"L", "R"}));

    a->SetLayerWeight(0, 0.0f);
    // Three seconds pass both events several times over, so the count would grow if weight 0 did
    // not silence the layer.
    a->Evaluate(3.0f);
    EXPECT_EQ(listener->heard.size(), 2u);
}

// Deactivates its own object, or destroys it, when it hears a step; counts what it heard elsewhere,
// since it may not outlive the call.
class StepBreaker final : public Component {
public:
    bool destroy = false;
    int* heard = nullptr;
    void LeftFoot() {
        // Counted first, because DestroyImmediate takes this component with the object, and no
        // member may be touched after that.
        ++*heard;
        if (destroy) {
            Engine::Current().DestroyImmediate(&GetGameObject());
        } else {
            GetGameObject().SetActive(false);
        }
    }
    const Operation* FindOperation(std::string_view name) const noexcept override {
        static constexpr Operation kOps[] = {Op<&StepBreaker::LeftFoot>("LeftFoot")};
        return FindOperationIn(kOps, name);
    }
};

TEST_F(AnimatorTest, AReceiverThatHidesOrDestroysTheCharacterEndsTheFramesEvents) {
    for (bool destroy : {false, true}) {
        auto clip = HoldHips("Cycle", 1.0f);
        clip->Event(0.25f, "LeftFoot");
        auto c = std::make_shared<AnimatorController>("Steps");
        c->AddLayer("Base").AddState("Cycle", clip);
        Animator* a = Character(c);
        int heard = 0;
        auto* breaker = rig->AddComponent<StepBreaker>();
        breaker->destroy = destroy;
        breaker->heard = &heard;
        // The animator itself may be gone when this returns, so the checks below use the local
        // count and leave the pointer alone.
        a->Evaluate(5.0f);  // five passes in one step: the first step ends it
        EXPECT_EQ(heard, 1) << (destroy ? "destroyed" : "hidden");
        Frames(2);
        EXPECT_EQ(heard, 1);
    }
}

// --- lifecycle and trace -----------------------------------------------------------------------------

TEST_F(AnimatorTest, EnteringAStateIsTracedWithObjectStateAndLayer) {
    // Made before the character, so that its entry into Idle is captured too.
    test::TraceCapture trace;
    Animator* a = Character(FadingController(0.25f), "Bird");
    Frames(1);
    a->SetBool("Walk", true);
    // The fade takes two more frames, but Walk is traced as entered when it begins. Play then cuts
    // it short, and Walk still stays in the list.
    Frames(1);
    a->Play("Run", 0);
    Frames(1);
    std::vector<std::string> entered;
    for (const auto& e : trace.Events("anim")) {
        EXPECT_EQ(e.at("obj"), "Bird");
        EXPECT_EQ(e.at("layer"), 0);
        entered.push_back(e.at("state").get<std::string>());
    }
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Walk", "Run"}));
}

TEST_F(AnimatorTest, EnablingAgainStartsOverUnlessTheStateIsKept) {
    for (bool keep : {false, true}) {
        Animator* a = Character(WalkerController(), keep ? "Kept" : "Reset");
        a->keepStateOnDisable = keep;
        a->SetBool("Walk", true);
        // The first frame enters Walk at time 0, and the two after it bring the clip to 0.25.
        Frames(3);
        ASSERT_EQ(test::CurrentState(*a), "Walk");
        rig->SetActive(false);
        Frames(2);
        EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(0).normalizedTime, 0.25f) << "a disabled animator does not advance";
        rig->SetActive(true);
        // Read before another frame runs: the reset happens on enabling, and it covers the
        // parameters as well as the state. Were Walk still true after a reset, the next frame
        // would leave Idle again.
        EXPECT_EQ(test::CurrentState(*a), keep ? "Walk" : "Idle");
        EXPECT_EQ(a->GetBool("Walk"), keep);
        Frames(1);
        EXPECT_FLOAT_EQ(HipsX(*rig), keep ? 2.0f : 1.0f);
    }
}

TEST_F(AnimatorTest, UnknownNamesAndBrokenControllersAreReportedNotFatal) {
    test::TraceCapture trace;
    Animator* a = Character(WalkerController(), "Crowd");
    a->SetBool("Wave", true);
    // The second call, and the read further down, use the same unknown name and must add no
    // further warning.
    a->SetBool("Wave", true);
    a->SetFloat("Walk", 1.0f);  // a bool, not a float
    EXPECT_FALSE(a->GetBool("Wave"));

    auto broken = std::make_shared<AnimatorController>("Broken");
    // The missing state and the missing parameter are both faults of this one controller, and it
    // is still refused with a single log entry.
    broken->AddLayer("Base").AddState("Idle").AddTransition("Nowhere").If("Ghost");
    a->SetController(broken);
    EXPECT_EQ(a->Controller()->Name(), "Walker") << "a refused controller leaves the animator as it was";

    std::vector<std::string> logs;
    for (const auto& e : trace.Events("log")) logs.push_back(e.at("text").get<std::string>());
    // One for Wave, used three times; one for setting a bool as a float; one for the refused
    // controller. Their order is the order of the calls, which the indices below rely on.
    ASSERT_EQ(logs.size(), 3u) << "one warning per unknown name";
    EXPECT_NE(logs[0].find("no parameter \"Wave\""), std::string::npos) << logs[0];
    EXPECT_NE(logs[1].find("is a bool parameter"), std::string::npos) << logs[1];
    EXPECT_NE(logs[2].find("\"Broken\" is refused"), std::string::npos) << logs[2];
    EXPECT_NE(logs[2].find("\"Nowhere\""), std::string::npos) << logs[2];
}

}  // namespace
}  // namespace hl
