/*
 * Builds the keyframed animation clips for the walker, the crowd, the zipline rider and the bird
 * entirely in code, as joint turns in degrees and offsets of the hips or body. Humanoid functions
 * create a HumanClip for their length and hip rest position, chain calls that scale fractional
 * keys to seconds and add curves to one AnimationClip, then hand it out through Done. Bird
 * functions fill an AnimationClip directly through small helpers. No state is shared between
 * calls, so each call makes a new clip. Looping clips end on the pose they start with, and clips
 * that follow one another are matched at their ends by hand.
 */
#include "content/assets/CharacterClips.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/assets/Characters.h"
#include "content/assets/Humanoid.h"
#include "platform/animation/AnimationClip.h"

namespace content::clips {

namespace {

using hl::Vec3;
using B = HumanBone;

// A key at a fraction (0..1) of the clip's length.
struct Pose {
    // A fraction rather than a time, so changing a clip's length rescales its keys together: 0.25
    // in a clip of 0.8 seconds becomes a key at 0.2 seconds.
    float at;
    // Euler angles in degrees for a rotation, or an offset from the rest position when passed to
    // Hips or BirdLift.
    Vec3 value;
};
using Poses = std::initializer_list<Pose>;

// Reflection across the body's middle plane: turns about x stay, turns about y and z flip.
constexpr Vec3 Mirror(const Vec3& euler) noexcept { return Vec3(euler.x, -euler.y, -euler.z); }

// Only the paired left-side bones have a twin. Any other bone comes back as itself, so passing the
// spine or a right limb to Both or Stride would give the same path a second, mirrored curve.
constexpr HumanBone Twin(HumanBone left) noexcept {
    switch (left) {
        case B::LeftShoulder: return B::RightShoulder;
        case B::LeftUpperArm: return B::RightUpperArm;
        case B::LeftLowerArm: return B::RightLowerArm;
        case B::LeftHand: return B::RightHand;
        case B::LeftUpperLeg: return B::RightUpperLeg;
        case B::LeftLowerLeg: return B::RightLowerLeg;
        case B::LeftFoot: return B::RightFoot;
        default: return left;
    }
}

// Authoring a clip for the humanoid: keys at fractions of the length, limbs given for the left side.
class HumanClip {
public:
    HumanClip(std::string name, float seconds, bool loop, const Vec3& hips)
        : clip_(std::make_shared<hl::AnimationClip>(std::move(name), seconds, loop)), length_(seconds), hips_(hips) {}

    // Writes one bone only, with no mirroring, so it also serves the middle bones and poses that
    // differ between the sides. The braces behind Poses live only as long as the call, which is
    // why the keys are copied into a vector.
    HumanClip& Rot(HumanBone bone, Poses poses) {
        std::vector<hl::Key<Vec3>> keys;
        for (const Pose& p : poses) keys.push_back({p.at * length_, p.value});
        clip_->Rotation(BonePath(bone), keys);
        return *this;
    }
    // The same motion on both sides at once, the right side mirrored.
    HumanClip& Both(HumanBone left, Poses poses) {
        // The left side takes the poses as given. A turn purely about x is the same on both sides,
        // while an upper arm at z -22 gives +22 on the right.
        Rot(left, poses);
        std::vector<hl::Key<Vec3>> keys;
        for (const Pose& p : poses) keys.push_back({p.at * length_, Mirror(p.value)});
        clip_->Rotation(BonePath(Twin(left)), keys);
        return *this;
    }
    // A cycle on the left limb; the right limb does the mirror of it half a cycle later. The poses
    // must hold keys at 0, 0.5 and 1, the last equal to the first.
    HumanClip& Stride(HumanBone left, Poses poses) {
        Rot(left, poses);
        std::vector<hl::Key<Vec3>> keys;
        for (const Pose& p : poses) {
            // The key at 1 repeats the one at 0. Shifted as well, it would land on 0.5 a second
            // time and leave two keys at one moment.
            if (p.at >= 1.0f) continue;
            // The shift wraps round the end of the cycle: left keys at 0, 0.25, 0.5 and 0.75
            // become right keys at 0.5, 0.75, 0 and 0.25.
            keys.push_back({std::fmod(p.at + 0.5f, 1.0f) * length_, Mirror(p.value)});
        }
        // Wrapping leaves the later half of the poses in front in time but behind in the vector,
        // so the keys need sorting before the first one can be used to close the loop.
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        // Only a pose at exactly 0.5 wraps to time 0. That sum is exact in floating point, so
        // comparing with 0 is reliable here.
        assert(!keys.empty() && keys.front().time == 0.0f && "a stride needs a key half way through");
        // Closes the right limb's loop with its own first value, which is the mirror of the left
        // limb's pose at 0.5, not of its pose at 1.
        keys.push_back({length_, keys.front().value});
        clip_->Rotation(BonePath(Twin(left)), keys);
        return *this;
    }
    // The hips' place, as offsets from where they rest.
    HumanClip& Hips(Poses offsets) {
        std::vector<hl::Key<Vec3>> keys;
        // Keys hold the full position, not the offset, so the same offsets fit bodies of different
        // hip heights. A clip that never calls Hips has no position curve at all.
        for (const Pose& p : offsets) keys.push_back({p.at * length_, hips_ + p.value});
        clip_->Position(BonePath(B::Hips), keys);
        return *this;
    }
    // Takes a fraction like the poses do, and stores the event at the matching second.
    HumanClip& Event(float at, std::string operation) {
        clip_->Event(at * length_, std::move(operation));
        return *this;
    }
    // The builder keeps its own pointer to the same clip, so further calls on it after Done would
    // still change the clip already handed out.
    [[nodiscard]] ClipPtr Done() { return clip_; }

private:
    // The one clip that the builder's calls add curves and events to.
    std::shared_ptr<hl::AnimationClip> clip_;
    // Seconds; must equal the clip's own length, or the last key would miss the end of the loop.
    float length_;
    // Rest position of the hips, read only by Hips.
    Vec3 hips_;
};

// --- shared poses (left side) ---
constexpr Vec3 kRodUpperArm{-24.0f, 0.0f, -22.0f};  // both fists on the rod in front of the belly
constexpr Vec3 kRodLowerArm{-81.0f, 0.0f, 0.0f};
constexpr Vec3 kGripUpperArm{-18.0f, 0.0f, -180.0f};  // straight up to the handle bar, elbows soft
constexpr Vec3 kGripLowerArm{-36.0f, 0.0f, 0.0f};
constexpr Vec3 kRelaxedUpperArm{2.0f, 0.0f, -6.0f};
constexpr Vec3 kRelaxedLowerArm{-10.0f, 0.0f, 0.0f};
// The balance stance's legs: knees bent, feet flat, set in toward the line under the body.
constexpr Vec3 kStanceUpperLeg{-25.0f, 0.0f, 8.0f};
// Thigh, knee and foot turns about x add up to zero, -25 + 45 - 20, which keeps the sole flat.
// Change one and another has to make up for it.
constexpr Vec3 kStanceLowerLeg{45.0f, 0.0f, 0.0f};
constexpr Vec3 kStanceFoot{-20.0f, 0.0f, 0.0f};
constexpr Vec3 kStanceHips{0.0f, -0.05f, 0.0f};

// One key per joint, for arms that stay still through the clip. It writes both upper and lower
// arms, so a clip that calls it should not key those four joints itself.
void HoldRod(HumanClip& c) {
    c.Both(B::LeftUpperArm, {{0.0f, kRodUpperArm}});
    c.Both(B::LeftLowerArm, {{0.0f, kRodLowerArm}});
}

void Grip(HumanClip& c) {
    c.Both(B::LeftUpperArm, {{0.0f, kGripUpperArm}});
    c.Both(B::LeftLowerArm, {{0.0f, kGripLowerArm}});
}

// The ordinary walk's legs and hips over one cycle, the left heel striking at 0.
void WalkLegs(HumanClip& c, float stride, float bounce) {
    // The right leg gets the pose of half a cycle away. With a stride of 26 the left thigh starts
    // at -26, reaching forward, while the right starts at 26 * 0.85 = 22.1, trailing behind.
    c.Stride(B::LeftUpperLeg, {{0.0f, {-stride, 0, 0}}, {0.25f, {-5, 0, 0}}, {0.5f, {stride * 0.85f, 0, 0}},
                               {0.75f, {-stride * 0.7f, 0, 0}}, {1.0f, {-stride, 0, 0}}});
    c.Stride(B::LeftLowerLeg, {{0.0f, {5, 0, 0}}, {0.25f, {8, 0, 0}}, {0.5f, {18, 0, 0}}, {0.75f, {58, 0, 0}}, {1.0f, {5, 0, 0}}});
    c.Stride(B::LeftFoot, {{0.0f, {-12, 0, 0}}, {0.25f, {0, 0, 0}}, {0.5f, {22, 0, 0}}, {0.75f, {4, 0, 0}}, {1.0f, {-12, 0, 0}}});
    // Two dips in each cycle, one for each heel strike, with the sideways shift going to the
    // standing foot in between. A negative bounce turns the dips into rises: -0.03 puts the hips
    // 0.03 above rest at 0 and 0.5.
    c.Hips({{0.0f, {0, -bounce, 0}},
            {0.25f, {-0.015f, 0, 0}},
            {0.5f, {0, -bounce, 0}},
            {0.75f, {0.015f, 0, 0}},
            {1.0f, {0, -bounce, 0}}});
    // The pelvis turns with the stride. The walks built on this turn the chest the opposite way,
    // so that the shoulders do not swing along with it.
    c.Rot(B::Hips, {{0.0f, {0, 5, 0}}, {0.5f, {0, -5, 0}}, {1.0f, {0, 5, 0}}});
}

// Shared by the walker, who holds the rod, and by the crowd and the rider, whose arms hang loose.
// Only the arm curves depend on the flag.
ClipPtr StandingIdle(std::string name, const Vec3& hips, bool rod) {
    HumanClip c(std::move(name), 4.0f, true, hips);
    if (rod) {
        // The sway is about x alone, which mirroring leaves unchanged, so both fists rise and sink
        // together and the rod stays level.
        c.Both(B::LeftUpperArm, {{0.0f, kRodUpperArm}, {0.5f, kRodUpperArm + Vec3(2, 0, 0)}, {1.0f, kRodUpperArm}});
        c.Both(B::LeftLowerArm, {{0.0f, kRodLowerArm}});
    } else {
        c.Both(B::LeftUpperArm, {{0.0f, kRelaxedUpperArm}, {0.5f, kRelaxedUpperArm + Vec3(-3, 0, -2)}, {1.0f, kRelaxedUpperArm}});
        c.Both(B::LeftLowerArm, {{0.0f, kRelaxedLowerArm}, {0.5f, kRelaxedLowerArm + Vec3(-6, 0, 0)}, {1.0f, kRelaxedLowerArm}});
    }
    // Weight over the left foot, then the right.
    c.Hips({{0.0f, {0, 0, 0}}, {0.25f, {-0.02f, -0.005f, 0}}, {0.5f, {0, 0, 0}}, {0.75f, {0.02f, -0.005f, 0}}, {1.0f, {0, 0, 0}}});
    c.Rot(B::Hips, {{0.0f, {0, 0, 0}}, {0.25f, {0, 0, 2}}, {0.5f, {0, 0, 0}}, {0.75f, {0, 0, -2}}, {1.0f, {0, 0, 0}}});
    // The spine bends against the hips by the same 2 degrees about z, so the chest stays upright
    // while the weight moves from foot to foot.
    c.Rot(B::Spine, {{0.0f, {2, 0, 0}}, {0.25f, {2, 0, -2}}, {0.5f, {2, 0, 0}}, {0.75f, {2, 0, 2}}, {1.0f, {2, 0, 0}}});
    c.Rot(B::Chest, {{0.0f, {0, 0, 0}}, {0.5f, {-3, 0, 0}}, {1.0f, {0, 0, 0}}});  // breathing
    // Pairs of equal keys hold each look: the head stays turned from 0.3 to 0.45, which is 1.2 to
    // 1.8 seconds, before it goes to the other side.
    c.Rot(B::Head, {{0.0f, {0, 0, 0}}, {0.3f, {2, 14, 0}}, {0.45f, {2, 14, 0}}, {0.7f, {-2, -10, 0}}, {0.85f, {-2, -10, 0}},
                    {1.0f, {0, 0, 0}}});
    c.Both(B::LeftUpperLeg, {{0.0f, {0, 0, 0}}, {0.25f, {0, 0, 2}}, {0.75f, {0, 0, -2}}, {1.0f, {0, 0, 0}}});
    c.Both(B::LeftLowerLeg, {{0.0f, {2, 0, 0}}});
    return c.Done();
}

ClipPtr ZiplineLean(std::string name, const Vec3& hips, float side) {
    // side +1 leans left: the body swings round the bar so the head goes left and the legs right.
    constexpr float kTilt = 14.0f;
    HumanClip c(std::move(name), 1.6f, true, hips);
    // Sideways travel of the hips as they swing about the bar: the sine of the tilt times the
    // height between them. The sine of 14 degrees is about 0.242, so a height of 1 moves them
    // 0.242. The absolute value leaves the direction to side alone.
    const float swing = std::sin(kTilt * hl::Mathf::kDeg2Rad) * std::fabs(hips.y + rider::kGripDrop);
    c.Hips({{0.0f, {side * swing, 0.02f, 0}}, {0.5f, {side * swing * 1.1f, 0.02f, 0}}, {1.0f, {side * swing, 0.02f, 0}}});
    c.Rot(B::Hips, {{0.0f, {0, 0, side * kTilt}}, {0.5f, {0, 0, side * kTilt * 1.15f}}, {1.0f, {0, 0, side * kTilt}}});
    c.Rot(B::Spine, {{0.0f, {4, 0, side * 4}}});
    c.Rot(B::Chest, {{0.0f, {2, 0, side * 3}}});
    // Turned back against the lean about y, but tilted further along with it about z.
    c.Rot(B::Head, {{0.0f, {-8, side * -6, side * 6}}});
    // The arms keep reaching straight up to the bar from the tilted chest.
    const float chestTilt = side * (kTilt + 7.0f);
    // Both arms subtract the same tilt instead of mirroring it. Leaning left gives -180 - 21 + 4 =
    // -197 here and 163 on the right; leaning right swaps the sizes, -163 and 197. This is why Rot
    // is used for each arm, not Both.
    c.Rot(B::LeftUpperArm, {{0.0f, {kGripUpperArm.x, 0, -180.0f - chestTilt + side * 4.0f}}});
    c.Rot(B::RightUpperArm, {{0.0f, {kGripUpperArm.x, 0, 180.0f - chestTilt + side * 4.0f}}});
    c.Both(B::LeftLowerArm, {{0.0f, kGripLowerArm}});
    // Legs trail out together, knees bent.
    const Vec3 thigh(-20.0f, 0.0f, side * 8.0f);
    // Both thighs take the same sign about z, so the legs swing to one side together; Both would
    // have spread them apart.
    c.Rot(B::LeftUpperLeg, {{0.0f, thigh}, {0.5f, thigh + Vec3(-6, 0, side * 2)}, {1.0f, thigh}});
    c.Rot(B::RightUpperLeg, {{0.0f, thigh + Vec3(4, 0, 0)}, {0.5f, thigh + Vec3(-2, 0, side * 2)}, {1.0f, thigh + Vec3(4, 0, 0)}});
    c.Both(B::LeftLowerLeg, {{0.0f, {32, 0, 0}}, {0.5f, {38, 0, 0}}, {1.0f, {32, 0, 0}}});
    c.Both(B::LeftFoot, {{0.0f, {30, 0, 0}}});
    return c.Done();
}

// The bird's bones.
std::string BirdPath(BirdBone bone) { return BonePath(bone); }

// Left-wing keys at fractions of `length`, and the right wing's mirror.
void Wings(hl::AnimationClip& clip, float length, Poses poses) {
    // Unlike Stride there is no half-cycle shift: the two wings beat at the same moments.
    std::vector<hl::Key<Vec3>> left, right;
    for (const Pose& p : poses) {
        left.push_back({p.at * length, p.value});
        right.push_back({p.at * length, Mirror(p.value)});
    }
    clip.Rotation(BirdPath(BirdBone::LeftWing), left);
    clip.Rotation(BirdPath(BirdBone::RightWing), right);
}

void BirdRot(hl::AnimationClip& clip, BirdBone bone, float length, Poses poses, bool mirrored = false) {
    std::vector<hl::Key<Vec3>> keys;
    for (const Pose& p : poses) keys.push_back({p.at * length, p.value});
    clip.Rotation(BirdPath(bone), keys);
    if (mirrored) {
        // Only the left leg has a twin here. With mirrored set, any other bone would have its path
        // written twice, the second time with the mirrored turns.
        const BirdBone twin = bone == BirdBone::LeftLeg ? BirdBone::RightLeg : bone;
        std::vector<hl::Key<Vec3>> m;
        for (const Pose& p : poses) m.push_back({p.at * length, Mirror(p.value)});
        clip.Rotation(BirdPath(twin), m);
    }
}

// The body's height offsets above where it rests.
void BirdLift(hl::AnimationClip& clip, float length, Poses offsets) {
    std::vector<hl::Key<Vec3>> keys;
    // The offset is added to the body's standing height, so 0 means perched and kHover means
    // flying on the spot.
    for (const Pose& p : offsets) keys.push_back({p.at * length, Vec3(0.0f, bird::kBodyHeight, 0.0f) + p.value});
    clip.Position(BirdPath(BirdBone::Body), keys);
}

constexpr Vec3 kFoldedWing{6.0f, -82.0f, 12.0f};  // laid back along the body
constexpr float kHover = 0.3f;                     // how far the body rises while flying on the spot

}  // namespace

// --- the slackline walker ------------------------------------------------------------------------

ClipPtr Idle(const Vec3& hips) { return StandingIdle("Idle", hips, true); }

// WalkLegs has already keyed the legs, the hips and their turn, and HoldRod the arms, so only the
// spine, chest and head are left to key.
ClipPtr PlatformWalk(const Vec3& hips) {
    HumanClip c("PlatformWalk", 0.8f, true, hips);
    WalkLegs(c, 26.0f, 0.03f);
    HoldRod(c);
    c.Rot(B::Spine, {{0.0f, {4, 0, 0}}});
    c.Rot(B::Chest, {{0.0f, {0, -3, 0}}, {0.5f, {0, 3, 0}}, {1.0f, {0, -3, 0}}});
    c.Rot(B::Head, {{0.0f, {-2, 2, 0}}, {0.5f, {-2, -2, 0}}, {1.0f, {-2, 2, 0}}});
    return c.Done();
}

ClipPtr RopeWalk(const Vec3& hips) {
    HumanClip c("RopeWalk", 1.2f, true, hips);
    // The thigh keeps 6 to 8 degrees about z throughout, which sets both feet in toward the line
    // of the rope. While a foot carries the weight its joint turns cancel, as at 0.25: -24 + 44 -
    // 20 = 0.
    c.Stride(B::LeftUpperLeg, {{0.0f, {-36, 0, 8}}, {0.25f, {-24, 0, 8}}, {0.5f, {-10, 0, 8}}, {0.75f, {-40, 0, 6}},
                               {1.0f, {-36, 0, 8}}});
    c.Stride(B::LeftLowerLeg, {{0.0f, {40, 0, 0}}, {0.25f, {44, 0, 0}}, {0.5f, {40, 0, 0}}, {0.75f, {70, 0, 0}}, {1.0f, {40, 0, 0}}});
    c.Stride(B::LeftFoot, {{0.0f, {-4, 0, 0}}, {0.25f, {-20, 0, 0}}, {0.5f, {8, 0, 0}}, {0.75f, {-14, 0, 0}}, {1.0f, {-4, 0, 0}}});
    // Low and steady, the weight over the foot on the rope.
    c.Hips({{0.0f, kStanceHips + Vec3(0, -0.012f, 0)},
            {0.25f, kStanceHips + Vec3(-0.03f, 0.005f, 0)},
            {0.5f, kStanceHips + Vec3(0, -0.012f, 0)},
            {0.75f, kStanceHips + Vec3(0.03f, 0.005f, 0)},
            {1.0f, kStanceHips + Vec3(0, -0.012f, 0)}});
    c.Rot(B::Hips, {{0.0f, {0, 3, 0}}, {0.25f, {0, 0, 3}}, {0.5f, {0, -3, 0}}, {0.75f, {0, 0, -3}}, {1.0f, {0, 3, 0}}});
    c.Rot(B::Spine, {{0.0f, {10, 0, 0}}, {0.25f, {10, 0, -3}}, {0.5f, {10, 0, 0}}, {0.75f, {10, 0, 3}}, {1.0f, {10, 0, 0}}});
    c.Rot(B::Chest, {{0.0f, {4, 0, 0}}});
    c.Rot(B::Head, {{0.0f, {-8, 0, 0}}});  // eyes on the rope ahead
    HoldRod(c);
    // Just after each foot is set on the rope.
    c.Event(0.04f, "LeftFoot").Event(0.54f, "RightFoot");
    return c.Done();
}

ClipPtr Balance(const Vec3& hips) {
    HumanClip c("Balance", 3.0f, true, hips);
    c.Both(B::LeftUpperLeg, {{0.0f, kStanceUpperLeg}});
    c.Both(B::LeftLowerLeg, {{0.0f, kStanceLowerLeg}});
    c.Both(B::LeftFoot, {{0.0f, kStanceFoot}});
    c.Hips({{0.0f, kStanceHips}, {0.25f, kStanceHips + Vec3(-0.02f, 0, 0)}, {0.75f, kStanceHips + Vec3(0.02f, 0, 0)},
            {1.0f, kStanceHips}});
    c.Rot(B::Hips, {{0.0f, {0, 0, 0}}, {0.25f, {0, 0, 2.5f}}, {0.75f, {0, 0, -2.5f}}, {1.0f, {0, 0, 0}}});
    c.Rot(B::Spine, {{0.0f, {9, 0, 0}}, {0.25f, {9, 0, -3}}, {0.75f, {9, 0, 3}}, {1.0f, {9, 0, 0}}});
    c.Rot(B::Chest, {{0.0f, {4, 0, 0}}});
    c.Rot(B::Head, {{0.0f, {-6, 0, 0}}, {0.5f, {-8, 0, 0}}, {1.0f, {-6, 0, 0}}});
    HoldRod(c);
    return c.Done();
}

// A single still pose: every joint has one key at 0. The body stands on the right leg, whose turns
// cancel to a flat foot (-22 + 42 - 20), with the hips moved 0.04 over it.
ClipPtr Wobble(const Vec3& hips) {
    HumanClip c("Wobble", 1.0f, false, hips);
    c.Hips({{0.0f, kStanceHips + Vec3(0.04f, -0.02f, 0)}});
    c.Rot(B::Hips, {{0.0f, {0, 6, -7}}});
    c.Rot(B::Spine, {{0.0f, {8, 8, 14}}});
    c.Rot(B::Chest, {{0.0f, {4, -10, -8}}});
    c.Rot(B::Head, {{0.0f, {-10, 16, 18}}});
    c.Rot(B::LeftUpperLeg, {{0.0f, {-30, 0, -32}}});  // kicked out to the side
    c.Rot(B::LeftLowerLeg, {{0.0f, {55, 0, 0}}});
    c.Rot(B::LeftFoot, {{0.0f, {-5, 0, 0}}});
    c.Rot(B::RightUpperLeg, {{0.0f, {-22, 0, -4}}});
    c.Rot(B::RightLowerLeg, {{0.0f, {42, 0, 0}}});
    c.Rot(B::RightFoot, {{0.0f, {-20, 0, 0}}});
    c.Rot(B::LeftShoulder, {{0.0f, {0, 0, -10}}});
    c.Rot(B::RightShoulder, {{0.0f, {0, 0, 4}}});
    HoldRod(c);
    return c.Done();
}

ClipPtr Jump(const Vec3& hips) {
    HumanClip c("Jump", 0.9f, false, hips);
    // Crouch at 0.22, stretch at 0.38, tuck at 0.55, land at 0.78. It starts and ends in the
    // balance stance, so it joins Balance without a jerk. In the crouch and the landing the soles
    // stay flat: -55 + 95 - 40 and -45 + 80 - 35 are both 0.
    c.Both(B::LeftUpperLeg, {{0.0f, kStanceUpperLeg}, {0.22f, {-55, 0, 8}}, {0.38f, {-5, 0, 6}}, {0.55f, {-70, 0, 6}},
                             {0.78f, {-45, 0, 8}}, {1.0f, kStanceUpperLeg}});
    c.Both(B::LeftLowerLeg, {{0.0f, kStanceLowerLeg}, {0.22f, {95, 0, 0}}, {0.38f, {5, 0, 0}}, {0.55f, {100, 0, 0}},
                             {0.78f, {80, 0, 0}}, {1.0f, kStanceLowerLeg}});
    c.Both(B::LeftFoot, {{0.0f, kStanceFoot}, {0.22f, {-40, 0, 0}}, {0.38f, {28, 0, 0}}, {0.55f, {10, 0, 0}},
                         {0.78f, {-35, 0, 0}}, {1.0f, kStanceFoot}});
    // The hips drop by 0.2 and 0.15 to match the bent knees at the same fractions. Moving a leg
    // key without its hip key would push the feet through the ground or lift them off it.
    c.Hips({{0.0f, kStanceHips}, {0.22f, {0, -0.2f, 0}}, {0.38f, {0, 0.04f, 0}}, {0.55f, {0, 0.02f, 0}},
            {0.78f, {0, -0.15f, 0}}, {1.0f, kStanceHips}});
    c.Rot(B::Spine, {{0.0f, {9, 0, 0}}, {0.22f, {22, 0, 0}}, {0.38f, {2, 0, 0}}, {0.55f, {12, 0, 0}}, {0.78f, {18, 0, 0}},
                     {1.0f, {9, 0, 0}}});
    c.Rot(B::Head, {{0.0f, {-6, 0, 0}}, {0.22f, {-14, 0, 0}}, {0.38f, {-4, 0, 0}}, {1.0f, {-6, 0, 0}}});
    HoldRod(c);
    return c.Done();
}

ClipPtr WinWalk(const Vec3& hips) {
    HumanClip c("WinWalk", 0.7f, true, hips);
    WalkLegs(c, 24.0f, -0.03f);  // bouncing up at each step, not down
    // The loose rod in the right fist, carried like a pole; the left fist pumps the air.
    c.Rot(B::RightUpperArm, {{0.0f, {-8, 0, 10}}, {0.5f, {-14, 0, 10}}, {1.0f, {-8, 0, 10}}});
    c.Rot(B::RightLowerArm, {{0.0f, {-40, 0, 0}}});
    c.Rot(B::LeftUpperArm, {{0.0f, {-10, 0, -165}}, {0.5f, {-10, 0, -125}}, {1.0f, {-10, 0, -165}}});
    c.Rot(B::LeftLowerArm, {{0.0f, {-15, 0, 0}}, {0.5f, {-80, 0, 0}}, {1.0f, {-15, 0, 0}}});
    c.Rot(B::Chest, {{0.0f, {-5, -3, 0}}, {0.5f, {-5, 3, 0}}, {1.0f, {-5, -3, 0}}});
    c.Rot(B::Head, {{0.0f, {-10, 0, 4}}, {0.5f, {-10, 0, -4}}, {1.0f, {-10, 0, 4}}});
    return c.Done();
}

// Two steps on the spot, the left foot lifting first and the right following from 0.45. The clip
// holds no turn about y, so it does not rotate the character by itself.
ClipPtr TurnAround(const Vec3& hips) {
    HumanClip c("TurnAround", 0.5f, false, hips);
    c.Rot(B::LeftUpperLeg, {{0.0f, {0, 0, 0}}, {0.3f, {-40, 0, 0}}, {0.55f, {0, 0, 0}}, {1.0f, {0, 0, 0}}});
    c.Rot(B::LeftLowerLeg, {{0.0f, {2, 0, 0}}, {0.3f, {70, 0, 0}}, {0.55f, {2, 0, 0}}, {1.0f, {2, 0, 0}}});
    c.Rot(B::RightUpperLeg, {{0.0f, {0, 0, 0}}, {0.45f, {0, 0, 0}}, {0.75f, {-40, 0, 0}}, {1.0f, {0, 0, 0}}});
    c.Rot(B::RightLowerLeg, {{0.0f, {2, 0, 0}}, {0.45f, {2, 0, 0}}, {0.75f, {70, 0, 0}}, {1.0f, {2, 0, 0}}});
    c.Hips({{0.0f, {0, 0, 0}}, {0.3f, {0.02f, 0.02f, 0}}, {0.55f, {0, -0.01f, 0}}, {0.75f, {-0.02f, 0.02f, 0}}, {1.0f, {0, 0, 0}}});
    c.Rot(B::LeftUpperArm, {{0.0f, {-10, 0, -40}}, {0.5f, {-10, 0, -55}}, {1.0f, {-10, 0, -40}}});
    c.Rot(B::LeftLowerArm, {{0.0f, {-30, 0, 0}}});
    // Close to the right arm of WinWalk, so the rod carried in that fist hardly moves when this
    // clip takes over.
    c.Rot(B::RightUpperArm, {{0.0f, {-8, 0, 12}}});
    c.Rot(B::RightLowerArm, {{0.0f, {-40, 0, 0}}});
    c.Rot(B::Head, {{0.0f, {-6, 0, 0}}});
    return c.Done();
}

ClipPtr Cheer(const Vec3& hips) {
    HumanClip c("Cheer", 0.6f, true, hips);
    c.Both(B::LeftUpperArm, {{0.0f, {0, 0, -150}}, {0.45f, {-6, 0, -165}}, {1.0f, {0, 0, -150}}});
    c.Both(B::LeftLowerArm, {{0.0f, {-18, 0, 0}}, {0.45f, {-4, 0, 0}}, {1.0f, {-18, 0, 0}}});
    // The hop: down at 0.15, top at 0.45, or 0.27 seconds, and a soft landing at 0.75. The leg
    // turns cancel at each grounded key, for example -22 + 44 - 22, and only at the top do the
    // toes point down.
    c.Hips({{0.0f, {0, 0, 0}}, {0.15f, {0, -0.07f, 0}}, {0.45f, {0, 0.12f, 0}}, {0.75f, {0, -0.05f, 0}}, {1.0f, {0, 0, 0}}});
    c.Both(B::LeftUpperLeg, {{0.0f, {-6, 0, 0}}, {0.15f, {-22, 0, 0}}, {0.45f, {-8, 0, 0}}, {0.75f, {-18, 0, 0}},
                             {1.0f, {-6, 0, 0}}});
    c.Both(B::LeftLowerLeg, {{0.0f, {10, 0, 0}}, {0.15f, {44, 0, 0}}, {0.45f, {22, 0, 0}}, {0.75f, {36, 0, 0}},
                             {1.0f, {10, 0, 0}}});
    c.Both(B::LeftFoot, {{0.0f, {-4, 0, 0}}, {0.15f, {-22, 0, 0}}, {0.45f, {28, 0, 0}}, {0.75f, {-18, 0, 0}},
                         {1.0f, {-4, 0, 0}}});
    c.Rot(B::Spine, {{0.0f, {-3, 0, 0}}, {0.15f, {6, 0, 0}}, {0.45f, {-6, 0, 0}}, {1.0f, {-3, 0, 0}}});
    c.Rot(B::Head, {{0.0f, {-12, 0, 0}}, {0.45f, {-18, 0, 0}}, {1.0f, {-12, 0, 0}}});
    return c.Done();
}

// --- the crowd -----------------------------------------------------------------------------------

ClipPtr CrowdIdle(const Vec3& hips) { return StandingIdle("CrowdIdle", hips, false); }

ClipPtr Clap(const Vec3& hips) {
    HumanClip c("Clap", 0.5f, true, hips);
    constexpr Vec3 kTogetherUpper{-44.0f, 0.0f, 32.0f}, kApartUpper{-42.0f, 0.0f, -10.0f};
    constexpr Vec3 kTogetherLower{-74.0f, 0.0f, 0.0f}, kApartLower{-95.0f, 0.0f, 0.0f};
    // On the left arm a positive turn about z brings the hand inward. At 32 the mirrored hands
    // meet, and at -10 they part; the loop starts and ends on the clap.
    c.Both(B::LeftUpperArm, {{0.0f, kTogetherUpper}, {0.5f, kApartUpper}, {1.0f, kTogetherUpper}});
    c.Both(B::LeftLowerArm, {{0.0f, kTogetherLower}, {0.5f, kApartLower}, {1.0f, kTogetherLower}});
    c.Hips({{0.0f, {0, -0.025f, 0}}, {0.5f, {0, 0.005f, 0}}, {1.0f, {0, -0.025f, 0}}});
    c.Both(B::LeftUpperLeg, {{0.0f, {-8, 0, 0}}, {0.5f, {-2, 0, 0}}, {1.0f, {-8, 0, 0}}});
    c.Both(B::LeftLowerLeg, {{0.0f, {16, 0, 0}}, {0.5f, {4, 0, 0}}, {1.0f, {16, 0, 0}}});
    c.Both(B::LeftFoot, {{0.0f, {-8, 0, 0}}, {0.5f, {-2, 0, 0}}, {1.0f, {-8, 0, 0}}});
    c.Rot(B::Head, {{0.0f, {-6, 0, 0}}, {0.5f, {-10, 0, 0}}, {1.0f, {-6, 0, 0}}});
    return c.Done();
}

// --- the zipline rider ---------------------------------------------------------------------------

ClipPtr ZiplineHang(const Vec3& hips) {
    HumanClip c("ZiplineHang", 2.4f, true, hips);
    Grip(c);
    c.Both(B::LeftUpperLeg, {{0.0f, {-14, 0, 0}}, {0.5f, {-4, 0, 0}}, {1.0f, {-14, 0, 0}}});
    // The shins are keyed one by one and move against each other, so the hanging legs do not swing
    // as one piece.
    c.Rot(B::LeftLowerLeg, {{0.0f, {20, 0, 0}}, {0.5f, {12, 0, 0}}, {1.0f, {20, 0, 0}}});
    c.Rot(B::RightLowerLeg, {{0.0f, {12, 0, 0}}, {0.5f, {22, 0, 0}}, {1.0f, {12, 0, 0}}});
    c.Both(B::LeftFoot, {{0.0f, {32, 0, 0}}});
    c.Rot(B::Spine, {{0.0f, {0, 0, 0}}, {0.5f, {3, 0, 0}}, {1.0f, {0, 0, 0}}});
    c.Rot(B::Head, {{0.0f, {-6, 0, 0}}});
    return c.Done();
}

ClipPtr ZiplineLeanLeft(const Vec3& hips) { return ZiplineLean("ZiplineLeanLeft", hips, 1.0f); }
ClipPtr ZiplineLeanRight(const Vec3& hips) { return ZiplineLean("ZiplineLeanRight", hips, -1.0f); }

ClipPtr ZiplineWalk(const Vec3& hips) {
    HumanClip c("ZiplineWalk", 0.8f, true, hips);
    WalkLegs(c, 26.0f, 0.03f);
    // Arms swing against the legs: the left arm back while the left heel strikes.
    c.Stride(B::LeftUpperArm, {{0.0f, {22, 0, -6}}, {0.5f, {-22, 0, -6}}, {1.0f, {22, 0, -6}}});
    c.Stride(B::LeftLowerArm, {{0.0f, {-10, 0, 0}}, {0.5f, {-35, 0, 0}}, {1.0f, {-10, 0, 0}}});
    c.Rot(B::Chest, {{0.0f, {0, -4, 0}}, {0.5f, {0, 4, 0}}, {1.0f, {0, -4, 0}}});
    c.Rot(B::Spine, {{0.0f, {3, 0, 0}}});
    return c.Done();
}

ClipPtr ZiplineIdle(const Vec3& hips) { return StandingIdle("ZiplineIdle", hips, false); }

ClipPtr ZiplineJump(const Vec3& hips) {
    HumanClip c("ZiplineJump", 0.7f, false, hips);
    c.Both(B::LeftUpperLeg, {{0.0f, {0, 0, 0}}, {0.3f, {-50, 0, 0}}, {0.5f, {-4, 0, 0}}, {0.75f, {-60, 0, 0}}, {1.0f, {-20, 0, 0}}});
    c.Both(B::LeftLowerLeg, {{0.0f, {2, 0, 0}}, {0.3f, {90, 0, 0}}, {0.5f, {4, 0, 0}}, {0.75f, {90, 0, 0}}, {1.0f, {25, 0, 0}}});
    c.Both(B::LeftFoot, {{0.0f, {0, 0, 0}}, {0.3f, {-40, 0, 0}}, {0.5f, {30, 0, 0}}, {1.0f, {30, 0, 0}}});
    c.Hips({{0.0f, {0, 0, 0}}, {0.3f, {0, -0.18f, 0}}, {0.5f, {0, 0.04f, 0}}, {1.0f, {0, 0, 0}}});
    c.Rot(B::Spine, {{0.0f, {2, 0, 0}}, {0.3f, {20, 0, 0}}, {0.5f, {0, 0, 0}}, {1.0f, {2, 0, 0}}});
    // The arms go from hanging loose, back at 0.3, to the full grip at 0.55, or 0.385 seconds.
    // They then hold it to the end, ready for the hang that can follow.
    c.Both(B::LeftUpperArm, {{0.0f, kRelaxedUpperArm}, {0.3f, {30, 0, -10}}, {0.55f, kGripUpperArm}, {1.0f, kGripUpperArm}});
    c.Both(B::LeftLowerArm, {{0.0f, kRelaxedLowerArm}, {0.3f, {-20, 0, 0}}, {0.55f, kGripLowerArm}, {1.0f, kGripLowerArm}});
    return c.Done();
}

ClipPtr ZiplineCelebration(const Vec3& hips) {
    HumanClip c("ZiplineCelebration", 0.8f, true, hips);
    // Picks the overload that takes a clip, which keys the arms; the one without parameters builds
    // a whole clip.
    Grip(c);
    // Legs pedalling in the air.
    c.Stride(B::LeftUpperLeg, {{0.0f, {-62, 0, 0}}, {0.25f, {-30, 0, 0}}, {0.5f, {-2, 0, 0}}, {0.75f, {-40, 0, 0}},
                               {1.0f, {-62, 0, 0}}});
    c.Stride(B::LeftLowerLeg, {{0.0f, {80, 0, 0}}, {0.25f, {30, 0, 0}}, {0.5f, {20, 0, 0}}, {0.75f, {95, 0, 0}}, {1.0f, {80, 0, 0}}});
    c.Both(B::LeftFoot, {{0.0f, {20, 0, 0}}});
    c.Hips({{0.0f, {0, 0.03f, 0}}, {0.25f, {0, 0, 0}}, {0.5f, {0, 0.03f, 0}}, {0.75f, {0, 0, 0}}, {1.0f, {0, 0.03f, 0}}});
    c.Rot(B::Spine, {{0.0f, {-6, 0, 0}}});
    c.Rot(B::Head, {{0.0f, {-18, 0, 6}}, {0.5f, {-18, 0, -6}}, {1.0f, {-18, 0, 6}}});
    return c.Done();
}

ClipPtr Grip() {
    // The hips are never keyed here, so their rest position does not matter and zero will do. Only
    // the arm joints get curves, which lets this clip be laid over another without touching the
    // body or legs.
    HumanClip c("Grip", 1.0f, true, Vec3(0.0f));
    Grip(c);
    return c.Done();
}

// --- the bird ------------------------------------------------------------------------------------

ClipPtr BirdFly() {
    constexpr float kLength = 0.36f;
    auto clip = std::make_shared<hl::AnimationClip>("BirdFly", kLength, true);
    Wings(*clip, kLength, {{0.0f, {0, 8, -55}}, {0.5f, {0, -6, 38}}, {1.0f, {0, 8, -55}}});
    // The body is lowest, 0.28 above its perch, with the wings up, and highest, 0.33, when they
    // have beaten down.
    BirdLift(*clip, kLength, {{0.0f, {0, kHover - 0.02f, 0}}, {0.5f, {0, kHover + 0.03f, 0}}, {1.0f, {0, kHover - 0.02f, 0}}});
    BirdRot(*clip, BirdBone::Body, kLength, {{0.0f, {-10, 0, 0}}, {0.5f, {-6, 0, 0}}, {1.0f, {-10, 0, 0}}});
    BirdRot(*clip, BirdBone::Head, kLength, {{0.0f, {10, 0, 0}}});
    BirdRot(*clip, BirdBone::Tail, kLength, {{0.0f, {-8, 0, 0}}, {0.5f, {4, 0, 0}}, {1.0f, {-8, 0, 0}}});
    BirdRot(*clip, BirdBone::LeftLeg, kLength, {{0.0f, {75, 0, 0}}}, true);  // tucked back
    return clip;
}

ClipPtr BirdLand() {
    constexpr float kLength = 0.7f;
    auto clip = std::make_shared<hl::AnimationClip>("BirdLand", kLength, false);
    // Ends on the folded wings and zero offsets that BirdSit starts with, so the change between
    // the two clips does not show.
    Wings(*clip, kLength, {{0.0f, {0, 8, -40}}, {0.25f, {-10, -30, -25}}, {0.5f, {-10, -30, 10}}, {1.0f, kFoldedWing}});
    BirdLift(*clip, kLength, {{0.0f, {0, kHover, 0}}, {0.5f, {0, 0.08f, 0}}, {0.75f, {0, -0.02f, 0}}, {1.0f, {0, 0, 0}}});
    BirdRot(*clip, BirdBone::Body, kLength, {{0.0f, {-10, 0, 0}}, {0.4f, {-32, 0, 0}}, {0.75f, {8, 0, 0}}, {1.0f, {0, 0, 0}}});
    BirdRot(*clip, BirdBone::Head, kLength, {{0.0f, {10, 0, 0}}, {0.4f, {28, 0, 0}}, {1.0f, {0, 0, 0}}});
    BirdRot(*clip, BirdBone::Tail, kLength, {{0.0f, {-8, 0, 0}}, {0.4f, {-30, 0, 0}}, {1.0f, {0, 0, 0}}});
    // The legs come forward from their tucked 75 degrees to -35 at 0.4, before the body touches
    // down, and then straighten under it.
    BirdRot(*clip, BirdBone::LeftLeg, kLength, {{0.0f, {75, 0, 0}}, {0.4f, {-35, 0, 0}}, {0.75f, {5, 0, 0}}, {1.0f, {0, 0, 0}}}, true);
    return clip;
}

ClipPtr BirdSit() {
    constexpr float kLength = 3.0f;
    auto clip = std::make_shared<hl::AnimationClip>("BirdSit", kLength, true);
    Wings(*clip, kLength, {{0.0f, kFoldedWing}, {0.5f, kFoldedWing + Vec3(0, 0, 4)}, {1.0f, kFoldedWing}});
    BirdLift(*clip, kLength, {{0.0f, {0, 0, 0}}, {0.5f, {0, -0.006f, 0}}, {1.0f, {0, 0, 0}}});
    BirdRot(*clip, BirdBone::Body, kLength, {{0.0f, {0, 0, 0}}});
    // Looking about in quick turns of the head.
    BirdRot(*clip, BirdBone::Head, kLength, {{0.0f, {0, 0, 0}}, {0.12f, {4, 38, 0}}, {0.42f, {4, 38, 0}}, {0.5f, {-6, -30, 8}},
                                             {0.82f, {-6, -30, 8}}, {0.9f, {0, 0, 0}}, {1.0f, {0, 0, 0}}},
            false);
    // A quick flick of the tail between 0.48 and 0.58, about 0.3 seconds. The equal keys on either
    // side keep it still for the rest of the loop.
    BirdRot(*clip, BirdBone::Tail, kLength, {{0.0f, {0, 0, 0}}, {0.48f, {0, 0, 0}}, {0.52f, {-18, 0, 0}}, {0.58f, {0, 0, 0}},
                                             {1.0f, {0, 0, 0}}});
    BirdRot(*clip, BirdBone::LeftLeg, kLength, {{0.0f, {0, 0, 0}}}, true);
    return clip;
}

ClipPtr BirdTakeOff() {
    constexpr float kLength = 0.5f;
    auto clip = std::make_shared<hl::AnimationClip>("BirdTakeOff", kLength, false);
    // Starts from BirdSit's first pose and ends on BirdFly's, for the wings, body, head, tail and
    // legs alike. A change to the first keys of either clip has to be repeated here.
    Wings(*clip, kLength, {{0.0f, kFoldedWing}, {0.3f, {0, 10, -70}}, {0.6f, {0, -8, 40}}, {1.0f, {0, 8, -55}}});
    BirdLift(*clip, kLength, {{0.0f, {0, 0, 0}}, {0.3f, {0, -0.04f, 0}}, {0.6f, {0, 0.18f, 0}}, {1.0f, {0, kHover - 0.02f, 0}}});
    BirdRot(*clip, BirdBone::Body, kLength, {{0.0f, {0, 0, 0}}, {0.3f, {16, 0, 0}}, {0.6f, {-14, 0, 0}}, {1.0f, {-10, 0, 0}}});
    BirdRot(*clip, BirdBone::Head, kLength, {{0.0f, {0, 0, 0}}, {0.3f, {-10, 0, 0}}, {1.0f, {10, 0, 0}}});
    BirdRot(*clip, BirdBone::Tail, kLength, {{0.0f, {0, 0, 0}}, {0.3f, {-20, 0, 0}}, {1.0f, {-8, 0, 0}}});
    BirdRot(*clip, BirdBone::LeftLeg, kLength, {{0.0f, {0, 0, 0}}, {0.3f, {0, 0, 0}}, {0.7f, {60, 0, 0}}, {1.0f, {75, 0, 0}}}, true);
    return clip;
}

}  // namespace content::clips
