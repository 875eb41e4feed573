/*
 * Measures what one animator update costs on a small humanoid. One bone table gives both the paths
 * the clips write to and the object hierarchy, so the two match by name. Two generated clips
 * become the states of a one-layer controller, while a component on the same root sets the hand
 * targets and counts footsteps. The timed loop evaluates by a fixed step and starts a new fade
 * whenever the last one has ended.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

using namespace hl;

// A generic humanoid of 20 bones (the root and 19 below it), for measuring only.
struct BoneLayout {
    const char* name;
    int parent;  // index into the table; -1 for the root's child
    Vec3 local;
};
// A bone's parent must stand in an earlier row, because the path builder and the benchmark both
// look it up among the entries made so far. The arms are also picked by row number (6 to 8 and 10
// to 12), so a row put in above them shifts those numbers as well as the parent indices below it.
constexpr BoneLayout kBones[] = {
    {"Hips", -1, {0.0f, 1.0f, 0.0f}},
    {"Spine", 0, {0.0f, 0.15f, 0.0f}},
    {"Chest", 1, {0.0f, 0.2f, 0.0f}},
    {"Neck", 2, {0.0f, 0.2f, 0.0f}},
    {"Head", 3, {0.0f, 0.1f, 0.0f}},
    {"LeftShoulder", 2, {-0.08f, 0.15f, 0.0f}},
    {"LeftUpperArm", 5, {-0.12f, 0.0f, 0.0f}},
    {"LeftLowerArm", 6, {-0.28f, 0.0f, 0.0f}},
    {"LeftHand", 7, {-0.25f, 0.0f, 0.0f}},
    {"RightShoulder", 2, {0.08f, 0.15f, 0.0f}},
    {"RightUpperArm", 9, {0.12f, 0.0f, 0.0f}},
    {"RightLowerArm", 10, {0.28f, 0.0f, 0.0f}},
    {"RightHand", 11, {0.25f, 0.0f, 0.0f}},
    {"LeftUpperLeg", 0, {-0.1f, -0.05f, 0.0f}},
    {"LeftLowerLeg", 13, {0.0f, -0.42f, 0.0f}},
    {"LeftFoot", 14, {0.0f, -0.42f, 0.0f}},
    {"RightUpperLeg", 0, {0.1f, -0.05f, 0.0f}},
    {"RightLowerLeg", 16, {0.0f, -0.42f, 0.0f}},
    {"RightFoot", 17, {0.0f, -0.42f, 0.0f}},
};
constexpr int kBoneCount = static_cast<int>(std::size(kBones));

std::vector<std::string> BonePaths() {
    std::vector<std::string> paths;
    for (const BoneLayout& b : kBones) {
        // Each path extends its parent's finished one and leaves out the root object: row 5
        // becomes "Hips/Spine/Chest/LeftShoulder".
        paths.push_back(b.parent < 0 ? std::string(b.name) : paths[static_cast<std::size_t>(b.parent)] + "/" + b.name);
    }
    return paths;
}

// A looping clip that swings every bone on a few keys and bobs the hips, as a walk or an idle does.
std::shared_ptr<AnimationClip> Swing(const std::string& name, float length, float amplitude) {
    auto clip = std::make_shared<AnimationClip>(name, length, true);
    const std::vector<std::string> paths = BonePaths();
    for (int i = 0; i < kBoneCount; ++i) {
        // The swing grows by a tenth of the amplitude per row: with an amplitude of 20 the hips
        // get 20 and the last bone, row 18, gets 20 * 2.8 = 56.
        const float a = amplitude * (1.0f + 0.1f * static_cast<float>(i));
        std::vector<Key<Vec3>> keys;
        for (int k = 0; k <= 4; ++k) {
            const float t = length * static_cast<float>(k) / 4.0f;
            // The signs run +, -, +, -, +, so the fifth key, at t = length, equals the first and
            // the loop closes without a jump.
            const float s = k % 2 == 0 ? 1.0f : -1.0f;
            keys.push_back({t, Vec3(s * a, 0.3f * s * a, 0.2f * a)});
        }
        clip->Rotation(paths[static_cast<std::size_t>(i)], keys);
    }
    clip->Position("Hips", {{0.0f, {0, 1.0f, 0}}, {length * 0.5f, {0, 1.04f, 0}}, {length, {0, 1.0f, 0}}});
    // These names have to match the operations RodHolder lists in FindOperation. In a clip of 1
    // second the steps fall at 0.1 s and 0.6 s, half a cycle apart.
    clip->Event(0.1f * length, "LeftFoot").Event(0.6f * length, "RightFoot");
    return clip;
}

// Holds both hands on a rod in front of the chest and hears the footsteps.
class RodHolder final : public Component {
public:
    int steps = 0;
    void OnAnimatorIK(int /*layer*/) override {
        // The animator has to sit on this same object, as the pointer is used without a test.
        Animator* a = GetComponent<Animator>();
        const Vec3 base = GetTransform().Position();
        a->SetIKPosition(AvatarIKGoal::LeftHand, base + Vec3(-0.3f, 1.35f, 0.35f));
        a->SetIKRotation(AvatarIKGoal::LeftHand, Quaternion::Euler(0.0f, 0.0f, 90.0f));
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
        a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
        a->SetIKPosition(AvatarIKGoal::RightHand, base + Vec3(0.3f, 1.35f, 0.35f));
        a->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::Euler(0.0f, 0.0f, -90.0f));
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
    }
    void LeftFoot() { ++steps; }
    void RightFoot() { ++steps; }
    const Operation* FindOperation(std::string_view name) const noexcept override {
        static constexpr Operation kOps[] = {Op<&RodHolder::LeftFoot>("LeftFoot"), Op<&RodHolder::RightFoot>("RightFoot")};
        return FindOperationIn(kOps, name);
    }
};

// One evaluation of a 20-bone character: sampling two states, blending their cross-fade, solving
// IK for both hands and sending the events passed. The animator fades back and forth between its
// two states, so nearly every evaluation blends both.
void BM_AnimatorEvaluationOf20BoneCharacter(benchmark::State& state) {
    Engine engine;
    const std::vector<std::string> paths = BonePaths();
    GameObject* root = GameObject::Create("Walker");
    std::vector<GameObject*> made;
    for (const BoneLayout& b : kBones) {
        Transform* parent = b.parent < 0 ? &root->GetTransform() : &made[static_cast<std::size_t>(b.parent)]->GetTransform();
        GameObject* bone = GameObject::Create(b.name, parent);
        bone->GetTransform().SetLocalPosition(b.local);
        made.push_back(bone);
    }
    auto avatar = std::make_shared<Avatar>();
    // Upper arm, lower arm and hand, in that order, by their rows in the bone table.
    avatar->Limb(AvatarIKGoal::LeftHand, paths[6], paths[7], paths[8]);
    avatar->Limb(AvatarIKGoal::RightHand, paths[10], paths[11], paths[12]);

    auto c = std::make_shared<AnimatorController>("Walker");
    AnimatorLayer& base = c->AddLayer("Base").SetIKPass(true);
    base.AddState("Idle", Swing("Idle", 2.0f, 4.0f));
    base.AddState("Walk", Swing("Walk", 1.0f, 20.0f));
    Animator* animator = root->AddComponent<Animator>();
    animator->SetController(c);
    animator->SetAvatar(avatar);
    auto* holder = root->AddComponent<RodHolder>();

    constexpr float kDt = 1.0f / 120.0f;
    const char* targets[] = {"Walk", "Idle"};
    int next = 0;
    // One evaluation ahead of the loop keeps any first-time work out of the measurement.
    animator->Evaluate(kDt);
    for (auto _ : state) {
        // The index moves on only when a fade starts, so the targets strictly alternate: Walk,
        // Idle, Walk.
        if (!animator->IsInTransition(0)) animator->CrossFade(targets[next++ % 2], 0.5f);
        animator->Evaluate(kDt);
    }
    // Using the step count and a hand's final position keeps the compiler from treating the work
    // behind them as unneeded.
    benchmark::DoNotOptimize(holder->steps);
    benchmark::DoNotOptimize(root->GetTransform().Find(paths[8])->Position());
}
BENCHMARK(BM_AnimatorEvaluationOf20BoneCharacter);

}  // namespace
