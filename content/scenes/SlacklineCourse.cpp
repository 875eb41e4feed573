#include "content/scenes/SlacklineCourse.h"

#include <string>

#include "slackline/AnimationHandler.h"
#include "character/IKSetup.h"
#include "character/RagdollSetup.h"
#include "content/assets/CharacterAnimation.h"
#include "content/assets/Confetti.h"
#include "content/assets/SkyLook.h"
#include "content/assets/Characters.h"
#include "content/scenes/GustSound.h"
#include "content/assets/Humanoid.h"
#include "content/assets/Ragdolls.h"
#include "content/assets/UiKit.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/math/Curve.h"
#include "platform/math/Gradient.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/spline/Spline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ui/CaptionCue.h"
#include "shell/input/FixedTouchField.h"
#include "shell/ui/HintStyle.h"
#include "shell/audio/SoundInstance.h"
#include "slackline/Audiance.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "slackline/BirdsFlock.h"
#include "rope/DynamicRope.h"
#include "slackline/FootStep.h"
#include "slackline/PlayerJump.h"
#include "slackline/SittingBird.h"
#include "slackline/WalkingPlayer.h"

namespace content {

namespace {

using hl::Color;
using hl::Curve;
using hl::Keyframe;
using hl::Vec3;

// --- the second walker: a violet top and grey trousers under a cap ---
constexpr HumanoidLook kWalkerViolet{"WalkerViolet",
                                     {0.80f, 0.58f, 0.42f, 1.0f},
                                     {0.12f, 0.09f, 0.08f, 1.0f},
                                     {0.50f, 0.30f, 0.82f, 1.0f},
                                     {0.26f, 0.27f, 0.31f, 1.0f},
                                     {0.92f, 0.35f, 0.25f, 1.0f},
                                     {0.20f, 0.78f, 0.70f, 1.0f},
                                     HeadWear::Cap};

// --- the walker's presence for trigger zones: a capsule about the body, clear of the rope under
// the soles (touching the rope's collider would cost a contact test every physics step) ---
constexpr float kPresenceRadius = 0.3f;
constexpr float kPresenceBottom = 0.4f;  // above the soles

// --- hands on the rod: the whole way there, and half the rod's own turn ---
constexpr float kHandPositionWeight = 1.0f;
constexpr float kHandRotationWeight = 0.5f;

// --- wind: streaks blowing across the rope's middle during a gust ---
constexpr Vec3 kWindAt{0.0f, world::kPlatformTopY + 1.2f, world::kRopeSpan * 0.5f};
// The emitter is yawed a quarter turn to either side when a gust starts, so its local x (the rope's
// length here) lies along the rope and its local z, where the streaks fly, across it.
constexpr Vec3 kWindBox{world::kRopeSpan, 3.0f, 10.0f};
constexpr Color kWindColor{1.0f, 1.0f, 1.0f, 0.55f};
constexpr float kWindStreak = 0.1f;  // seconds of flight each streak is long

// --- confetti: one burst above the win point ---
constexpr int kConfettiPieces = 160;

// --- finish view: over the end of the rope, a little to the right, the crowd facing it ---
constexpr Vec3 kFinishCamAt{2.2f, world::kPlatformTopY + 2.8f, world::kFarPlatformEdgeZ - 5.5f};
constexpr Vec3 kFinishCamAim{0.0f, world::kPlatformTopY + 1.0f, course::kWinPosition.z + 1.2f};
constexpr float kFinishCamFieldOfView = 50.0f;

// --- the flock's lap: far over the valley, round to above the rope's middle and back ---
constexpr Vec3 kFlockPath[] = {{-45.0f, 32.0f, 62.0f}, {0.0f, 36.0f, 96.0f},  {45.0f, 32.0f, 62.0f},
                               {28.0f, 29.0f, 18.0f},  {-26.0f, 30.0f, 22.0f}, {-45.0f, 32.0f, 62.0f}};
constexpr float kFlockBirdSpacing = 0.9f;  // along each arm of the V
constexpr float kFlockBirdScale = 1.6f;

// --- in-run UI, canvas units ---
constexpr hl::Vec2 kHintSize{300.0f, 300.0f};
constexpr float kHintHeight = 0.7f;  // of the screen, where the hint circle sits
constexpr Color kHintColor{1.0f, 0.86f, 0.25f, 1.0f};

// The wobble of a halted walker over one loop (0..1), in fractions of the amplitude: a sway from
// side to side (z) three times, a nod (x) and a slight twist (y), all back at zero at the loop's end.
Curve WobbleSide() {
    return Curve{Keyframe{0.0f, 0.0f, 0.0f, 0.0f},     Keyframe{1.0f / 6.0f, 0.28f, 0.0f, 0.0f},
                 Keyframe{0.5f, -0.28f, 0.0f, 0.0f},    Keyframe{5.0f / 6.0f, 0.28f, 0.0f, 0.0f},
                 Keyframe{1.0f, 0.0f, 0.0f, 0.0f}};
}
Curve WobbleNod() {
    return Curve{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{0.25f, 0.12f, 0.0f, 0.0f}, Keyframe{0.75f, -0.06f, 0.0f, 0.0f},
                 Keyframe{1.0f, 0.0f, 0.0f, 0.0f}};
}
Curve WobbleTwist() {
    return Curve{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{0.4f, -0.1f, 0.0f, 0.0f}, Keyframe{0.8f, 0.1f, 0.0f, 0.0f},
                 Keyframe{1.0f, 0.0f, 0.0f, 0.0f}};
}

// The jump's height over its time: up quickly, a short hang at the top, down onto the rope.
Curve JumpArc() {
    return Curve{Keyframe{0.0f, 0.0f, 3.0f, 3.0f}, Keyframe{0.45f, 1.0f, 0.0f, 0.0f}, Keyframe{1.0f, 0.0f, -2.5f, -2.5f}};
}

void SetRecord(DynamicBodyData& record, hl::Transform* target, Curve behaviour, int limit) {
    record.targetObject = target;
    record.Behaviour = std::move(behaviour);
    record.LimitAngle = limit;
    record.ZOffset = 0.0f;
}

WalkingPlayer* BuildWalkerModel(const std::string& name, const HumanoidLook& look, hl::Transform* parent) {
    WalkerRig rig = BuildWalker(name, parent, look);
    hl::GameObject& root = *rig.body.root;
    root.GetTransform().SetPosition(course::kWalkerStart);
    hl::Animator* animator = AddWalkerAnimator(root);
    RagdollTwin twin = BuildWalkerRagdoll(rig, parent);
    hl::Transform* midPoint = &hl::GameObject::Create("RopeMidPoint", &root.GetTransform())->GetTransform();

    auto* ik = root.AddComponent<IKSetup>();
    ik->anim = animator;
    ik->leftHand = IKData{rig.leftHandTarget, kHandPositionWeight, kHandRotationWeight};
    ik->rightHand = IKData{rig.rightHandTarget, kHandPositionWeight, kHandRotationWeight};

    auto* handler = root.AddComponent<AnimationHandler>();
    handler->anim = animator;
    handler->playerIK = ik;
    handler->playerRagdoll = twin.setup;

    auto* jump = root.AddComponent<PlayerJump>();
    jump->upwardBehave = JumpArc();
    jump->jumpHeight = course::kJumpHeight;
    jump->jumpSpeed = course::kJumpSeconds;

    auto* walker = root.AddComponent<WalkingPlayer>();
    walker->moveSpeed = course::kMoveSpeed;
    walker->TiltForce = course::kDrift;
    walker->touchSens = course::kTouchSens;
    walker->behaviourAngles = hl::Vec2(course::kStopAngle, course::kFallAngle);
    walker->playerJump = jump;
    walker->bodySpine = &rig.body.Bone(HumanBone::Chest);
    walker->ropeMidPoint = midPoint;
    walker->rightHand = &rig.body.Bone(HumanBone::RightHand);
    walker->fakeRod = rig.fakeRod;
    walker->shakeOnXAxis = WobbleNod();
    walker->shakeOnYAxis = WobbleTwist();
    walker->shakeOnZAxis = WobbleSide();
    walker->shakeSpeed = course::kWobbleSpeed;
    walker->shakeAmplitude = course::kWobbleAmplitude;
    // The body rolls with the smoothed lean (positive lean, negative roll); the upper body bends a
    // little against it; the rod tips with the raw lean.
    SetRecord(walker->playerBody, &root.GetTransform(), Curve::Linear(-1.0f, -1.0f, 1.0f, 1.0f), course::kBodyRollLimit);
    SetRecord(walker->playerSpine, &rig.body.Bone(HumanBone::Spine), Curve::Linear(-1.0f, 0.6f, 1.0f, -0.6f),
              course::kSpineLimit);
    SetRecord(walker->dynamicRod, rig.rod, Curve::Linear(-1.0f, -1.0f, 1.0f, 1.0f), course::kRodLimit);
    walker->animHandler = handler;

    root.AddComponent<FootStep>();

    // The player, as the camera zones know it: a trigger capsule on a body moved by the walk alone.
    root.tag = "Player";
    auto* body = root.AddComponent<hl::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* presence = root.AddComponent<hl::CapsuleCollider>(kPresenceRadius, humanoid::kHeight - kPresenceBottom);
    presence->SetCenter(Vec3(0.0f, (humanoid::kHeight + kPresenceBottom) * 0.5f, 0.0f));
    presence->SetTrigger(true);
    return walker;
}

SittingBird* BuildVisitingBird(hl::Transform* parent) {
    hl::GameObject* object = hl::GameObject::Create("SittingBird", parent);
    auto* sitting = object->AddComponent<SittingBird>();
    BirdRig bird = BuildBird("Bird", &object->GetTransform());
    AddBirdAnimator(*bird.root);
    bird.root->SetActive(false);  // it comes only when the schedule calls it
    sitting->bird = bird.root;
    sitting->sitDuration = course::kBirdArrival;
    sitting->flyDuration = course::kBirdDeparture;
    return sitting;
}

Audiance* BuildCrowd(hl::Transform* parent) {
    hl::GameObject* object = hl::GameObject::Create("Crowd", parent);
    auto* crowd = object->AddComponent<Audiance>();
    for (int i = 0; i < course::kCrowdCount; ++i) {
        Humanoid person = BuildCrowdPerson("CrowdPerson" + std::to_string(i), i, &object->GetTransform());
        const float across = static_cast<float>(i) - 0.5f * static_cast<float>(course::kCrowdCount - 1);
        // A shallow arc facing the end of the rope, the outer people a little forward.
        const float z = course::kCrowdZ - 0.35f * std::abs(across);
        person.root->GetTransform().SetPositionAndRotation(
            Vec3(across * course::kCrowdSpacing, world::kPlatformTopY, z),
            hl::Quaternion::Euler(0.0f, 180.0f - 12.0f * across, 0.0f));
        crowd->AllPlayers.push_back(AddCrowdAnimator(*person.root));
    }

    // The finish view takes the screen when the crowd cheers, and with it the cheer is heard.
    hl::GameObject* view = hl::GameObject::Create("FinishCam", &object->GetTransform());
    view->GetTransform().SetPosition(kFinishCamAt);
    view->GetTransform().LookAt(kFinishCamAim);
    auto* camera = view->AddComponent<hl::Camera>();
    camera->fieldOfView = kFinishCamFieldOfView;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 1500.0f;
    camera->depth = 1.0f;
    auto* cheer = view->AddComponent<SoundInstance>();
    cheer->Sound = SoundType::Cheer;
    view->AddComponent<CaptionCue>()->cue = Captions::Cue::Crowd;
    view->SetActive(false);
    crowd->FinishCam = view;
    return crowd;
}

void BuildFlock(hl::Transform* parent) {
    hl::GameObject* object = hl::GameObject::Create("FlockPath", parent);
    auto* spline = object->AddComponent<hl::Spline>();
    // Catmull-Rom handles: each node's leaving handle a sixth of the way from its neighbours'
    // difference, so the lap is smooth; the path's end is its start.
    constexpr int n = static_cast<int>(std::size(kFlockPath));
    for (int i = 0; i < n; ++i) {
        const Vec3& before = kFlockPath[(i + n - 2) % (n - 1)];
        const Vec3& after = kFlockPath[(i + 1) % (n - 1)];
        spline->AddNode(kFlockPath[i], kFlockPath[i] + (after - before) / 6.0f);
    }
    hl::GameObject* flock = hl::GameObject::Create("Flock", &object->GetTransform());
    for (int i = 0; i < course::kFlockBirds; ++i) {
        BirdRig bird = BuildBird("FlockBird" + std::to_string(i), &flock->GetTransform());
        const int arm = (i + 1) / 2;
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        bird.root->GetTransform().SetLocalPosition(
            Vec3(side * arm * kFlockBirdSpacing, 0.15f * static_cast<float>(i % 3), -arm * kFlockBirdSpacing));
        bird.root->GetTransform().SetLocalScale(Vec3(kFlockBirdScale));
        AddBirdAnimator(*bird.root);
    }
    auto* laps = object->AddComponent<BirdsFlock>();
    laps->DurationInSecond = course::kFlockSegmentSeconds;
    laps->targetObj = &flock->GetTransform();
    laps->spline = spline;
}

hl::GameObject* BuildWind(hl::Transform* parent) {
    hl::GameObject* object = hl::GameObject::Create("WindParticles", parent);
    object->GetTransform().SetPosition(kWindAt);
    auto* streaks = object->AddComponent<hl::ParticleSystem>();
    streaks->duration = 1.0f;
    streaks->startLifetime = {1.0f, 1.4f};
    streaks->startSpeed = {9.0f, 13.0f};
    // Thin lines drawn along their flight, a metre or so long: air streaming across the rope.
    streaks->startSize = {0.025f, 0.045f};
    streaks->velocityStretch = kWindStreak;
    streaks->startColor = kWindColor;
    streaks->colorOverLifetime = hl::Gradient{{{Color::kWhite, 0.0f}, {Color::kWhite, 1.0f}},
                                              {{0.0f, 0.0f}, {1.0f, 0.15f}, {0.8f, 0.7f}, {0.0f, 1.0f}}};
    streaks->simulationSpace = hl::ParticleSystem::SimulationSpace::World;
    streaks->maxParticles = 300;
    streaks->emission.rateOverTime = 110.0f;
    streaks->shape.type = hl::ParticleSystem::ShapeType::Box;
    streaks->shape.boxSize = kWindBox;
    auto* sound = object->AddComponent<GustSound>();
    sound->gust = streaks;
    return object;
}

// The win's burst: all at once, many small pieces fading as they drift down.
ConfettiLook SlacklineConfetti() {
    ConfettiLook look;
    look.seconds = 0.2f;
    look.lifetime = {2.4f, 3.4f};
    look.speed = {3.0f, 6.5f};
    look.size = {0.07f, 0.13f};
    look.spin = 360.0f;
    look.colours = hl::Gradient{{{Color{0.98f, 0.26f, 0.30f, 1.0f}, 0.0f},
                                 {Color{1.00f, 0.80f, 0.15f, 1.0f}, 0.25f},
                                 {Color{0.25f, 0.80f, 0.35f, 1.0f}, 0.5f},
                                 {Color{0.20f, 0.55f, 0.98f, 1.0f}, 0.75f},
                                 {Color{0.78f, 0.35f, 0.95f, 1.0f}, 1.0f}}};
    look.fade = hl::Gradient{{{Color::kWhite, 0.0f}, {Color::kWhite, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.75f}, {0.0f, 1.0f}}};
    look.gravity = 0.22f;
    look.drag = 1.4f;
    look.coneAngle = 40.0f;
    look.coneRadius = 0.3f;
    look.perSecond = 0.0f;
    look.burst = kConfettiPieces;
    look.maxPieces = kConfettiPieces;
    return look;
}

// An arrow with a word under it, yellow with a dark rim so it reads over sky and rock alike.
hl::GameObject* BuildHint(const std::string& name, hl::Transform* screen, float across, const std::string& arrow,
                          const std::string& word) {
    // High on the screen: the rod's raised end, at the walker's far lean, reaches just under half way up.
    hl::GameObject* hint = ui::MakeIcon(name, screen, {across, kHintHeight}, {0.0f, 0.0f}, kHintSize, "Circle",
                                        Color{0.04f, 0.07f, 0.14f, 0.55f});
    ui::MakeIcon(name + "Arrow", &hint->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, kHintSize * 0.72f, arrow, kHintColor);
    ui::MakeLabel(name + "Text", &hint->GetTransform(), {0.5f, 0.0f}, {0.0f, -70.0f}, {420.0f, 100.0f}, word, 64, true,
                  true)
        ->color = kHintColor;
    ui::AddEntry(hint, 0.2f, 0.8f);
    hint->AddComponent<HintStyle>();
    hint->SetActive(false);
    return hint;
}

}  // namespace

SlacklineUi BuildSlacklineUi(hl::Transform* gamePlayScreen) {
    SlacklineUi result;

    // The run's own panel holds the touch area (under everything else of it) and the drag hint, so
    // that both leave with the slackline: the zipline's run has its own field and hint.
    hl::GameObject* panel = ui::MakeScreen("GamePanel", gamePlayScreen);
    panel->GetComponent<hl::Image>()->raycastTarget = false;
    hl::Transform* p = &panel->GetTransform();
    hl::GameObject* field = ui::MakeScreen("TouchField", p);
    auto* touch = field->AddComponent<FixedTouchField>();
    // The bottom row of the run: the drag hint on the left, the jump button on the right, both
    // below where the rod's ends dip at the walker's far lean.
    hl::GameObject* help = ui::MakeIcon("DragHint", p, {0.0f, 0.0f}, ui::hud::kDragHintCorner, ui::hud::kDragHintSize,
                                        "Pill", Color{0.04f, 0.07f, 0.14f, 0.55f});
    ui::MakeIcon("DragHintHand", &help->GetTransform(), {0.0f, 0.5f}, {30.0f, 0.0f}, {90.0f, 90.0f}, "Hand");
    ui::MakeLabel("DragHintText", &help->GetTransform(), {0.0f, 0.5f}, {140.0f, 0.0f}, {ui::hud::kDragHintSize.x - 165.0f, 90.0f},
                  "Hold and drag to balance", 40, true, true);  // rimmed: the pill lets the sky through
    help->AddComponent<HintStyle>();
    touch->helpObj = help;

    hl::Button* jump = ui::MakeButton("JumpButton", &panel->GetTransform(), {1.0f, 0.0f}, ui::hud::kJumpCorner, "Jump",
                                      ui::kQuietButton, ui::hud::kJumpSize, "ArrowUp");
    result.gamePanel = panel;
    result.jumpButton = &jump->GetGameObject();

    // Shown in the tutorial while the walker tips far to one side: drag the other way.
    result.leftTutorial = BuildHint("LeftTutorial", gamePlayScreen, 0.25f, "ArrowLeft", "Drag left");
    result.rightTutorial = BuildHint("RightTutorial", gamePlayScreen, 0.75f, "ArrowRight", "Drag right");
    return result;
}

void WireSlacklineCourse(BalanceWalk_MiniGame& controller) {
    for (const hl::Ref<WalkingPlayer>& model : controller.Players) {
        WalkingPlayer* walker = model;
        if (walker == nullptr) continue;
        walker->controller = &controller;
        walker->onArrived.Connect<&BalanceWalk_MiniGame::PlayerReachedDest>(&controller);
        walker->onFell.Connect<&BalanceWalk_MiniGame::PlayerFellOff>(&controller);
        if (AnimationHandler* handler = walker->GetComponent<AnimationHandler>()) {
            handler->controller = &controller;
            handler->onOnRope.Connect<&BalanceWalk_MiniGame::OnStartedMoving>(&controller);
            handler->onCelebrated.Connect<&BalanceWalk_MiniGame::OnComplete>(&controller);
        }
    }
    if (SittingBird* bird = controller.sittingBird) bird->controller = &controller;
}

BalanceWalk_MiniGame* BuildSlacklineCourse(DynamicRope* rope, const SlacklineUi& ui) {
    hl::Engine::BuildScope scope(hl::Engine::Current());
    hl::GameObject* object = hl::GameObject::Create("SlacklineMiniGame");
    hl::Transform* root = &object->GetTransform();

    hl::GameObject* start = hl::GameObject::Create("StartPosition", root);
    start->GetTransform().SetPosition(course::kWalkerStart);
    hl::GameObject* win = hl::GameObject::Create("WinPosition", root);
    win->GetTransform().SetPosition(course::kWinPosition);
    WalkingPlayer* walker = BuildWalkerModel("Walker", looks::kWalker, root);
    WalkingPlayer* violet = BuildWalkerModel("WalkerViolet", kWalkerViolet, root);
    SittingBird* bird = BuildVisitingBird(root);
    Audiance* crowd = BuildCrowd(root);
    BuildFlock(root);
    hl::GameObject* wind = BuildWind(root);
    hl::GameObject* confetti = BuildConfetti(root, SlacklineConfetti());

    // NOTE: the controller comes last, so that it wakes, and resets the course to idle, after
    // everything it owns has woken.
    auto* controller = object->AddComponent<BalanceWalk_MiniGame>();
    controller->initPosition = &start->GetTransform();
    controller->winPos = &win->GetTransform();
    controller->Players = {walker, violet};
    controller->allRopes = {rope};
    controller->sittingBird = bird;
    controller->_Audiance = crowd;
    controller->WindParticles = wind;
    controller->Confetti = confetti;
    WireSlacklineCourse(*controller);

    controller->GamePanel = ui.gamePanel;
    controller->LeftTutorial = ui.leftTutorial;
    controller->RightTutorial = ui.rightTutorial;

    // The slackline keeps the scenery's own haze.
    controller->fog.Enable = true;
    controller->fog._Color = sky::kFogColor;
    controller->fog.Mode = sky::kFogMode;
    controller->fog.distance = world::kFogDensity;
    return controller;
}

}  // namespace content
