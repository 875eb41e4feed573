/*
 * Builds the human body used by the characters: a tree of bone objects with a rigid low-poly mesh
 * on most of them. Three tables keyed by HumanBone work together: the parents, the rest offsets
 * and the part meshes. MakeHumanoidParts first turns a look into a set of meshes, and
 * BuildHumanoid or BuildHumanoidOn then creates the bones and attaches those meshes. Lengths are
 * shared between offsets and meshes, so that a limb's mesh ends near the joint where the next bone
 * starts.
 */
#include "content/assets/Humanoid.h"

#include <cstddef>

#include "content/assets/LowPolyMesh.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

namespace {

using hl::Color;
using hl::Vec2;
using hl::Vec3;
using B = HumanBone;

// Count converts to one past the last entry, so it must not be used to index the bone arrays.
constexpr std::size_t Index(HumanBone bone) noexcept { return static_cast<std::size_t>(bone); }

// Entry i is the parent of bone i, so this order must match the HumanBone enum exactly. Count
// marks the top of the tree and appears only for the hips.
constexpr std::array<HumanBone, kHumanBoneCount> kParents{
    B::Count,         B::Hips,         B::Spine,        B::Chest,        B::Neck,         B::Chest,       B::LeftShoulder,
    B::LeftUpperArm,  B::LeftLowerArm, B::Chest,        B::RightShoulder, B::RightUpperArm, B::RightLowerArm, B::Hips,
    B::LeftUpperLeg,  B::LeftLowerLeg, B::Hips,         B::RightUpperLeg, B::RightLowerLeg,
};

// --- rest offsets from the parent bone ---
constexpr float kSpineRise = 0.10f;
constexpr float kChestRise = 0.15f;
constexpr float kNeckRise = 0.22f;  // from the chest
// The rises add up along the spine: 0.10 + 0.15 + 0.22 + 0.07 puts the head joint 0.54 above the
// hips.
constexpr float kHeadRise = 0.07f;
constexpr Vec3 kShoulderOffset{0.08f, 0.17f, 0.0f};  // from the chest, x mirrored per side
// Added to the shoulder's own 0.08, this puts the arm joint 0.20 from the body's middle line.
constexpr float kUpperArmOut = 0.12f;                // shoulder bone to the arm's joint
constexpr Vec3 kUpperLegOffset{0.10f, -0.04f, 0.0f};  // from the hips

// --- part sizes ---
constexpr float kFootHeight = 0.08f;
constexpr int kLimbSides = 6;
constexpr int kHeadSegments = 10;
constexpr int kHeadRings = 7;
constexpr Color kHelmetStrap{0.12f, 0.12f, 0.14f, 1.0f};

// Scales red, green and blue and keeps alpha. Nothing is clamped, so the factor should lie between
// 0 and 1.
Color Darker(const Color& c, float f) noexcept { return Color{c.r * f, c.g * f, c.b * f, c.a}; }

hl::MeshPtr HeadMesh(const HumanoidLook& look) {
    using humanoid::kHeadRadius;
    LowPolyMesh m("Head");
    // The skull's centre is above the head bone, so the head turns about its base. Eyes and
    // headwear are placed relative to this centre and move with it.
    const Vec3 centre(0.0f, 0.19f, 0.0f);
    m.Ellipsoid(centre, Vec3(kHeadRadius + 0.01f, kHeadRadius, kHeadRadius), kHeadSegments, kHeadRings, look.skin);
    // Two dark eyes and nothing else on the face.
    for (float side : {-1.0f, 1.0f}) {
        m.Ellipsoid(centre + Vec3(side * 0.075f, -0.015f, 0.188f), Vec3(0.028f, 0.043f, 0.025f), 6, 4, looks::kEyes);
    }
    switch (look.headWear) {
        case HeadWear::Hair:
            // A cap of hair over the crown, longer at the back.
            m.Ellipsoid(centre + Vec3(0.0f, 0.012f, -0.012f), Vec3(kHeadRadius + 0.025f, kHeadRadius + 0.012f, kHeadRadius + 0.02f),
                        kHeadSegments, kHeadRings, look.hair, 0, 3);
            // Reaches from 0.09 above the skull's centre to 0.11 below it, at the back only
            // (negative z), which gives the longer hair behind.
            m.Box(centre + Vec3(0.0f, -0.01f, -0.13f), Vec3(0.34f, 0.2f, 0.12f), look.hair);
            break;
        case HeadWear::Helmet:
            m.Ellipsoid(centre + Vec3(0.0f, 0.02f, -0.01f), Vec3(kHeadRadius + 0.04f, kHeadRadius + 0.03f, kHeadRadius + 0.04f),
                        kHeadSegments, kHeadRings, look.accent, 0, 3);
            for (float side : {-1.0f, 1.0f}) {
                // Straps start at the skull's middle height and run 0.16 down each side.
                m.Box(centre + Vec3(side * (kHeadRadius + 0.005f), -0.08f, 0.0f), Vec3(0.02f, 0.16f, 0.04f), kHelmetStrap);
            }
            break;
        case HeadWear::Cap:
            m.Ellipsoid(centre + Vec3(0.0f, 0.015f, -0.01f), Vec3(kHeadRadius + 0.025f, kHeadRadius + 0.015f, kHeadRadius + 0.025f),
                        kHeadSegments, kHeadRings, look.accent, 0, 3);
            // The peak spans z from 0.12 to 0.28, so it starts within the cap and juts out over
            // the face.
            m.Box(centre + Vec3(0.0f, 0.07f, 0.2f), Vec3(0.3f, 0.025f, 0.16f), Darker(look.accent, 0.85f));
            break;
    }
    return m.Finish();
}

// Each mesh is modelled in its bone's own space with the joint at the origin and limbs hanging
// down negative y. A left and right pair share one shape, which works because these parts are
// symmetrical in x.
hl::MeshPtr PartMesh(HumanBone bone, const HumanoidLook& look) {
    using namespace humanoid;
    const Color sleeve = look.shirt;
    const Color forearm = look.longSleeves ? look.shirt : look.skin;
    const Color shirtShade = Darker(look.shirt, 0.9f);
    switch (bone) {
        case B::Hips: {
            LowPolyMesh m("Hips");
            m.TaperedBox(-0.09f, 0.05f, Vec2(0.30f, 0.20f), Vec2(0.32f, 0.21f), look.trousers);
            m.Box(Vec3(0.0f, 0.055f, 0.0f), Vec3(0.335f, 0.045f, 0.22f), look.accent);  // belt
            return m.Finish();
        }
        case B::Spine: {
            LowPolyMesh m("Spine");
            // Runs up to 0.16 while the chest bone sits at 0.15, so the two boxes overlap
            // slightly. The top width of 0.34 equals the chest's bottom width, which keeps the
            // outline continuous.
            m.TaperedBox(-0.02f, 0.16f, Vec2(0.31f, 0.20f), Vec2(0.34f, 0.215f), shirtShade);
            return m.Finish();
        }
        case B::Chest: {
            LowPolyMesh m("Chest");
            m.TaperedBox(0.0f, 0.24f, Vec2(0.34f, 0.22f), Vec2(0.44f, 0.24f), look.shirt);
            return m.Finish();
        }
        case B::Neck: {
            LowPolyMesh m("Neck");
            m.Prism(Vec3(0.0f, -0.03f, 0.0f), Vec3(0.0f, 0.09f, 0.0f), 0.06f, 0.06f, kLimbSides, look.skin);
            return m.Finish();
        }
        case B::Head:
            return HeadMesh(look);
        case B::LeftUpperArm:
        case B::RightUpperArm: {
            LowPolyMesh m("UpperArm");
            // A ball round the joint fills the shoulder when the arm swings; the shoulder bone
            // itself draws nothing.
            m.Ellipsoid(Vec3(0.0f, -0.01f, 0.0f), Vec3(0.085f), 6, 4, sleeve);
            m.Prism(Vec3(0.0f), Vec3(0.0f, -kUpperArmLength, 0.0f), 0.07f, 0.06f, kLimbSides, sleeve);
            return m.Finish();
        }
        case B::LeftLowerArm:
        case B::RightLowerArm: {
            LowPolyMesh m("LowerArm");
            m.Prism(Vec3(0.0f, 0.01f, 0.0f), Vec3(0.0f, -kLowerArmLength, 0.0f), 0.058f, 0.05f, kLimbSides, forearm);
            return m.Finish();
        }
        case B::LeftHand:
        case B::RightHand: {
            LowPolyMesh m("Hand");
            m.Ellipsoid(Vec3(0.0f, -0.05f, 0.0f), Vec3(0.05f, 0.066f, 0.056f), 6, 4, look.skin);
            return m.Finish();
        }
        case B::LeftUpperLeg:
        case B::RightUpperLeg: {
            LowPolyMesh m("UpperLeg");
            m.Prism(Vec3(0.0f, 0.03f, 0.0f), Vec3(0.0f, -kUpperLegLength, 0.0f), 0.095f, 0.08f, kLimbSides, look.trousers);
            return m.Finish();
        }
        case B::LeftLowerLeg:
        case B::RightLowerLeg: {
            LowPolyMesh m("LowerLeg");
            m.Prism(Vec3(0.0f, 0.01f, 0.0f), Vec3(0.0f, -kLowerLegLength + 0.02f, 0.0f), 0.075f, 0.065f, kLimbSides,
                    look.trousers);
            return m.Finish();
        }
        case B::LeftFoot:
        case B::RightFoot: {
            LowPolyMesh m("Foot");
            // The box hangs from the ankle down to the sole and is shifted forward, from -0.08 at
            // the heel to 0.17 at the toes.
            m.Box(Vec3(0.0f, -kFootHeight * 0.5f, 0.045f), Vec3(0.12f, kFootHeight, 0.25f), look.shoes);
            return m.Finish();
        }
        // Shoulders exist only as joints. The null mesh tells BuildHumanoidOn to create the bone
        // without a renderer.
        case B::LeftShoulder:
        case B::RightShoulder:
        case B::Count:
            break;
    }
    return nullptr;
}

}  // namespace

HumanBone ParentBone(HumanBone bone) noexcept { return kParents[Index(bone)]; }

// The ancestors are put in front one at a time until the hips have been added. The path for
// LeftHand passes through Hips, Spine, Chest, LeftShoulder, LeftUpperArm and LeftLowerArm,
// separated by slashes. The root object's name is not part of it.
std::string BonePath(HumanBone bone) {
    std::string path(BoneName(bone));
    for (HumanBone b = ParentBone(bone); b != B::Count; b = ParentBone(b)) {
        path.insert(0, "/");
        path.insert(0, BoneName(b));
    }
    return path;
}

// Local offset of a bone from its parent in the rest pose; for the hips it is measured from the
// root. Left bones are at negative x. BuildHumanoidOn uses these for every bone but the hips,
// whose place its caller passes in.
hl::Vec3 humanoid::RestOffset(HumanBone bone) noexcept {
    const float left = -1.0f, right = 1.0f;
    switch (bone) {
        case B::Hips: return Vec3(0.0f, kHipHeight, 0.0f);
        case B::Spine: return Vec3(0.0f, kSpineRise, 0.0f);
        case B::Chest: return Vec3(0.0f, kChestRise, 0.0f);
        case B::Neck: return Vec3(0.0f, kNeckRise, 0.0f);
        case B::Head: return Vec3(0.0f, kHeadRise, 0.0f);
        case B::LeftShoulder: return Vec3(left * kShoulderOffset.x, kShoulderOffset.y, 0.0f);
        case B::RightShoulder: return Vec3(right * kShoulderOffset.x, kShoulderOffset.y, 0.0f);
        case B::LeftUpperArm: return Vec3(left * kUpperArmOut, 0.0f, 0.0f);
        case B::RightUpperArm: return Vec3(right * kUpperArmOut, 0.0f, 0.0f);
        case B::LeftLowerArm:
        case B::RightLowerArm: return Vec3(0.0f, -kUpperArmLength, 0.0f);
        case B::LeftHand:
        case B::RightHand: return Vec3(0.0f, -kLowerArmLength, 0.0f);
        case B::LeftUpperLeg: return Vec3(left * kUpperLegOffset.x, kUpperLegOffset.y, 0.0f);
        case B::RightUpperLeg: return Vec3(right * kUpperLegOffset.x, kUpperLegOffset.y, 0.0f);
        case B::LeftLowerLeg:
        case B::RightLowerLeg: return Vec3(0.0f, -kUpperLegLength, 0.0f);
        case B::LeftFoot:
        case B::RightFoot: return Vec3(0.0f, -kLowerLegLength, 0.0f);
        case B::Count: break;
    }
    return Vec3(0.0f);
}

std::span<const HumanoidLook> looks::Crowd() noexcept {
    // Static storage keeps the returned span valid after the call. The entries are filled by
    // position, so reordering the colour fields of HumanoidLook would swap colours here without a
    // compile error.
    static constexpr HumanoidLook kCrowd[] = {
        {"Teal", {0.93f, 0.72f, 0.56f, 1.0f}, {0.85f, 0.62f, 0.22f, 1.0f}, {0.10f, 0.66f, 0.62f, 1.0f},
         {0.30f, 0.28f, 0.34f, 1.0f}, {0.55f, 0.30f, 0.18f, 1.0f}, {0.98f, 0.45f, 0.20f, 1.0f}},
        {"Berry", {0.62f, 0.42f, 0.30f, 1.0f}, {0.10f, 0.08f, 0.08f, 1.0f}, {0.78f, 0.22f, 0.56f, 1.0f},
         {0.20f, 0.26f, 0.48f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}, {0.98f, 0.85f, 0.25f, 1.0f}, HeadWear::Cap},
        {"Lime", {0.98f, 0.82f, 0.68f, 1.0f}, {0.62f, 0.22f, 0.10f, 1.0f}, {0.55f, 0.80f, 0.22f, 1.0f},
         {0.42f, 0.30f, 0.20f, 1.0f}, {0.25f, 0.25f, 0.28f, 1.0f}, {0.20f, 0.45f, 0.90f, 1.0f}},
        {"Sky", {0.45f, 0.30f, 0.22f, 1.0f}, {0.08f, 0.07f, 0.07f, 1.0f}, {0.30f, 0.58f, 0.95f, 1.0f},
         {0.88f, 0.86f, 0.80f, 1.0f}, {0.70f, 0.20f, 0.20f, 1.0f}, {0.95f, 0.30f, 0.30f, 1.0f}, HeadWear::Hair, true},
        {"Violet", {0.86f, 0.64f, 0.50f, 1.0f}, {0.95f, 0.88f, 0.60f, 1.0f}, {0.52f, 0.34f, 0.86f, 1.0f},
         {0.14f, 0.14f, 0.18f, 1.0f}, {0.90f, 0.60f, 0.15f, 1.0f}, {0.25f, 0.80f, 0.60f, 1.0f}, HeadWear::Cap},
        {"Coral", {0.72f, 0.50f, 0.36f, 1.0f}, {0.25f, 0.15f, 0.10f, 1.0f}, {1.00f, 0.50f, 0.40f, 1.0f},
         {0.22f, 0.40f, 0.40f, 1.0f}, {0.95f, 0.92f, 0.85f, 1.0f}, {0.35f, 0.30f, 0.80f, 1.0f}},
    };
    return kCrowd;
}

// Entries for bones without a mesh are left null. The result is not tied to any object, so one set
// can dress several bodies.
HumanoidParts MakeHumanoidParts(const HumanoidLook& look) {
    HumanoidParts parts;
    for (int i = 0; i < kHumanBoneCount; ++i) parts.meshes[static_cast<std::size_t>(i)] = PartMesh(static_cast<HumanBone>(i), look);
    return parts;
}

// Hangs the bones on an object that already exists, without changing that object's own transform
// or components. The root must outlive the returned struct, which holds plain pointers to it and
// to the bones.
Humanoid BuildHumanoidOn(hl::GameObject& root, const HumanoidParts& parts, const hl::Vec3& hips) {
    Humanoid h;
    h.root = &root;
    // HumanBone lists every parent before its children, so one pass in order builds the tree.
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const HumanBone parent = ParentBone(bone);
        // The parent's entry in h.bones was filled in an earlier round of this loop; only the hips
        // attach straight to the root.
        hl::Transform* parentTransform = parent == B::Count ? &root.GetTransform() : h.bones[Index(parent)];
        hl::GameObject* object = hl::GameObject::Create(std::string(BoneName(bone)), parentTransform);
        // Only the hips take the caller's position. The other bones hang from them, so the whole
        // body shifts along, as when the rider is placed below its line.
        object->GetTransform().SetLocalPosition(bone == B::Hips ? hips : humanoid::RestOffset(bone));
        if (const hl::MeshPtr& mesh = parts.meshes[static_cast<std::size_t>(i)]) {
            // The mesh pointer is copied and not moved, because parts stays the caller's and may
            // be used again.
            object->AddComponent<hl::MeshFilter>(mesh);
            object->AddComponent<hl::MeshRenderer>(hl::Material::Lit(Color::kWhite));
        }
        h.bones[Index(bone)] = &object->GetTransform();
    }
    return h;
}

// Creates a fresh root under the parent and leaves the rest to BuildHumanoidOn, so both ways of
// building give the same bone tree.
Humanoid BuildHumanoid(std::string name, const HumanoidParts& parts, hl::Transform* parent, const hl::Vec3& hips) {
    hl::GameObject* root = hl::GameObject::Create(std::move(name), parent);
    return BuildHumanoidOn(*root, parts, hips);
}

}  // namespace content
