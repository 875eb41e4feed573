// The characters' animator controllers: exactly the parameters the game writes, and the states
// those parameters lead to, on a built character; the rope walk's footstep events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/assets/CharacterAnimation.h"
#include "content/assets/Characters.h"
#include "content/labs/FootstepCounter.h"
#include "content/assets/HandTargets.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/content/CharacterScene.h"

namespace {

using hl::AnimatorParameterType;
using Type = AnimatorParameterType;

struct ParameterCase {
    const char* character;
    // Holds the accessor and not its result, so a controller is fetched when its case runs.
    const std::shared_ptr<const hl::AnimatorController>& (*controller)();
    std::vector<std::pair<std::string, Type>> parameters;
};

TEST(CharacterControllersTest, EachHoldsExactlyTheParametersTheGameWritesByNameAndKind) {
    const ParameterCase cases[] = {
        {"walker",
         content::WalkerController,
         {{"WalkOnRope", Type::Bool}, {"Jump", Type::Trigger}, {"WalkOnPlatform", Type::Trigger}, {"SetIdle", Type::Trigger},
          {"PlayerWon", Type::Trigger}, {"TurnAround", Type::Trigger}}},
        {"rider",
         content::RiderController,
         {{"WalkOnRope", Type::Bool}, {"Jump", Type::Trigger}, {"WalkOnPlatform", Type::Trigger}, {"SetIdle", Type::Trigger},
          {"PlayerWon", Type::Trigger}, {"TurnAround", Type::Trigger}, {"IsFinish", Type::Bool}}},
        {"bird", content::BirdController, {{"IsSitting", Type::Bool}}},
        {"crowd", content::CrowdController, {{"Win", Type::Trigger}}},
    };
    for (const ParameterCase& c : cases) {
        SCOPED_TRACE(c.character);
        std::vector<std::pair<std::string, Type>> actual;
        for (const hl::AnimatorParameter& p : c.controller()->Parameters()) actual.emplace_back(p.name, p.type);
        // Both lists are sorted because the order of declaration does not matter. Comparing them
        // whole catches an extra or doubled parameter as well as a missing one or one of the wrong
        // kind.
        auto expected = c.parameters;
        std::sort(actual.begin(), actual.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(actual, expected);
        // Booleans start false: nothing plays as if on the rope or sitting before the game says so.
        for (const hl::AnimatorParameter& p : c.controller()->Parameters()) EXPECT_FALSE(p.defaultBool) << p.name;
    }
    // The rider's second layer is the grip, off until the walk to the line raises it.
    const hl::AnimatorController& rider = *content::RiderController();
    // Fatal on failure, since the checks after it index the second layer.
    ASSERT_EQ(rider.LayerCount(), 2);
    EXPECT_EQ(rider.Layer(content::anim_names::kRiderGripLayer).defaultWeight, 0.0f);
    EXPECT_NE(rider.Layer(content::anim_names::kRiderGripLayer).mask, nullptr) << "the grip moves the arms only";
    EXPECT_TRUE(content::WalkerController()->Layer(0).ikPass) << "the walker's hands are pinned in layer 0's pass";
}

// One step of a run: what the game does, how long it then plays, and the state it should show.
struct Step {
    enum class Do { Nothing, SetTrue, SetFalse, Fire } action;
    // Null for Nothing, which does not read it; the failure message then prints "waiting" in its
    // place.
    const char* parameter;
    float seconds;
    const char* expected;
    int layer = 0;  // where the expected state plays
};
using D = Step::Do;

class CharacterStatesTest : public hl::test::CharacterScene {
protected:
    // Plays the steps on one animator without a reset, so each starts from the state and
    // parameters the last one left, and inserting or reordering a step changes what later ones
    // see. A failed ASSERT returns from this helper only, so the calling test carries on after it.
    void Run(hl::Animator& a, const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            switch (s.action) {
                case D::SetTrue: a.SetBool(s.parameter, true); break;
                case D::SetFalse: a.SetBool(s.parameter, false); break;
                case D::Fire: a.SetTrigger(s.parameter); break;
                case D::Nothing: break;
            }
            // A step of zero seconds leaves no time for a transition, so it looks at the state
            // already playing on the given layer.
            Seconds(s.seconds);
            const hl::AnimatorStateInfo info = a.GetCurrentStateInfo(s.layer);
            // The name in the state info is a pointer that may be null, so the message tests it
            // before reading it.
            ASSERT_TRUE(info.IsName(s.expected))
                << "after " << (s.parameter ? s.parameter : "waiting") << ": expected " << s.expected << ", playing "
                << (info.name ? *info.name : std::string("nothing"));
        }
    }
};

TEST_F(CharacterStatesTest, TheWalkerWalksTheDeckIdlesWalksTheRopeJumpsAndCelebratesOnItsParameters) {
    hl::GameObject* walker = nullptr;
    {
        hl::Engine::BuildScope scope(engine);
        walker = content::BuildWalker().body.root;
        content::AddWalkerAnimator(*walker);
        // The rope walk raises footstep events, so the walker gets a component for them here; the
        // jump test below does not enter that walk and leaves it out.
        walker->AddComponent<content::FootstepCounter>();
    }
    hl::Animator& a = *walker->GetComponent<hl::Animator>();
    // The walker celebrates on a layer of its own while the base layer goes on, so those steps
    // have to name the layer they look at.
    constexpr int kCelebration = content::anim_names::kWalkerCelebrationLayer;
    // WalkOnRope is cleared for zero seconds and Jump fired straight after, so the jump starts
    // from the rope walk. With a second between the two the walker would already stand in Balance,
    // as the earlier stop shows. The same clearing before PlayerWon is what brings the base layer
    // to Balance under the celebration.
    Run(a,
        {{D::Nothing, nullptr, 0.1f, "Idle"},
         {D::Nothing, nullptr, 0.0f, "Off", kCelebration},
         {D::Fire, "WalkOnPlatform", 1.0f, "PlatformWalk"},
         {D::Fire, "SetIdle", 1.0f, "Idle"},
         {D::SetTrue, "WalkOnRope", 1.0f, "RopeWalk"},
         {D::SetFalse, "WalkOnRope", 1.0f, "Balance"},  // stopped on the rope
         {D::SetTrue, "WalkOnRope", 1.0f, "RopeWalk"},
         // A jump takes off with WalkOnRope cleared and lands when it is set again.
         {D::SetFalse, "WalkOnRope", 0.0f, "RopeWalk"},
         {D::Fire, "Jump", 0.3f, "Jump"},
         {D::SetTrue, "WalkOnRope", 0.5f, "RopeWalk"},
         {D::SetFalse, "WalkOnRope", 0.0f, "RopeWalk"},
         {D::Fire, "PlayerWon", 1.0f, "WinWalk", kCelebration},
         {D::Nothing, nullptr, 0.0f, "Balance"},  // the base stands on under the celebration
         {D::Fire, "TurnAround", 0.2f, "TurnAround", kCelebration},
         {D::Nothing, nullptr, 1.0f, "Cheer", kCelebration}});

    // After a win the game fades the base layer out: the cheer shows on, arms up, not the rest pose.
    a.SetLayerWeight(0, 0.0f);
    Seconds(0.3f);
    const hl::Quat arm = walker->GetTransform().Find(content::BonePath(content::HumanBone::LeftUpperArm))->LocalRotation();
    // Measured from the identity rotation, an arm that nothing poses would give a small angle.
    // More than 120 degrees means the cheer still drives the bone with the base layer at weight 0.
    EXPECT_GT(hl::Quaternion::Angle(arm, hl::Quaternion::Identity()), 120.0f);
}

TEST_F(CharacterStatesTest, AJumpThatNeverLandsEndsInTheBalanceStance) {
    hl::GameObject* walker = nullptr;
    {
        hl::Engine::BuildScope scope(engine);
        walker = content::BuildWalker().body.root;
        content::AddWalkerAnimator(*walker);
    }
    // WalkOnRope is not set here, so the landing condition does not come true. At 0.3 s the jump
    // still plays; 1.5 s later it has run out into Balance without any further parameter.
    Run(*walker->GetComponent<hl::Animator>(), {{D::Fire, "Jump", 0.3f, "Jump"}, {D::Nothing, nullptr, 1.5f, "Balance"}});
}

TEST_F(CharacterStatesTest, TheRiderWalksToTheLineHangsAndCelebratesAtTheFinish) {
    hl::GameObject* rider = nullptr;
    {
        hl::Engine::BuildScope scope(engine);
        rider = content::BuildRider().body.root;
        content::AddRiderAnimator(*rider);
    }
    hl::Animator& a = *rider->GetComponent<hl::Animator>();
    // Unlike the walker, the rider celebrates on layer 0, so no step names a layer. WalkOnRope
    // stays true from the hang to the end, which means the finish and PlayerWon must both lead on
    // while it is set. Clearing IsFinish must not drop the rider back into Hang.
    Run(a, {{D::Nothing, nullptr, 0.1f, "Idle"},
            {D::Fire, "WalkOnPlatform", 1.0f, "ZiplineWalk"},
            {D::Fire, "SetIdle", 1.0f, "Idle"},
            {D::SetTrue, "WalkOnRope", 1.0f, "Hang"},
            {D::SetTrue, "IsFinish", 1.0f, "Celebration"},
            // The celebration walk is the other way to end a run, without the finish drag.
            {D::SetFalse, "IsFinish", 0.5f, "Celebration"},
            {D::Fire, "PlayerWon", 1.0f, "WinWalk"},
            {D::Fire, "TurnAround", 0.2f, "TurnAround"}});
    // None of the states may raise the grip by themselves: the run changes parameters only, so the
    // layer must still have its default weight of 0.
    EXPECT_EQ(a.GetLayerWeight(content::anim_names::kRiderGripLayer), 0.0f);
}

TEST_F(CharacterStatesTest, TheBirdLandsSitsAndTakesOffOnIsSitting) {
    hl::GameObject* bird = nullptr;
    {
        hl::Engine::BuildScope scope(engine);
        bird = content::BuildBird().root;
        content::AddBirdAnimator(*bird);
    }
    // Land and TakeOff are looked at 0.2 s in, while they still play, and a second later they must
    // have passed into Sit and Fly unaided. The last two steps turn back at 0.2 s, so the take-off
    // has to start from Land without going through Sit.
    Run(*bird->GetComponent<hl::Animator>(), {{D::Nothing, nullptr, 0.5f, "Fly"},
                                              {D::SetTrue, "IsSitting", 0.2f, "Land"},
                                              {D::Nothing, nullptr, 1.0f, "Sit"},
                                              {D::SetFalse, "IsSitting", 0.2f, "TakeOff"},
                                              {D::Nothing, nullptr, 1.0f, "Fly"},
                                              // Sent away while still landing, it takes off again.
                                              {D::SetTrue, "IsSitting", 0.2f, "Land"},
                                              {D::SetFalse, "IsSitting", 0.2f, "TakeOff"}});
}

TEST_F(CharacterStatesTest, TheCrowdCheersOnWinThenClapsAndCheersInTurn) {
    hl::GameObject* person = nullptr;
    {
        hl::Engine::BuildScope scope(engine);
        person = content::BuildCrowdPerson("Person", 2).root;
        content::AddCrowdAnimator(*person);
    }
    // Win is fired once. The cheer seen 1 s later, the clap at 2.5 s and the cheer at 4.5 s follow
    // from it with no other parameter, so the two states must hand over to each other on time
    // alone.
    Run(*person->GetComponent<hl::Animator>(), {{D::Nothing, nullptr, 1.0f, "Idle"},
                                                {D::Fire, "Win", 1.0f, "Cheer"},
                                                {D::Nothing, nullptr, 1.5f, "Clap"},
                                                {D::Nothing, nullptr, 2.0f, "Cheer"}});
}

// --- footsteps -----------------------------------------------------------------------------------

// Records the order of the footstep events it receives.
class StepOrder : public hl::Component {
public:
    // One letter for each event, so the length counts the steps and neighbouring letters show
    // whether the feet alternate.
    std::string order;
    void LeftFoot() { order += 'L'; }
    void RightFoot() { order += 'R'; }
    // Events reach a component by name, so a handler that is not in this table is not found here.
    // Names it lacks go on to the base class, which keeps inherited operations reachable. The
    // table is static, so the returned pointer stays valid after the call.
    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override {
        static constexpr hl::Operation kOps[] = {hl::Op<&StepOrder::LeftFoot>("LeftFoot"), hl::Op<&StepOrder::RightFoot>("RightFoot")};
        if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
        return Component::FindOperation(name);
    }
};

TEST_F(CharacterStatesTest, TheRopeWalkSetsDownLeftAndRightFeetInTurnAndNoneWhileFrozen) {
    hl::GameObject* walker = nullptr;
    {
        hl::Engine::BuildScope scope(engine);
        walker = content::BuildWalker().body.root;
        content::AddWalkerAnimator(*walker);
        walker->AddComponent<StepOrder>();
    }
    hl::Animator& a = *walker->GetComponent<hl::Animator>();
    auto& steps = *walker->GetComponent<StepOrder>();
    a.SetBool("WalkOnRope", true);
    Seconds(1.0f);  // into the rope walk
    // Steps heard while the walk was blending in would spoil the count, so it starts afresh once
    // the walk is running.
    steps.order.clear();
    // The length belongs to the current state, so it is read only after the rope walk has been
    // reached. A length of zero would make the waits below play nothing, hence the fatal check.
    const float cycle = a.GetCurrentStateInfo(0).length;
    ASSERT_GT(cycle, 0.0f);
    Seconds(cycle * 3.0f);
    // Two steps in each of three cycles make six.
    ASSERT_EQ(steps.order.size(), 6u) << steps.order;
    // Only neighbours are compared, because counting begins at an arbitrary point of the cycle and
    // either foot may come first.
    for (std::size_t i = 1; i < steps.order.size(); ++i) EXPECT_NE(steps.order[i], steps.order[i - 1]) << steps.order;

    // The walker stands still while unstable: its animator is frozen, and no foot comes down.
    a.SetSpeed(0.0f);
    steps.order.clear();
    // At normal speed two cycles would bring four steps, so an empty record shows that the freeze
    // holds back the events too.
    Seconds(cycle * 2.0f);
    EXPECT_EQ(steps.order, "");
}

TEST_F(CharacterStatesTest, HandTargetsPinTheWalkersFistsOnItsRodWhileTheBodyBobs) {
    // Declared outside the build scope because the loop at the end still reads its bones and hand
    // targets.
    content::WalkerRig w;
    {
        hl::Engine::BuildScope scope(engine);
        w = content::BuildWalker();
        auto* hands = w.body.root->AddComponent<content::HandTargets>();
        // The animator and both targets are handed over inside the build scope, before the first
        // frame runs.
        hands->anim = content::AddWalkerAnimator(*w.body.root);
        hands->leftTarget = w.leftHandTarget;
        hands->rightTarget = w.rightHandTarget;
        w.body.root->AddComponent<content::FootstepCounter>();
        // Set during the build, so the walker heads into the rope walk from the first frame and
        // the loop also covers the change from idle.
        w.body.root->GetComponent<hl::Animator>()->SetBool("WalkOnRope", true);
    }
    // Each frame is checked, not just the last, because a hand could slip at one point of the bob
    // and be back a moment later. Both fists must stay within 0.01 units of their targets, and the
    // first frame that fails ends the test and prints its number.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        ASSERT_LT(glm::length(w.body.Bone(content::HumanBone::LeftHand).Position() - w.leftHandTarget->Position()), 0.01f) << i;
        ASSERT_LT(glm::length(w.body.Bone(content::HumanBone::RightHand).Position() - w.rightHandTarget->Position()), 0.01f) << i;
    }
}

}  // namespace
