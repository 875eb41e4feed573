/*
 * Builds the object trees for the walker, rider, bird and crowd people, and hands back rigs of raw
 * pointers into them. The human characters get their body from BuildHumanoid and then have props
 * hung on it; the bird is assembled here bone by bone from its own parent table, offsets and
 * meshes. Part does the shared work of creating an object, placing it and giving it something to
 * draw. Parents must exist before their children, so each builder makes the body or root first and
 * the props, targets and child bones after it.
 */
#include "content/assets/Characters.h"

#include <cstddef>

#include "content/assets/LowPolyMesh.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

namespace {

using hl::Color;
using hl::Vec3;

// A null mesh is allowed and leaves a bare transform with no filter or renderer. The position is
// local to the parent.
hl::GameObject* Part(std::string name, hl::MeshPtr mesh, hl::Transform* parent, const Vec3& at = Vec3(0.0f)) {
    hl::GameObject* object = hl::GameObject::Create(std::move(name), parent);
    object->GetTransform().SetLocalPosition(at);
    if (mesh) {
        object->AddComponent<hl::MeshFilter>(std::move(mesh));
        // The material stays white because the part colours are handed to LowPolyMesh when the
        // mesh is built.
        object->AddComponent<hl::MeshRenderer>(hl::Material::Lit(Color::kWhite));
    }
    return object;
}

// A balance rod along `axis` (a unit axis of its object), its middle at the origin, with a weight
// in the accent colour at each end.
hl::MeshPtr RodMesh(const Vec3& axis, const Color& weights) {
    using namespace walker;
    LowPolyMesh m("Rod");
    m.Prism(-axis * kRodHalfLength, axis * kRodHalfLength, kRodRadius, kRodRadius, 6, kRodColor);
    for (float end : {-1.0f, 1.0f}) {
        const Vec3 tip = axis * (end * kRodHalfLength);
        // Each weight starts 0.09 inside the end and runs 0.02 past it, so on the positive side it
        // spans 1.51 to 1.62 and caps the rod.
        m.Prism(tip - axis * (end * 0.09f), tip + axis * (end * 0.02f), 0.055f, 0.055f, 8, weights);
    }
    // Grip tape where the hands hold it.
    m.Prism(-axis * (kGripHalfSpan + 0.08f), -axis * (kGripHalfSpan - 0.08f), kRodRadius + 0.006f, kRodRadius + 0.006f, 6,
            Color{0.20f, 0.20f, 0.22f, 1.0f});
    // The tape is centred on the hand position: with a half span of 0.30 it covers 0.22 to 0.38.
    // Its radius is 0.006 larger than the rod's so that it shows on top of it.
    m.Prism(axis * (kGripHalfSpan - 0.08f), axis * (kGripHalfSpan + 0.08f), kRodRadius + 0.006f, kRodRadius + 0.006f, 6,
            Color{0.20f, 0.20f, 0.22f, 1.0f});
    return m.Finish();
}

// --- bird parts ---
constexpr std::array<BirdBone, kBirdBoneCount> kBirdParents{BirdBone::Count, BirdBone::Body, BirdBone::Body,
                                                            BirdBone::Body,  BirdBone::Body, BirdBone::Body,
                                                            BirdBone::Body};

// Offsets are local to the parent bone, with left on negative x. The leg heights must agree with
// the leg mesh: the body centre at 0.16, less 0.07 to the hip and 0.09 down to the underside of
// the foot, puts the feet at the root's height of 0.
Vec3 BirdRestOffset(BirdBone bone) noexcept {
    switch (bone) {
        case BirdBone::Body: return Vec3(0.0f, bird::kBodyHeight, 0.0f);
        case BirdBone::Head: return Vec3(0.0f, 0.08f, 0.13f);
        case BirdBone::LeftWing: return Vec3(-0.09f, 0.04f, 0.02f);
        case BirdBone::RightWing: return Vec3(0.09f, 0.04f, 0.02f);
        case BirdBone::Tail: return Vec3(0.0f, 0.01f, -0.15f);
        case BirdBone::LeftLeg: return Vec3(-0.04f, -0.07f, 0.0f);
        case BirdBone::RightLeg: return Vec3(0.04f, -0.07f, 0.0f);
        case BirdBone::Count: break;
    }
    return Vec3(0.0f);
}

hl::MeshPtr BirdMesh(BirdBone bone) {
    using namespace bird;
    switch (bone) {
        case BirdBone::Body: {
            LowPolyMesh m("BirdBody");
            m.Ellipsoid(Vec3(0.0f), Vec3(0.105f, 0.1f, 0.17f), 8, 6, kFeathers);
            // A grey back over the white belly.
            m.Ellipsoid(Vec3(0.0f, 0.012f, -0.01f), Vec3(0.1f, 0.095f, 0.165f), 8, 6, kWingFeathers, 0, 2);
            return m.Finish();
        }
        case BirdBone::Head: {
            LowPolyMesh m("BirdHead");
            m.Ellipsoid(Vec3(0.0f, 0.03f, 0.02f), Vec3(0.075f), 8, 5, kFeathers);
            m.Prism(Vec3(0.0f, 0.02f, 0.08f), Vec3(0.0f, 0.005f, 0.18f), 0.03f, 0.004f, 4, kBeak);
            for (float side : {-1.0f, 1.0f}) {
                m.Ellipsoid(Vec3(side * 0.058f, 0.05f, 0.055f), Vec3(0.014f, 0.018f, 0.016f), 5, 3, looks::kEyes);
            }
            return m.Finish();
        }
        case BirdBone::LeftWing:
        case BirdBone::RightWing: {
            // The left wing reaches along -x; the right one is its mirror.
            const float s = bone == BirdBone::LeftWing ? -1.0f : 1.0f;
            // The 0.09 repeats the wing's x offset in BirdRestOffset. With a span of 0.95 this
            // gives 0.385, and adding the shoulder offset again puts each tip at 0.475, half the
            // span. Change both together.
            const float half = kWingSpan * 0.5f - 0.09f;  // from the shoulder to the tip
            LowPolyMesh m("Wing");
            const Vec3 inner[] = {{0.0f, 0.0f, 0.07f},       {s * 0.3f, 0.0f, 0.05f}, {s * 0.3f, 0.0f, -0.12f},
                                  {s * 0.12f, 0.0f, -0.13f}, {0.0f, 0.0f, -0.09f}};
            m.Slab(inner, 5, 0.022f, kWingFeathers);
            // The tip slab shares the inner slab's outer edge, x at 0.3 and z from 0.05 to -0.12;
            // move that edge in both outlines or the wing splits.
            const Vec3 tip[] = {{s * 0.3f, 0.0f, 0.05f}, {s * half, 0.0f, -0.03f}, {s * (half - 0.02f), 0.0f, -0.1f},
                                {s * 0.3f, 0.0f, -0.12f}};
            m.Slab(tip, 4, 0.018f, kWingTips);
            return m.Finish();
        }
        case BirdBone::Tail: {
            LowPolyMesh m("Tail");
            const Vec3 fan[] = {{0.04f, 0.0f, 0.02f}, {-0.04f, 0.0f, 0.02f}, {-0.075f, 0.0f, -0.13f}, {0.075f, 0.0f, -0.13f}};
            m.Slab(fan, 4, 0.016f, kWingFeathers);
            return m.Finish();
        }
        case BirdBone::LeftLeg:
        case BirdBone::RightLeg: {
            LowPolyMesh m("Leg");
            m.Prism(Vec3(0.0f), Vec3(0.0f, -0.085f, 0.0f), 0.013f, 0.01f, 4, kBeak);
            m.Box(Vec3(0.0f, -0.085f, 0.02f), Vec3(0.035f, 0.01f, 0.06f), kBeak);
            return m.Finish();
        }
        case BirdBone::Count: break;
    }
    return nullptr;
}

}  // namespace

// --- walker --------------------------------------------------------------------------------------

WalkerRig BuildWalker(std::string name, hl::Transform* parent, const HumanoidLook& look) {
    using namespace walker;
    WalkerRig rig;
    rig.body = BuildHumanoid(std::move(name), MakeHumanoidParts(look), parent);
    hl::Transform* root = &rig.body.root->GetTransform();

    // The rod hangs from the root and not from a hand or the chest, so bone animation does not
    // shake it. The hands are brought to it through the targets below.
    hl::GameObject* rod = Part("Rod", RodMesh(Vec3(1.0f, 0.0f, 0.0f), look.accent), root, Vec3(0.0f, kRodHeight, kRodReach));
    rig.rod = &rod->GetTransform();
    // A bird that lands takes a spot's rotation less a quarter turn of roll; the spots carry that
    // quarter turn so the bird ends up upright on a level rod.
    for (float side : {-1.0f, 1.0f}) {
        hl::GameObject* spot = hl::GameObject::Create(side < 0.0f ? "LeftSide" : "RightSide", rig.rod);
        // Set on the rod's upper surface, one radius above its axis, and 1.6 - 0.12 = 1.48 out
        // from the middle on each side.
        spot->GetTransform().SetLocalPosition(Vec3(side * (kRodHalfLength - kSideInset), kRodRadius, 0.0f));
        spot->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
        (side < 0.0f ? rig.leftSide : rig.rightSide) = &spot->GetTransform();

        // The wrist sits a little behind and above the rod so the fist closes round it, fingers
        // forward and down.
        hl::GameObject* target = hl::GameObject::Create(side < 0.0f ? "LeftHandTarget" : "RightHandTarget", rig.rod);
        // Uses the same half span as the grip tape in RodMesh, so the fists stay on the tape if
        // that constant changes.
        target->GetTransform().SetLocalPosition(Vec3(side * kGripHalfSpan, 0.035f, -0.05f));
        target->GetTransform().SetLocalEulerAngles(Vec3(-70.0f, 0.0f, 0.0f));
        (side < 0.0f ? rig.leftHandTarget : rig.rightHandTarget) = &target->GetTransform();
    }

    // The loose rod rides in the right fist, pointing forward and back like a carried pole.
    hl::GameObject* fake = Part("FakeRod", RodMesh(Vec3(0.0f, 0.0f, 1.0f), look.accent), &rig.body.Bone(HumanBone::RightHand),
                                Vec3(0.0f, -0.05f, 0.0f));
    // Starts inactive so that the walker does not show two rods at once. The pointer in the rig
    // stays usable for switching it on.
    fake->SetActive(false);
    rig.fakeRod = &fake->GetTransform();
    return rig;
}

// --- rider ---------------------------------------------------------------------------------------

RiderRig BuildRider(std::string name, hl::Transform* parent, const HumanoidLook& look) {
    using namespace rider;
    RiderRig rig;
    // The last argument replaces the standing hip height: the root is on the line, so the hips go
    // 1.36 below it, which is 0.9 below the handle bar.
    rig.body = BuildHumanoid(std::move(name), MakeHumanoidParts(look), parent, Vec3(0.0f, -kHipsDrop, 0.0f));
    hl::Transform* root = &rig.body.root->GetTransform();

    LowPolyMesh m("Trolley");
    // Two pulleys on top of the line, between two side plates, a hanger down to the handle bar.
    for (float z : {-0.09f, 0.09f}) {
        // The pulley's centre is one radius, 0.055, above the root, so its lowest point touches
        // the line at y = 0. The axle lies along x, so the wheel rolls along z.
        m.Prism(Vec3(-0.025f, 0.055f, z), Vec3(0.025f, 0.055f, z), 0.055f, 0.055f, 10, kTrolleyMetal);
    }
    for (float x : {-0.045f, 0.045f}) m.Box(Vec3(x, 0.03f, 0.0f), Vec3(0.018f, 0.2f, 0.3f), kTrolleyPaint);
    m.Box(Vec3(0.0f, -0.09f, 0.0f), Vec3(0.11f, 0.06f, 0.16f), kTrolleyPaint);
    // Starts inside the block above, which reaches down to -0.12, so no gap shows, and ends on the
    // axis of the handle bar.
    m.Prism(Vec3(0.0f, -0.1f, 0.0f), Vec3(0.0f, -kGripDrop, 0.0f), 0.018f, 0.018f, 6, kTrolleyMetal);
    m.Prism(Vec3(-0.3f, -kGripDrop, 0.0f), Vec3(0.3f, -kGripDrop, 0.0f), 0.026f, 0.026f, 8, kTrolleyMetal);
    for (float side : {-1.0f, 1.0f}) {
        // Sleeves from 0.13 to 0.27 on each side, centred on the grip points and thicker than the
        // bar so that they cover it.
        m.Prism(Vec3(side * (kGripHalfSpan - 0.07f), -kGripDrop, 0.0f), Vec3(side * (kGripHalfSpan + 0.07f), -kGripDrop, 0.0f),
                0.034f, 0.034f, 8, Color{0.15f, 0.15f, 0.17f, 1.0f});
    }
    hl::GameObject* trolley = Part("Trolley", m.Finish(), root);
    rig.trolley = &trolley->GetTransform();
    for (float side : {-1.0f, 1.0f}) {
        // The wrist just under the bar, fingers up over it.
        hl::GameObject* grip = hl::GameObject::Create(side < 0.0f ? "LeftGrip" : "RightGrip", rig.trolley);
        grip->GetTransform().SetLocalPosition(Vec3(side * kGripHalfSpan, -kGripDrop - 0.05f, -0.01f));
        // The hand mesh extends down its bone's negative y, so a half turn about z points the
        // fingers up.
        grip->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 180.0f));
        (side < 0.0f ? rig.leftGrip : rig.rightGrip) = &grip->GetTransform();
    }
    return rig;
}

// --- bird ----------------------------------------------------------------------------------------

BirdBone ParentBone(BirdBone bone) noexcept { return kBirdParents[static_cast<std::size_t>(bone)]; }

// Walks from the bone up to the root, putting each ancestor in front: LeftWing gives
// "Body/LeftWing" and Body gives just "Body". The root's own name is left out, so the path is
// relative to the root. The bone must be a real one, not Count, which has no entry in the tables.
std::string BonePath(BirdBone bone) {
    std::string path(BoneName(bone));
    for (BirdBone b = ParentBone(bone); b != BirdBone::Count; b = ParentBone(b)) {
        // The separator goes in first because both inserts are at the front; the name then lands
        // before it.
        path.insert(0, "/");
        path.insert(0, BoneName(b));
    }
    return path;
}

BirdRig BuildBird(std::string name, hl::Transform* parent) {
    BirdRig rig;
    rig.root = hl::GameObject::Create(std::move(name), parent);
    for (int i = 0; i < kBirdBoneCount; ++i) {
        const auto bone = static_cast<BirdBone>(i);
        const BirdBone up = ParentBone(bone);
        // Works only while BirdBone lists a parent before its children; otherwise this entry would
        // still be null when the child is made.
        hl::Transform* under = up == BirdBone::Count ? &rig.root->GetTransform() : rig.bones[static_cast<std::size_t>(up)];
        rig.bones[static_cast<std::size_t>(i)] = &Part(std::string(BoneName(bone)), BirdMesh(bone), under, BirdRestOffset(bone))->GetTransform();
    }
    return rig;
}

// --- crowd ---------------------------------------------------------------------------------------

Humanoid BuildCrowdPerson(std::string name, int index, hl::Transform* parent) {
    const auto schemes = looks::Crowd();
    const auto n = static_cast<int>(schemes.size());
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again. With six schemes, index 7 gives 1 and index -1 gives 5.
    const HumanoidLook& look = schemes[static_cast<std::size_t>(((index % n) + n) % n)];
    return BuildHumanoid(std::move(name), MakeHumanoidParts(look), parent);
}

}  // namespace content
