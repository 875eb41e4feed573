#pragma once

#include "slackline/AnimationHandler.h"
#include "content/scenes/RopeRig.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Vibration.h"
#include "content/assets/CharacterAnimation.h"
#include "content/assets/Characters.h"
#include "content/scenes/SlacklineCourse.h"
#include "shell/input/FixedTouchField.h"
#include "slackline/SittingBird.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "rope/DynamicRope.h"
#include "slackline/PlayerJump.h"
#include "slackline/WalkingPlayer.h"
#include "tests/support/TestEngine.h"

namespace slacklinetest {

// A walker standing on the scene's slackline rope, wired to its controller, as a test
// scene: no camera, no crowd, and the bird waits hidden. The walker's roll is its object's own roll
// (the body record rolls the walker's object), limited to 45 degrees; it stops at 20 and falls past
// 35 degrees. Its rod has the bird's two landing spots and a loose rod waits hidden. Drags are set
// straight into the touch area's class-wide drag.
class WalkerScene {
public:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr float kStopAngle = 20.0f;
    static constexpr float kFallAngle = 35.0f;
    static constexpr int kLimit = 45;

    hl::test::TestEngine engine;
    BalanceWalk_MiniGame* controller = nullptr;
    WalkingPlayer* walker = nullptr;
    PlayerJump* jump = nullptr;
    AnimationHandler* handler = nullptr;
    hl::Animator* animator = nullptr;
    DynamicRope* rope = nullptr;
    hl::Transform* midPoint = nullptr;
    hl::Transform* spine = nullptr;
    hl::Transform* rod = nullptr;
    hl::Transform* leftSide = nullptr;
    hl::Transform* rightSide = nullptr;
    hl::Transform* fakeRod = nullptr;
    hl::GameObject* leftHint = nullptr;
    hl::GameObject* rightHint = nullptr;
    SittingBird* sittingBird = nullptr;
    hl::GameObject* bird = nullptr;
    hl::Transform* winPos = nullptr;

    WalkerScene() {
        hl::PlayerPrefs::OpenInMemory();
        hl::Vibration::SetBackend(nullptr);
        FixedTouchField::TouchDist = hl::Vec2(0.0f);
        hl::Engine::BuildScope scope(engine);
        rope = content::BuildSlacklineRope();

        hl::GameObject* controllerObject = hl::GameObject::Create("SlacklineMiniGame");
        controller = controllerObject->AddComponent<BalanceWalk_MiniGame>();
        leftHint = hl::GameObject::Create("LeftTutorial");
        rightHint = hl::GameObject::Create("RightTutorial");
        leftHint->SetActive(false);
        rightHint->SetActive(false);
        controller->LeftTutorial = leftHint;
        controller->RightTutorial = rightHint;
        controller->allRopes = {rope};

        hl::GameObject* walkerObject = hl::GameObject::Create("Walker");
        walkerObject->GetTransform().SetPosition(hl::Vec3(0.0f, 20.0f, 0.0f));
        midPoint = &hl::GameObject::Create("RopeMidPoint", &walkerObject->GetTransform())->GetTransform();
        spine = &hl::GameObject::Create("Spine", &walkerObject->GetTransform())->GetTransform();
        rod = &hl::GameObject::Create("Rod", spine)->GetTransform();
        leftSide = &hl::GameObject::Create("LeftSide", rod)->GetTransform();
        leftSide->SetLocalPosition(hl::Vec3(-1.4f, 0.0f, 0.0f));
        rightSide = &hl::GameObject::Create("RightSide", rod)->GetTransform();
        rightSide->SetLocalPosition(hl::Vec3(1.4f, 0.0f, 0.0f));
        fakeRod = &hl::GameObject::Create("FakeRod", &walkerObject->GetTransform())->GetTransform();
        fakeRod->GetGameObject().SetActive(false);
        animator = walkerObject->AddComponent<hl::Animator>();
        handler = walkerObject->AddComponent<AnimationHandler>();
        handler->anim = animator;
        jump = walkerObject->AddComponent<PlayerJump>();
        jump->jumpSpeed = 0.5f;
        jump->jumpHeight = 0.6f;
        jump->upwardBehave = hl::Curve{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
        walker = walkerObject->AddComponent<WalkingPlayer>();
        walker->TiltForce = 0.2f;
        walker->moveSpeed = 3.0f;
        walker->behaviourAngles = hl::Vec2(kStopAngle, kFallAngle);
        walker->ropeMidPoint = midPoint;
        walker->bodySpine = spine;
        for (DynamicBodyData* record : {&walker->playerBody, &walker->playerSpine, &walker->dynamicRod}) {
            record->Behaviour = hl::Curve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
            record->LimitAngle = kLimit;
        }
        walker->playerBody.targetObject = &walkerObject->GetTransform();
        walker->playerSpine.targetObject = spine;
        walker->dynamicRod.targetObject = rod;
        walker->fakeRod = fakeRod;
        controller->Players = {walker};
        controller->currentPlayer = walker;

        hl::GameObject* sitter = hl::GameObject::Create("SittingBird");
        sittingBird = sitter->AddComponent<SittingBird>();
        content::BirdRig rig = content::BuildBird("Bird", &sitter->GetTransform());
        content::AddBirdAnimator(*rig.root);
        bird = rig.root;
        sittingBird->bird = bird;
        sittingBird->sitDuration = 1.0f;
        sittingBird->flyDuration = 1.0f;
        controller->sittingBird = sittingBird;
        winPos = &hl::GameObject::Create("WinPosition")->GetTransform();
        winPos->SetPosition(hl::Vec3(0.0f, 20.0f, 33.0f));
        controller->winPos = winPos;

        content::WireSlacklineCourse(*controller);
    }
    ~WalkerScene() {
        FixedTouchField::TouchDist = hl::Vec2(0.0f);
        hl::PlayerPrefs::Close();
    }

    // Puts the walker on the rope at `progress`, running, as the end of the walk onto the rope
    // leaves it (without the walk).
    void OnRope(float progress = 0.3f, bool tutorial = false) {
        Tick();  // wakes everything and gives the frame time
        controller->GetGameObject().SetActive(true);  // its reset on waking hid it
        walker->SetRope(rope);
        walker->playerObj = &walker->GetTransform();
        rope->SetupRope(&walker->GetTransform(), midPoint);
        rope->distanceCovered = progress;
        controller->isTutorial = tutorial;
        controller->GameCanWork = true;
        walker->IsStable = true;
    }

    // Rolls the walker's object (its balance angle) to `degrees`, as the body record would.
    void Roll(float degrees) { walker->GetTransform().SetLocalEulerAngles(hl::Vec3(0.0f, 0.0f, degrees)); }
    // The roll as the walker reads it back, in (-180, 180].
    [[nodiscard]] float ReadRoll() const {
        const float z = walker->GetTransform().LocalEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }

    void Tick() { engine.Tick(kDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
};

// The number of whole frames that make up `seconds`, rounded to the nearest.
inline int FramesFor(float seconds) { return static_cast<int>(seconds / WalkerScene::kDt + 0.5f); }

}  // namespace slacklinetest
