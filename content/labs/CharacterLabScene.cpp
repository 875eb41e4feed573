/*
 * Builds the character lab: the static set first, then four characters, the camera and two labels,
 * all handed to one CharacterLabDriver that runs the stage from then on. Each character goes
 * through the same steps: build the rig, put it in place, build its ragdoll twin, add an animator
 * and enter the results in the driver's slot for its kind. The layout constants feed both set and
 * figures, so the line, riser and perch move together with whoever is on them.
 */
#include "content/labs/CharacterLabScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/RagdollSetup.h"
#include "content/assets/CharacterAnimation.h"
#include "content/labs/CharacterLabDriver.h"
#include "content/assets/Characters.h"
#include "content/labs/FootstepCounter.h"
#include "content/assets/HandTargets.h"
#include "content/assets/LowPolyMesh.h"
#include "content/assets/Ragdolls.h"
#include "content/assets/SkyLook.h"
#include "content/assets/UiKit.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

using hl::Color;
using hl::Vec3;

// --- look: the game's warm sun under a clear sky ---
constexpr float kFogDensity = 0.012f;
constexpr Color kAmbient{0.46f, 0.48f, 0.55f, 1.0f};
constexpr Color kSunColor{1.0f, 0.96f, 0.88f, 1.0f};
constexpr float kSunIntensity = 0.8f;
constexpr Vec3 kSunEuler{42.0f, 200.0f, 0.0f};  // high, from over the camera's shoulder

// --- the set ---
constexpr Color kGrass{0.40f, 0.54f, 0.30f, 1.0f};
constexpr Color kStageWood{0.74f, 0.56f, 0.36f, 1.0f};
constexpr Color kStageWoodDark{0.66f, 0.48f, 0.30f, 1.0f};  // every other plank
constexpr Color kStageEdge{0.45f, 0.31f, 0.19f, 1.0f};
constexpr float kPlankWidth = 0.5f;
constexpr Color kPoleMetal{0.34f, 0.35f, 0.39f, 1.0f};
constexpr Color kLine{0.20f, 0.20f, 0.22f, 1.0f};
constexpr float kStageRadius = 5.2f;
constexpr float kStageHeight = 0.3f;  // the floor everyone stands on
constexpr int kStageSides = 12;

// --- where each character stands (on the stage floor, x across, z away from the camera) ---
// The camera looks along -z, so world -x is on the right of the picture.
constexpr Vec3 kWalkerAt{0.6f, kStageHeight, 1.2f};
// Works out at y = 4.2. This is the height of the line as well as of the rider's root, so the
// figure hangs below this point.
constexpr Vec3 kRiderAt{2.0f, kStageHeight + 3.9f, -1.3f};  // the line's height over the floor
// The line runs from x = 1.2 to x = 5, with a post at each end.
constexpr float kLineLeft = 3.0f, kLineRight = 0.8f;  // the line's reach either side of the rider
constexpr Vec3 kPerchAt{-1.45f, kStageHeight, 2.0f};
constexpr float kPerchHeight = 1.1f;
constexpr float kRiserHeight = 0.9f;  // the crowd stands on a riser at the back, seen over the walker
constexpr Vec3 kCrowdAt{-1.6f, kStageHeight + kRiserHeight, -3.0f};
constexpr float kCrowdSpacing = 1.0f;
constexpr int kCrowdCount = 3;

// --- camera: in front of the stage (the characters face +z, toward it), looking down over their heads ---
constexpr Vec3 kCameraAt{0.0f, 4.3f, 8.2f};
constexpr Vec3 kCameraAim{0.0f, 1.75f, -1.0f};
constexpr float kCameraFieldOfView = 60.0f;

// --- what each character plays in turn ---
constexpr LabState kWalkerStates[] = {
    {"Idle", false, true},      {"PlatformWalk", false, true}, {"RopeWalk", true, true},
    {"Balance", false, true},   {"Wobble", false, true},       {"Jump", false, true},
    {"WinWalk", false, false},  {"TurnAround", false, false},  {"Cheer", false, false},
};
// The first four states are on the bar, Celebration with the bool off; from Idle on, the rider is
// sent down to the stage. Since states wrap, Hang follows TurnAround and takes it up to the line
// again.
constexpr LabState kRiderStates[] = {
    {"Hang", true, true},          {"HangLeanLeft", true, true}, {"HangLeanRight", true, true},
    {"Celebration", false, true},  {"Idle", false, false},       {"ZiplineWalk", false, false},
    {"ZiplineJump", false, false}, {"WinWalk", false, false},    {"TurnAround", false, false},
};
constexpr LabState kBirdStates[] = {{"Fly", false}, {"Land", true}, {"Sit", true}, {"TakeOff", false}};
constexpr LabState kCrowdStates[] = {{"Idle"}, {"Cheer"}, {"Clap"}};

// --- close-ups: from in front of each character and off to one side, a little above ---
constexpr Vec3 kCloseUpBack{1.4f, 0.5f, 3.4f};

void BuildSet(hl::Transform* root) {
    hl::GameObject* sun = hl::GameObject::Create("Sun", root);
    sun->GetTransform().SetLocalEulerAngles(kSunEuler);
    auto* light = sun->AddComponent<hl::Light>();
    light->color = kSunColor;
    light->intensity = kSunIntensity;

    LowPolyMesh ground("Ground");
    // It is 0.1 thick and centred at -0.05, so the top lies at y = 0. In z it spans -100 to 60,
    // with the greater part behind the stage, where the camera looks.
    ground.Box(Vec3(0.0f, -0.05f, -20.0f), Vec3(160.0f, 0.1f, 160.0f), kGrass);
    hl::GameObject* groundObject = MeshPart("Ground", ground.Finish(), root);
    // The offset is in the mesh and not in the object's position, so the collider needs the same
    // size and centre as the box; change them together.
    groundObject->AddComponent<hl::BoxCollider>(Vec3(160.0f, 0.1f, 160.0f))->SetCenter(Vec3(0.0f, -0.05f, -20.0f));

    LowPolyMesh stage("Stage");
    // Ends 0.06 below the floor; the planks fill that, from 0.24 to 0.30. The extra 0.15 of radius
    // leaves a rim showing round them.
    stage.Prism(Vec3(0.0f), Vec3(0.0f, kStageHeight - 0.06f, 0.0f), kStageRadius + 0.15f, kStageRadius + 0.15f, kStageSides, kStageEdge);
    // Planks across the top, running away from the camera, cut square at the rim.
    const int planks = static_cast<int>(2.0f * kStageRadius / kPlankWidth);
    for (int i = 0; i < planks; ++i) {
        const float x = -kStageRadius + (static_cast<float>(i) + 0.5f) * kPlankWidth;
        // Half the chord of the stage circle at x: the first plank, at x = -4.95, gets about 1.59,
        // and one near the middle almost 5.2. The max keeps a plank centred past the rim from
        // asking for the root of a negative number.
        const float half = std::sqrt(std::max(0.0f, kStageRadius * kStageRadius - x * x));
        stage.Box(Vec3(x, kStageHeight - 0.03f, 0.0f), Vec3(kPlankWidth - 0.02f, 0.06f, 2.0f * half), i % 2 == 0 ? kStageWood : kStageWoodDark);
    }
    hl::GameObject* stageObject = MeshPart("Stage", stage.Finish(), root);
    stageObject->AddComponent<hl::MeshCollider>(stageObject->GetComponent<hl::MeshFilter>()->mesh, true);

    // A short zipline across the back of the stage for the rider.
    LowPolyMesh zip("Zipline");
    const float lineY = kRiderAt.y;
    for (float x : {kRiderAt.x + kLineLeft, kRiderAt.x - kLineRight}) {
        const Vec3 foot(x, kStageHeight, kRiderAt.z);
        zip.Prism(foot, foot + Vec3(0.0f, lineY - kStageHeight + 0.25f, 0.0f), 0.07f, 0.06f, 8, kPoleMetal);
    }
    zip.Prism(Vec3(kRiderAt.x - kLineRight, lineY, kRiderAt.z), Vec3(kRiderAt.x + kLineLeft, lineY, kRiderAt.z), 0.015f,
              0.015f, 6, kLine);
    MeshPart("Zipline", zip.Finish(), root);

    LowPolyMesh riser("Riser");
    // The width is 3 x 1.0 + 0.6 = 3.6, which leaves 0.8 beyond the centres of the two outer
    // people. Centred at y = 0.75 and 0.9 high, its top comes to 1.2, the height of kCrowdAt.
    const Vec3 riserSize(kCrowdSpacing * kCrowdCount + 0.6f, kRiserHeight, 1.2f);
    const Vec3 riserCentre(kCrowdAt.x, kStageHeight + kRiserHeight * 0.5f, kCrowdAt.z);
    riser.Box(riserCentre, riserSize, kStageEdge);
    hl::GameObject* riserObject = MeshPart("Riser", riser.Finish(), root);
    riserObject->AddComponent<hl::BoxCollider>(riserSize)->SetCenter(riserCentre);

    LowPolyMesh perch("Perch");
    perch.Prism(kPerchAt, kPerchAt + Vec3(0.0f, kPerchHeight, 0.0f), 0.06f, 0.05f, 8, kPoleMetal);
    perch.Prism(kPerchAt + Vec3(-0.25f, kPerchHeight, 0.0f), kPerchAt + Vec3(0.25f, kPerchHeight, 0.0f), 0.03f, 0.03f, 6, kStageWood);
    hl::GameObject* perchObject = MeshPart("Perch", perch.Finish(), root);
    // The post gets a capsule and the crossbar a box, sized after the two prisms above, so a
    // falling ragdoll can strike either.
    perchObject->AddComponent<hl::CapsuleCollider>(0.06f, kPerchHeight)->SetCenter(kPerchAt + Vec3(0.0f, kPerchHeight * 0.5f, 0.0f));
    perchObject->AddComponent<hl::BoxCollider>(Vec3(0.5f, 0.06f, 0.06f))->SetCenter(kPerchAt + Vec3(0.0f, kPerchHeight, 0.0f));
}

}  // namespace

void BuildCharacterLab() {
    using Kind = CharacterLabDriver::Kind;
    hl::Engine::BuildScope scope(hl::Engine::Current());
    sky::Apply(kAmbient, kFogDensity);
    hl::GameObject* lab = hl::GameObject::Create("CharacterLab");
    hl::Transform* root = &lab->GetTransform();
    BuildSet(root);
    // Added before there is anything to drive: the rigs below are entered as they are built, and
    // its Start must not run until they are all in.
    auto* driver = lab->AddComponent<CharacterLabDriver>();
    // The close-up aims a metre above `feet` (relative to `focus`, which may move) from kCloseUpBack on.
    auto place = [&](Kind kind, std::string_view name, std::string_view flag, std::span<const LabState> states,
                     hl::Transform& focus, const Vec3& feet) {
        // Fills what the characters have in common. The code below adds animators, ragdolls and
        // `members` through the returned pointer, which stays good because the slots are a fixed
        // array inside the driver; the bird and the crowd also replace closeUpEye.
        CharacterLabDriver::Character& c = driver->Of(kind);
        c.name = name;
        c.flagName = flag;
        c.states = states;
        c.focus = &focus;
        c.closeUpAim = feet + Vec3(0.0f, 1.0f, 0.0f);
        c.closeUpEye = kCloseUpBack;
        return &c;
    };

    // --- the walker, hands on its rod, counting its steps ---
    WalkerRig walker = BuildWalker("Walker", root);
    // Put in place before its twin is built, as are the other figures, so the twin's builder gets
    // a rig that already stands where it belongs.
    walker.body.root->GetTransform().SetLocalPosition(kWalkerAt);
    RagdollTwin walkerTwin = BuildWalkerRagdoll(walker, root);
    auto* walkerHands = walker.body.root->AddComponent<HandTargets>();
    walkerHands->anim = AddWalkerAnimator(*walker.body.root);
    walkerHands->leftTarget = walker.leftHandTarget;
    walkerHands->rightTarget = walker.rightHandTarget;
    driver->steps = walker.body.root->AddComponent<FootstepCounter>();
    CharacterLabDriver::Character* c = place(Kind::Walker, "Walker", anim_names::kWalkOnRope, kWalkerStates, walker.body.root->GetTransform(), Vec3(0.0f));
    c->animators[0] = walkerHands->anim;
    c->ragdolls[0] = walkerTwin.setup;
    c->members = 1;
    driver->heldRod = &walker.rod->GetGameObject();
    // ShowState shows one of the two rods at a time; the first state, Idle, has onProp set, so the
    // loose one is hidden from Start.
    driver->fakeRod = &walker.fakeRod->GetGameObject();
    driver->walkerHands = walkerHands;

    // --- the rider on its line ---
    RiderRig rider = BuildRider("Rider", root);
    rider.body.root->GetTransform().SetLocalPosition(kRiderAt);
    RagdollTwin riderTwin = BuildRiderRagdoll(rider, root);
    auto* riderHands = rider.body.root->AddComponent<HandTargets>();
    riderHands->anim = AddRiderAnimator(*rider.body.root);
    riderHands->leftTarget = rider.leftGrip;
    riderHands->rightTarget = rider.rightGrip;
    riderHands->rotationWeight = 0.0f;
    const Vec3 riderFeet(0.0f, -rider::kHipsDrop - humanoid::kHipHeight, 0.0f);  // below its root on the line
    c = place(Kind::Rider, "Rider", anim_names::kWalkOnRope, kRiderStates, rider.body.root->GetTransform(), riderFeet);
    c->animators[0] = riderHands->anim;
    c->ragdolls[0] = riderTwin.setup;
    c->members = 1;
    driver->rider = &rider.body.root->GetTransform();
    driver->riderHang = kRiderAt;
    // The same two lengths as in riderFeet, with the other sign, so they cancel and the feet come
    // to kStageHeight. x and z match riderHang, so the slide is straight up and down.
    driver->riderStand = Vec3(kRiderAt.x, kStageHeight + rider::kHipsDrop + humanoid::kHipHeight, kRiderAt.z);
    driver->riderHands = riderHands;

    // --- the bird on its perch ---
    BirdRig bird = BuildBird("Bird", root);
    // The crossbar has a radius of 0.03, so the bird's root goes on top of it, at y = 0.3 + 1.1 +
    // 0.03 = 1.43.
    const Vec3 perchTop = kPerchAt + Vec3(0.0f, kPerchHeight + 0.03f, 0.0f);
    bird.root->GetTransform().SetLocalPosition(perchTop);
    bird.root->GetTransform().SetLocalEulerAngles(Vec3(0.0f, -40.0f, 0.0f));
    RagdollTwin birdTwin = BuildBirdRagdoll(bird, root);
    // With the metre that place adds, -0.6 aims the close-up 0.4 above the bird's root.
    c = place(Kind::Bird, "Bird", anim_names::kIsSitting, kBirdStates, bird.root->GetTransform(), Vec3(0.0f, -0.6f, 0.0f));
    c->animators[0] = AddBirdAnimator(*bird.root);
    c->ragdolls[0] = birdTwin.setup;
    c->members = 1;
    c->closeUpEye = Vec3(0.0f, 0.4f, 2.2f);

    // --- the crowd at the back ---
    c = place(Kind::Crowd, "Crowd", {}, kCrowdStates, *root, kCrowdAt);
    // The focus is the lab's root, which does not move, so kCrowdAt went in as the feet and the
    // view is centred on the row, not on one person.
    c->closeUpEye = Vec3(1.5f, 2.2f, 4.0f);  // over the walker's head
    // kCrowdCount must not exceed the driver's kMaxMembers, also 3, as i indexes its fixed arrays.
    for (int i = 0; i < kCrowdCount; ++i) {
        Humanoid person = BuildCrowdPerson("CrowdPerson" + std::to_string(i), i, root);
        // Centres the row on kCrowdAt: i - 1 gives -1, 0 and 1, so the people stand at x = -2.6,
        // -1.6 and -0.6.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(kCrowdCount - 1)) * kCrowdSpacing;
        person.root->GetTransform().SetLocalPosition(kCrowdAt + Vec3(x, 0.0f, 0.0f));
        RagdollTwin twin = BuildHumanoidRagdoll(person, root);
        c->animators[static_cast<std::size_t>(i)] = AddCrowdAnimator(*person.root);
        c->ragdolls[static_cast<std::size_t>(i)] = twin.setup;
    }
    c->members = kCrowdCount;

    // --- camera over the whole stage ---
    hl::GameObject* cameraObject = hl::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<hl::Camera>();
    camera->fieldOfView = kCameraFieldOfView;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 400.0f;
    camera->clearMode = hl::Camera::ClearMode::Sky;
    // The driver gets the same pair below and applies it again in Start, so the picture does not
    // jump.
    cameraObject->GetTransform().SetPosition(kCameraAt);
    cameraObject->GetTransform().LookAt(kCameraAim);
    driver->camera = &cameraObject->GetTransform();
    driver->stageEye = kCameraAt;
    driver->stageAim = kCameraAim;

    // --- keys and what the chosen character does ---
    hl::GameObject* canvas = ui::MakeCanvas("LabCanvas");
    ui::MakeLabel("LabKeys", &canvas->GetTransform(), {0.5f, 0.955f}, {0.0f, 0.0f}, {1060.0f, 130.0f},
                  "1-4 character   Left/Right state   Space turns\nR ragdoll   C close-up", 38);
    // Left empty, as the driver fills it in from Start on.
    driver->status = ui::MakeLabel("LabStatus", &canvas->GetTransform(), {0.5f, 0.05f}, {0.0f, 0.0f}, {1060.0f, 100.0f}, "", 46, true);
}

}  // namespace content
