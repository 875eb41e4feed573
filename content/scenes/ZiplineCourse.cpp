#include "content/scenes/ZiplineCourse.h"

#include <cmath>
#include <string>
#include <vector>

#include "camera/ExclusiveCamera.h"
#include "character/RagdollSetup.h"
#include "content/assets/CharacterAnimation.h"
#include "content/assets/Confetti.h"
#include "content/assets/SkyLook.h"
#include "content/assets/Characters.h"
#include "content/assets/LowPolyMesh.h"
#include "content/assets/PanelMotion.h"
#include "content/assets/Ragdolls.h"
#include "content/assets/UiKit.h"
#include "content/scenes/ZiplineHurdles.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/math/Curve.h"
#include "platform/math/Gradient.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/spline/Spline.h"
#include "platform/spline/TubeMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "shell/input/FixedTouchField.h"
#include "shell/ui/HintStyle.h"
#include "shell/flow/LevelProperties.h"
#include "shell/ui/UIUpdate.h"
#include "zipline/ZipLine_Adapter.h"
#include "rope/DynamicRope.h"
#include "zipline/CameraMove.h"
#include "zipline/ClosedPanel.h"
#include "zipline/EndlessSwitch.h"
#include "zipline/FinishView.h"
#include "zipline/FollowPlayer.h"
#include "zipline/HungHurdle.h"
#include "zipline/LeanMeter.h"
#include "zipline/SpawnHurrdles.h"
#include "zipline/Tutorial_Adapter.h"
#include "zipline/ZipLinePlayerAnimation.h"
#include "zipline/ZipLineTrigger.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

namespace content {

namespace zipline_course {

hl::Vec3 Junction(int i) noexcept {
    hl::Vec3 at = kStart;
    for (int j = 0; j < i && j < kLineCount; ++j) at += kSpans[static_cast<std::size_t>(j)];
    return at;
}

}  // namespace zipline_course

namespace {

using hl::Color;
using hl::Vec3;
using namespace zipline_course;
using hurdles::Kind;

// --- scenery ---------------------------------------------------------------------------------------
constexpr float kGroundY = -42.0f;  // the gantries' feet, in the valley's haze
constexpr Color kSteel{0.36f, 0.42f, 0.52f, 1.0f};
constexpr Color kSteelDark{0.24f, 0.28f, 0.35f, 1.0f};
constexpr Color kDeck{0.56f, 0.38f, 0.22f, 1.0f};
constexpr Color kDeckDark{0.40f, 0.27f, 0.16f, 1.0f};
constexpr float kMastAside = 2.6f;     // a junction's mast stands this far beside the line, clear of the rider
constexpr float kMastArmAbove = 5.0f;  // its arm, over the follow camera even while a boost pulls it up
constexpr float kHangerReach = 0.6f;   // the rod down to the clamp leaves the arm this far off the line
constexpr float kDeckBelow = 2.25f;        // the decks under the line: where the rider's feet hang
// The finish view, from the rider's trolley: in front, to the side and a little above the line, so
// the deck (kDeckBelow under it) and the confetti (3 units over it) are both in the picture.
constexpr Vec3 kFinishViewOffset{2.5f, 0.8f, 6.5f};
constexpr Vec3 kFinishViewAim{0.0f, 0.2f, 0.0f};
constexpr float kFinishViewSeconds = 0.5f;  // the drag onto the deck's length
constexpr Vec3 kDeckSize{4.6f, 0.35f, 6.0f};
constexpr Color kBannerA{0.08f, 0.08f, 0.10f, 1.0f};
constexpr Color kBannerB{0.96f, 0.96f, 0.94f, 1.0f};

// --- fog while the zipline shows: the sky's haze, thinner ---
constexpr float kFogDensity = 0.0055f;  // exponential squared: the far lines fade, the next ones stay clear

// --- the tutorial line: zones that hold the rider until it leans, and what each one is for ---
// A zone slows the rider to its creeping least within a second and holds it there until it leans
// the way asked, or until it creeps out of the far end. The first zone is long enough to hold a
// rider who does nothing for well over ten seconds with its hint up; each zone ends just before
// its hurdle, so the lean that lets the rider go is the lean that carries it past.
struct Zone {
    float from, to;  // fractions of the line
    Indication_enum side;
};
constexpr Zone kZones[] = {{0.05f, 0.34f, Indication_enum::Right}, {0.63f, 0.785f, Indication_enum::Left}};
constexpr float kZoneWidth = 6.0f;
constexpr float kZoneHeight = 4.5f;
struct Placed {
    Kind kind;
    float at;
};
// After the right zone a ball hanging to the left, after the left zone a crate hanging to the
// right: leaning the way the zone asks (away from what hangs ahead) carries the rider past each; a
// pane to smash in between.
constexpr Placed kTutorialHurdles[] = {{Kind::SpikedBall, 0.38f}, {Kind::Glass, 0.5f}, {Kind::Crate, 0.82f}};
// Set pieces on the course besides what the spawners draw: an early boost on the second line, so
// every run meets one among hurdles, and a few panes to smash.
struct Fixed {
    int line;
    Kind kind;
    float at;
};
constexpr Fixed kCourseFixtures[] = {{0, Kind::Glass, 0.15f}, {1, Kind::Boost, 0.16f}, {3, Kind::Glass, 0.15f},
                                     {5, Kind::Glass, 0.15f}};

// A steel mast beside a junction of the line, on the side `side` (+1 right, -1 left), its arm
// reaching over high above the line and a rod slanting down from the arm's tip to the clamp that
// holds the line. The arm passes over the camera that follows the rider; below it only the thin
// rod comes near the rider's path.
void BuildMast(const std::string& name, const Vec3& top, float side, hl::Transform* parent) {
    LowPolyMesh m(name);
    const float x = top.x + side * kMastAside;
    const float armY = top.y + kMastArmAbove;
    const Vec3 tip(top.x + side * kHangerReach, armY, top.z);
    m.Prism(Vec3(x + side * 0.6f, kGroundY, top.z), Vec3(x, armY + 0.3f, top.z), 0.24f, 0.14f, 6, kSteel);
    m.Box(Vec3(x, armY + 0.38f, top.z), Vec3(0.4f, 0.16f, 0.4f), kSteelDark);
    m.Box(Vec3((x + tip.x) * 0.5f, armY, top.z), Vec3(std::abs(x - tip.x) + 0.2f, 0.16f, 0.2f), kSteelDark);
    m.Prism(Vec3(x, armY - 1.2f, top.z), Vec3((x + tip.x) * 0.5f, armY - 0.05f, top.z), 0.05f, 0.05f, 4, kSteelDark);
    m.Prism(tip, top + Vec3(0.0f, 0.12f, 0.0f), 0.035f, 0.035f, 4, kSteelDark);
    m.Box(top + Vec3(0.0f, 0.09f, 0.0f), Vec3(0.16f, 0.14f, 0.3f), kSteel);
    MeshPart(name, m.Finish(), parent);
}

// A wooden deck hung under the line (the start or the finish), on four legs down to the valley.
void BuildDeck(const std::string& name, const Vec3& centreTop, hl::Transform* parent) {
    LowPolyMesh m(name);
    m.Box(centreTop - Vec3(0.0f, kDeckSize.y * 0.5f, 0.0f), kDeckSize, kDeck);
    for (float x : {-1.0f, 1.0f}) {
        m.Box(centreTop + Vec3(x * kDeckSize.x * 0.5f, 0.45f, 0.0f), Vec3(0.08f, 0.08f, kDeckSize.z), kDeckDark);
        for (float z : {-1.0f, 1.0f}) {
            const Vec3 corner = centreTop + Vec3(x * (kDeckSize.x * 0.5f - 0.25f), 0.0f, z * (kDeckSize.z * 0.5f - 0.3f));
            m.Prism(Vec3(corner.x + x * 0.6f, kGroundY, corner.z + z * 0.6f), corner, 0.2f, 0.16f, 6, kDeckDark);
            m.Prism(Vec3(corner.x, corner.y, corner.z), Vec3(corner.x, corner.y + 0.5f, corner.z), 0.05f, 0.05f, 4, kDeckDark);
        }
    }
    MeshPart(name, m.Finish(), parent);
}

// The finish arch across the deck: two posts and a chequered banner.
void BuildFinishArch(const Vec3& at, hl::Transform* parent) {
    LowPolyMesh m("FinishArch");
    const float width = kDeckSize.x - 0.4f;
    for (float side : {-1.0f, 1.0f}) m.Prism(at + Vec3(side * width * 0.5f, 0.0f, 0.0f), at + Vec3(side * width * 0.5f, 3.4f, 0.0f), 0.09f, 0.09f, 6, kSteel);
    constexpr int kColumns = 10;
    constexpr int kRows = 2;
    const float cell = width / kColumns;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Vec3 centre = at + Vec3(-width * 0.5f + cell * (static_cast<float>(c) + 0.5f), 3.1f + cell * static_cast<float>(r), 0.0f);
            m.Box(centre, Vec3(cell, cell, 0.06f), (r + c) % 2 == 0 ? kBannerA : kBannerB);
        }
    }
    MeshPart("FinishArch", m.Finish(), parent);
}

// The short rail that carries the trolley on from the line's end onto the finish point.
void BuildFinishRail(const Vec3& from, const Vec3& to, hl::Transform* parent) {
    LowPolyMesh m("FinishRail");
    m.Prism(from, to, kLineRadius * 1.6f, kLineRadius * 1.6f, kLineSides, kSteel);
    m.Box(to + Vec3(0.0f, 0.05f, 0.0f), Vec3(0.2f, 0.2f, 0.12f), kSteelDark);
    MeshPart("FinishRail", m.Finish(), parent);
}

// --- lines -------------------------------------------------------------------------------------------

DynamicRope* BuildLine(const std::string& name, const Vec3& start, const Vec3& span, hl::Transform* parent) {
    hl::GameObject* object = hl::GameObject::Create(name, parent);
    object->GetTransform().SetPosition(start);
    // Authored with its start at its own origin, so that the controller can chain it.
    const Vec3 third = span / 3.0f;
    const Vec3 drop(0.0f, kRestHandleDrop, 0.0f);
    auto* spline = object->AddComponent<hl::Spline>();
    spline->AddNode(Vec3(0.0f), third - drop);
    spline->AddNode(span, span + third + drop);

    auto* tube = object->AddComponent<hl::TubeMesh>();
    tube->spline = spline;
    tube->shape.radius = kLineRadius;
    tube->shape.sides = kLineSides;
    tube->shape.rings = kLineRings;
    object->AddComponent<hl::MeshFilter>(tube->GetMesh());
    object->AddComponent<hl::MeshRenderer>(hl::Material::Lit(kLineColor));

    auto* rope = object->AddComponent<DynamicRope>();
    rope->splineRope = spline;
    rope->ropeShakeYOffset = kMidPointOffset;
    rope->ReduceXShake = kLeanPerShift;
    // The rider never starts a vertical sway; a still shape keeps the curve defined.
    rope->shakeOnYBehave = hl::Curve::Constant(0.0f, 1.0f, 0.0f);
    // Read at running game time: a constant keeps the sideways bow the tilt alone.
    rope->shakeOnXBehave = hl::Curve::Constant(0.0f, 1.0f, 1.0f);
    rope->fallingRopeBehave = hl::Curve{{0.0f, 0.0f, 3.0f, 3.0f}, {0.55f, 1.1f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    rope->gainInterestBehave = hl::Curve::Constant(0.0f, 1.0f, 1.0f);
    rope->slowlyReset = kBlendAtRest;
    return rope;
}

// A template copied onto a line by hand, at a fraction of it.
HungHurdle* PlaceOn(ZipLine_miniGame& zip, DynamicRope& line, Kind kind, float at, bool canSwitch) {
    hl::GameObject* hurdle = HurdleTemplate(kind).Instantiate(line.GetPositionAtCurve(false, at),
                                                              hl::Quaternion::Identity(), &line.GetTransform());
    auto* hung = hurdle->GetComponent<HungHurdle>();
    hung->LinkedRope = &line;
    hung->at = at;
    hung->canSwitch = canSwitch;
    hung->HandRun(&zip);
    return hung;
}

void BuildTutorialZones(ZipLine_miniGame& zip, DynamicRope& line, hl::Transform* parent) {
    int i = 0;
    for (const Zone& z : kZones) {
        hl::GameObject* zone = hl::GameObject::Create("TutorialZone" + std::to_string(i++), parent);
        zone->tag = "Tutorial";
        // A box from one fraction of the line to the other, around the rider's trigger under it.
        const Vec3 from = line.GetPositionAtCurve(false, z.from);
        const Vec3 to = line.GetPositionAtCurve(false, z.to);
        zone->GetTransform().SetPosition((from + to) * 0.5f + Vec3(0.0f, kColliderCentre, 0.0f));
        const Vec3 size(kZoneWidth, kZoneHeight + std::abs(to.y - from.y), std::abs(to.z - from.z));
        auto* box = zone->AddComponent<hl::BoxCollider>(size);
        box->SetTrigger(true);
        zone->AddComponent<Tutorial_Adapter>()->indication = z.side;
    }
    // The hurdles that teach each side hang the way the lesson needs: never turned.
    for (const Placed& p : kTutorialHurdles) PlaceOn(zip, line, p.kind, p.at, false);
}

// --- effects -----------------------------------------------------------------------------------------

hl::ParticleSystem* Emitter(const std::string& name, hl::Transform* parent, const Vec3& at) {
    hl::GameObject* object = hl::GameObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(at);
    return object->AddComponent<hl::ParticleSystem>();
}

// The boost trail on the rider: streaks and sparks left behind while a boost runs.
hl::GameObject* BuildBoostTrail(hl::Transform* rider) {
    hl::GameObject* trail = hl::GameObject::Create("BoostTrail", rider);
    trail->GetTransform().SetLocalPosition(Vec3(0.0f, -1.0f, -0.2f));
    hl::ParticleSystem* streaks = Emitter("Streaks", &trail->GetTransform(), Vec3(0.0f));
    streaks->startLifetime = {0.25f, 0.45f};
    streaks->startSpeed = {0.2f, 0.6f};
    streaks->startSize = {0.03f, 0.07f};
    streaks->startColorRandom = hl::Gradient::TwoColor(Color{0.55f, 0.95f, 1.0f, 1.0f}, Color{1.0f, 1.0f, 1.0f, 1.0f});
    streaks->colorOverLifetime = hl::Gradient({{Color::kWhite, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    streaks->simulationSpace = hl::ParticleSystem::SimulationSpace::World;
    streaks->shape.type = hl::ParticleSystem::ShapeType::Box;
    streaks->shape.boxSize = Vec3(0.6f, 1.6f, 0.3f);
    streaks->emission.rateOverTime = 70.0f;
    streaks->maxParticles = 48;
    hl::ParticleSystem* sparks = Emitter("Sparks", &trail->GetTransform(), Vec3(0.0f, 0.9f, 0.0f));
    sparks->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));  // thrown back, behind the rider
    sparks->startLifetime = {0.2f, 0.35f};
    sparks->startSpeed = {1.0f, 2.0f};
    sparks->startSize = {0.025f, 0.05f};
    sparks->startColorRandom = hl::Gradient::TwoColor(hurdles::kBoostGlow, hurdles::kBoostRing);
    sparks->gravityModifier = 0.3f;
    sparks->simulationSpace = hl::ParticleSystem::SimulationSpace::World;
    sparks->shape.type = hl::ParticleSystem::ShapeType::Cone;
    sparks->shape.radius = 0.1f;
    sparks->shape.angle = 30.0f;
    sparks->emission.rateOverTime = 24.0f;
    sparks->maxParticles = 32;
    return trail;
}

// The burst where a boost is picked up.
hl::Prefab BoostPickEffect() {
    return hl::Prefab("BoostPick", [](hl::Transform* parent) {
        hl::GameObject* object = hl::GameObject::Create("BoostPick", parent);
        auto* burst = object->AddComponent<hl::ParticleSystem>();
        burst->looping = false;
        burst->duration = 0.2f;
        burst->startLifetime = {0.35f, 0.7f};
        burst->startSpeed = {2.0f, 4.5f};
        burst->startSize = {0.04f, 0.09f};
        burst->startColorRandom = hl::Gradient::TwoColor(hurdles::kBoostGlow, Color::kWhite);
        burst->colorOverLifetime = hl::Gradient({{Color::kWhite, 0.0f}}, {{1.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}});
        burst->drag = 1.5f;
        burst->simulationSpace = hl::ParticleSystem::SimulationSpace::World;
        burst->shape.type = hl::ParticleSystem::ShapeType::Sphere;
        burst->shape.radius = 0.2f;
        burst->emission.rateOverTime = 0.0f;
        burst->emission.burstCount = 50;
        burst->maxParticles = 60;
        return object;
    });
}

// The win's burst: thrown up for a second and a half over the finish.
ConfettiLook ZiplineConfetti() {
    ConfettiLook look;
    look.seconds = 1.5f;
    look.lifetime = {2.5f, 3.5f};
    look.speed = {4.0f, 8.0f};
    look.size = {0.08f, 0.16f};
    look.spin = 300.0f;
    look.colours = hl::Gradient({{Color{0.95f, 0.25f, 0.25f, 1.0f}, 0.0f},
                                 {Color{1.0f, 0.8f, 0.15f, 1.0f}, 0.3f},
                                 {Color{0.25f, 0.8f, 0.35f, 1.0f}, 0.6f},
                                 {Color{0.25f, 0.5f, 1.0f, 1.0f}, 1.0f}});
    look.gravity = 0.25f;
    look.drag = 0.8f;
    look.coneAngle = 35.0f;
    look.coneRadius = 0.4f;
    look.perSecond = 80.0f;
    look.burst = 90;
    look.maxPieces = 240;
    return look;
}

// --- the rider -----------------------------------------------------------------------------------------

hl::Curve Scaled(float scale) { return hl::Curve::Linear(-1.0f, -scale, 1.0f, scale); }

ZiplinePlayer* BuildRider(ZipLine_miniGame& zip, hl::Transform* parent) {
    RiderRig rig = content::BuildRider("Rider", parent);
    hl::GameObject& root = *rig.body.root;
    root.tag = "Player";
    root.GetTransform().SetPosition(kStart);

    // The trigger the hurdles, panes, pick-ups and zones touch: the hanging body, moved by hand.
    auto* body = root.AddComponent<hl::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* capsule = root.AddComponent<hl::CapsuleCollider>(kColliderRadius, kColliderHeight);
    capsule->SetCenter(Vec3(0.0f, kColliderCentre, 0.0f));
    capsule->SetTrigger(true);

    // The animator shows the rider hanging with both hands on the bar; the ride switches it off and
    // the pose stays. Its state is kept for the finish, where it plays on from there.
    hl::Animator* animator = AddRiderAnimator(root);
    animator->keepStateOnDisable = true;
    animator->SetBool(anim_names::kWalkOnRope, true);
    animator->SetLayerWeight(anim_names::kRiderGripLayer, 1.0f);

    auto* rider = root.AddComponent<ZiplinePlayer>();
    rider->moveSpeed = kRideSpeed;
    rider->moveSpeedClamp = kSpeedClamp;
    rider->TiltForce = kTiltForce;
    rider->touchSens = kTouchSens;
    rider->ropeMidPoint = &hl::GameObject::Create("RopeMidPoint", &root.GetTransform())->GetTransform();
    rider->playerBody.targetObject = &root.GetTransform();
    rider->playerBody.Behaviour = Scaled(1.0f);
    rider->playerBody.LimitAngle = kBodyTilt;
    rider->playerSpine.targetObject = &rig.body.Bone(HumanBone::Spine);
    rider->playerSpine.Behaviour = Scaled(1.0f);
    rider->playerSpine.LimitAngle = kSpineTilt;
    // The hips swing out a little further than the body: the legs trail the lean.
    rider->dynamicRod.targetObject = &rig.body.Bone(HumanBone::Hips);
    rider->dynamicRod.Behaviour = Scaled(kHipsShift);
    rider->dynamicRod.LimitAngle = 1;
    rider->dynamicRod.ZOffset = rig.body.Bone(HumanBone::Hips).LocalPosition().x;
    root.AddComponent<ZipLineTrigger>();
    root.AddComponent<ZipLinePlayerAnimation>();

    rider->regdoll = BuildRiderRagdoll(rig, parent).setup;
    zip.BoostParticles = BuildBoostTrail(&root.GetTransform());
    return rider;
}

// --- camera ----------------------------------------------------------------------------------------------

FollowPlayer* BuildCameraRig(hl::Transform* parent) {
    hl::GameObject* rig = hl::GameObject::Create("ZiplineCameraRig", parent);
    rig->GetTransform().SetPosition(kStart + kCameraOffset);
    auto* follow = rig->AddComponent<FollowPlayer>();
    hl::GameObject* holder = hl::GameObject::Create("CamAdapter", &rig->GetTransform());
    hl::GameObject* far = hl::GameObject::Create("FarPos", &rig->GetTransform());
    far->GetTransform().SetLocalPosition(kBoostCameraPull);
    auto* move = rig->AddComponent<CameraMove>();
    move->CamAdapter = holder;
    move->farPos = far;

    hl::GameObject* view = hl::GameObject::Create("ZiplineCamera", &holder->GetTransform());
    view->tag = "MainCamera";
    auto* camera = view->AddComponent<hl::Camera>();
    camera->fieldOfView = kCameraFieldOfView;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 1500.0f;
    camera->clearMode = hl::Camera::ClearMode::Sky;
    view->GetTransform().SetRotation(hl::Quaternion::LookRotation(kCameraAim - kCameraOffset));
    view->AddComponent<ExclusiveCamera>();
    return follow;
}

// --- the in-run panel ------------------------------------------------------------------------------------

hl::GameObject* Decoration(hl::GameObject* object) {
    if (auto* image = object->GetComponent<hl::Image>()) image->raycastTarget = false;
    return object;
}

constexpr float kHintAcross = 0.18f;  // the hints' centres, as a share of the width from the sides
constexpr float kHintUp = 0.5f;      // ... and of the height from the bottom
constexpr hl::Vec2 kMeterSize{640.0f, 56.0f};
constexpr float kMeterDown = 380.0f;  // under the score and the boost bar's place

hl::GameObject* BuildHint(const std::string& name, hl::Transform* parent, float x, const char* arrow, const char* text) {
    hl::GameObject* hint = Decoration(ui::MakePanel(name, parent, {x, kHintUp}, {0.0f, 0.0f}, {300.0f, 300.0f}, ui::kDim, "Circle"));
    Decoration(ui::MakeIcon(name + "Arrow", &hint->GetTransform(), {0.5f, 0.58f}, {0.0f, 0.0f}, {190.0f, 190.0f}, arrow));
    ui::MakeLabel(name + "Text", &hint->GetTransform(), {0.5f, 0.0f}, {0.0f, -40.0f}, {420.0f, 90.0f}, text, 56, true, true);
    hint->AddComponent<HintStyle>();
    return hint;
}

// A track with the centre and the two marks where a lean counts, and a marker at the rider's lean.
// The pieces hang one inside the other (the marks, the centre, then the marker, each placed from the
// middle of the one before), so the meter is one stack of parts laid on each other by design.
void BuildLeanMeter(ZipLine_miniGame& zip, hl::Transform* panel) {
    hl::GameObject* track = Decoration(ui::MakePanel("LeanMeter", panel, {0.5f, 1.0f}, {0.0f, -kMeterDown}, kMeterSize, ui::kDim, "Pill"));
    const float half = kMeterSize.x * 0.5f - kMeterSize.y * 0.5f;
    const float mark = half * ZipLineTrigger::kLeanNeeded;
    hl::GameObject* left = Decoration(ui::MakePanel("LeanMeterLeftMark", &track->GetTransform(), {0.5f, 0.5f}, {-mark, 0.0f},
                                                    {10.0f, 56.0f}, ui::kGold));
    hl::GameObject* right = Decoration(ui::MakePanel("LeanMeterRightMark", &left->GetTransform(), {0.5f, 0.5f},
                                                     {2.0f * mark, 0.0f}, {10.0f, 56.0f}, ui::kGold));
    hl::GameObject* centre = Decoration(ui::MakePanel("LeanMeterCentre", &right->GetTransform(), {0.5f, 0.5f}, {-mark, 0.0f},
                                                      {6.0f, 34.0f}, Color{1.0f, 1.0f, 1.0f, 0.5f}));
    hl::GameObject* marker = Decoration(ui::MakePanel("LeanMeterMarker", &centre->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                                      {40.0f, 40.0f}, Color::kWhite, "Circle"));
    auto* meter = panel->GetGameObject().AddComponent<LeanMeter>();
    meter->rider = zip.currentPlayer;
    meter->shown = track;
    meter->leftHint = zip.LeftTutorial;
    meter->rightHint = zip.RightTutorial;
    meter->marker = marker->GetComponent<hl::UiRect>();
    meter->markerLook = marker->GetComponent<hl::Image>();
    meter->halfWidth = half;
    meter->counts = ui::kGold;
    track->SetActive(false);
}

void BuildPanel(ZipLine_miniGame& zip, hl::Transform* runScreen, hl::Transform* menuScreen, EndlessSwitch& endless) {
    // In the run's screen, so that it leaves with it at the end of a run.
    hl::GameObject* panel = Decoration(ui::MakeScreen("ZiplinePanel", runScreen));
    hl::Transform* p = &panel->GetTransform();
    // The play area: the whole screen under the panel's read-outs catches the finger.
    hl::GameObject* field = ui::MakeScreen("ZiplineTouchField", p);
    auto* touch = field->AddComponent<FixedTouchField>();
    hl::GameObject* dragHint = hl::GameObject::Create("DragHint", p);
    dragHint->AddComponent<hl::UiRect>()->FillParent();
    Decoration(ui::MakeIcon("DragHintHand", &dragHint->GetTransform(), {0.5f, 0.16f}, {0.0f, 0.0f}, {150.0f, 150.0f}, "Hand"));
    ui::MakeLabel("DragHintText", &dragHint->GetTransform(), {0.5f, 0.16f}, {0.0f, -130.0f}, {800.0f, 80.0f},
                  "Drag left and right to lean", 46, true, true);
    dragHint->AddComponent<HintStyle>();
    touch->helpObj = dragHint;

    // The star on the left, the score right of it with room for four digits.
    hl::GameObject* score = Decoration(ui::MakePanel("ScoreHud", p, {0.5f, 1.0f}, {0.0f, -60.0f}, {460.0f, 130.0f}, ui::kPanel, "Pill"));
    Decoration(ui::MakeIcon("ScoreIcon", &score->GetTransform(), {0.0f, 0.5f}, {30.0f, 0.0f}, {90.0f, 90.0f}, "Star", ui::kGold));
    hl::Text* scoreText = ui::MakeLabel("ScoreText", &score->GetTransform(), {0.0f, 0.5f}, {140.0f, 0.0f}, {290.0f, 120.0f}, "0", 76, true);
    auto* counter = scoreText->GetGameObject().AddComponent<UIUpdate>();
    counter->TextType = UIUpdate::textEnum::Score;
    counter->Text = scoreText;

    // The label on the left, the well from its right edge (both placed by their outer edges).
    hl::GameObject* bar = Decoration(ui::MakePanel("BoostBar", p, {0.5f, 1.0f}, {0.0f, -270.0f}, {600.0f, 96.0f}, ui::kPanel, "Pill"));
    ui::MakeLabel("BoostLabel", &bar->GetTransform(), {0.0f, 0.5f}, {25.0f, 0.0f}, {150.0f, 80.0f}, "BOOST", 40, true);
    hl::GameObject* well = Decoration(ui::MakePanel("BoostWell", &bar->GetTransform(), {1.0f, 0.5f}, {-30.0f, 0.0f}, {380.0f, 46.0f}, ui::kPanelInset, "Pill"));
    hl::GameObject* fill = Decoration(ui::MakePanel("BoostFill", &well->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {370.0f, 36.0f}, Color::kWhite, "Pill"));
    auto* fillImage = fill->GetComponent<hl::Image>();
    fillImage->type = hl::Image::Type::Filled;
    fillImage->fillMethod = hl::Image::FillMethod::Horizontal;
    // The bar shrinks a little as the boost nears its end and leaves when it runs out.
    AnimationControll* closing = ui::AddPanelMotion(bar, AnimationControll::animTypes::Close);
    closing->delay = ZipLine_miniGame::kBarCloseLead;
    closing->OnDelayClick.Bind(bar->AddComponent<ClosedPanel>(), "Hide");
    zip.BoostBar = bar;
    zip.BoostFillBar = fillImage;
    zip.BarColor = hl::Gradient({{Color{0.95f, 0.25f, 0.15f, 1.0f}, 0.0f}, {Color{1.0f, 0.8f, 0.1f, 1.0f}, 0.45f},
                                 {Color{0.3f, 0.9f, 1.0f, 1.0f}, 1.0f}});

    // The hints stand at the sides, off the line's path up the middle of the view; the meter
    // between them shows how far the rider leans and where a lean counts.
    zip.LeftTutorial = BuildHint("LeftTutorial", p, kHintAcross, "ArrowLeft", "Lean left");
    zip.RightTutorial = BuildHint("RightTutorial", p, 1.0f - kHintAcross, "ArrowRight", "Lean right");
    BuildLeanMeter(zip, p);
    zip.GamePanel = panel;

    hl::GameObject* label = Decoration(ui::MakePanel("EndlessLabel", menuScreen, {0.5f, 0.66f}, {0.0f, 0.0f}, {520.0f, 110.0f}, ui::kDim, "Pill"));
    ui::MakeLabel("EndlessText", &label->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {500.0f, 90.0f}, "Endless lines", 54, true);
    label->SetActive(false);
    endless.label = label;

    // Beside Play, on the left (the daily course's button stands on the right): endless lines, once
    // the course has been finished, with their record under the caption.
    hl::GameObject* offer = hl::GameObject::Create("EndlessMenu", menuScreen);
    offer->AddComponent<hl::UiRect>()->FillParent();
    hl::Transform* o = &offer->GetTransform();
    hl::Button* button = ui::MakeIconButton("EndlessButton", o, ui::kPlayAnchor, {-420.0f, 10.0f}, "Restart",
                                            ui::kQuietButton, {170.0f, 170.0f});
    button->onClick.Bind(&endless, "PlayEndless");
    ui::MakeLabel("EndlessCaption", o, ui::kPlayAnchor, {-420.0f, -112.0f}, {220.0f, 56.0f}, "Endless", 40, true, true);
    endless.best = ui::MakeLabel("EndlessBest", o, ui::kPlayAnchor, {-420.0f, -165.0f}, {220.0f, 48.0f}, "", 32, true, true);
    offer->SetActive(false);
    endless.menu = offer;
}

}  // namespace

void WireZiplineRider(ZipLine_miniGame& zip, ZiplinePlayer& rider) {
    rider.controller = &zip;
    rider.onArrived.Connect<&ZipLine_miniGame::PlayerReachedDest>(&zip);
    rider.onCrashed.Connect<&ZipLine_miniGame::OnFail>(&zip);
    rider.onScored.Connect<&ZipLine_miniGame::SmashHurdle>(&zip);
    if (ZipLineTrigger* trigger = rider.GetComponent<ZipLineTrigger>()) {
        trigger->controller = &zip;
        trigger->onBoost.Connect<&ZipLine_miniGame::ActiveBoost>(&zip);
        trigger->onScored.Connect<&ZipLine_miniGame::AddScore>(&zip);
    }
    if (ZipLinePlayerAnimation* animation = rider.GetComponent<ZipLinePlayerAnimation>()) {
        animation->controller = &zip;
        animation->onReadyToRide.Connect<&ZipLine_miniGame::OnStartedMoving>(&zip);
        animation->onCelebrated.Connect<&ZipLine_miniGame::OnComplete>(&zip);
    }
}

ZipLine_miniGame* BuildZiplineLevel(LevelProperties& level, hl::Transform* runScreen, hl::Transform* menuScreen) {
    hl::Transform* levelRoot = &level.GetTransform();
    auto* task = hl::GameObject::Create("ZiplineTask", levelRoot)->AddComponent<ZipLine_Adapter>();
    level.Tasks = {task};

    hl::GameObject* course = hl::GameObject::Create("ZiplineCourse", levelRoot);
    hl::Transform* c = &course->GetTransform();
    auto* zip = course->AddComponent<ZipLine_miniGame>();
    task->controller = zip;
    zip->RopesCount = kLineCount;
    zip->BoostTime = kBoostTime;
    zip->Fog = FogThings{true, sky::kFogColor, sky::kFogMode, kFogDensity, 0.0f, 0.0f};
    zip->HurrdlesModels = HurdleTemplates();
    zip->BoostPickParticle = BoostPickEffect();

    // The chain as the controller will lay it: each line where the one before ends.
    for (int i = 0; i < kLineCount; ++i) {
        DynamicRope* line = BuildLine("ZiplineLine" + std::to_string(i), Junction(i), kSpans[static_cast<std::size_t>(i)], c);
        zip->allRopes.emplace_back(line);
        auto* spawner = hl::GameObject::Create("Hurdles", &line->GetTransform())->AddComponent<SpawnHurrdles>();
        spawner->Position.assign(kHurdleAt.begin(), kHurdleAt.end());
        spawner->controller = zip;
        // The masts stand on the left, away from the follow camera.
        BuildMast("Mast" + std::to_string(i), Junction(i), -1.0f, c);
    }
    BuildMast("Mast" + std::to_string(kLineCount), Junction(kLineCount), -1.0f, c);
    for (const Fixed& f : kCourseFixtures) {
        PlaceOn(*zip, *zip->allRopes[static_cast<std::size_t>(f.line)], f.kind, f.at, true);
    }

    DynamicRope* tutorial = BuildLine("TutorialLine", kStart, kSpans[0], c);
    BuildTutorialZones(*zip, *tutorial, &tutorial->GetTransform());
    zip->TutorialRope = tutorial;

    // Start and finish decks under the line, where the rider's feet hang.
    BuildDeck("StartDeck", kStart + Vec3(0.0f, -kDeckBelow, -kDeckSize.z * 0.5f + 0.6f), c);
    const Vec3 end = Junction(kLineCount);
    BuildDeck("FinishDeck", end + Vec3(0.0f, -kDeckBelow, kDeckSize.z * 0.5f - 0.6f), c);
    BuildFinishArch(end + Vec3(0.0f, -kDeckBelow, 0.8f), c);
    BuildFinishRail(end, end + kFinishAhead + Vec3(0.0f, 0.0f, 0.6f), c);
    hl::GameObject* finish = hl::GameObject::Create("Finish", c);
    finish->GetTransform().SetPosition(end + kFinishAhead);
    zip->winningTrigger = &finish->GetTransform();
    zip->Confetti = BuildConfetti(c, ZiplineConfetti());

    ZiplinePlayer* rider = BuildRider(*zip, c);
    zip->currentPlayer = rider;
    WireZiplineRider(*zip, *rider);
    FollowPlayer* rig = BuildCameraRig(c);
    rig->controller = zip;
    if (CameraMove* move = rig->GetComponent<CameraMove>()) move->controler = zip;
    hl::GameObject* finishCam = hl::GameObject::Create("FinishCam", &rider->GetTransform());
    // Framed from in front and above the finish deck: the rider from its boots on the boards to
    // the confetti bursting over its head, settled by the time the drag onto the deck ends.
    auto* view = finishCam->AddComponent<FinishView>();
    view->rig = rig;
    view->offset = kFinishViewOffset;
    view->lookAt = kFinishViewAim;
    view->seconds = kFinishViewSeconds;
    rider->FinishCamAdapter = finishCam;

    auto* endless = level.GetGameObject().AddComponent<EndlessSwitch>();
    endless->controller = zip;
    BuildPanel(*zip, runScreen, menuScreen, *endless);
    return zip;
}

}  // namespace content
