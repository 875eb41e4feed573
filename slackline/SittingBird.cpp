#include "slackline/SittingBird.h"

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "shell/flow/DailyCourse.h"
#include "shell/ui/Captions.h"
#include "shell/audio/SoundManager.h"
#include "shell/audio/VibrationOld.h"
#include "slackline/BalanceWalk_MiniGame.h"
#include "slackline/WalkingPlayer.h"

void SittingBird::Start() {
    isSitting = false;
    FindPlayer();
    if (hl::GameObject* model = bird) {
        model->SetActive(false);
        Anim = model->GetComponent<hl::Animator>();
        // NOTE: the animator binds to the bird's bones on its first evaluation, which allocates; it
        // happens here, as the scene starts, instead of at the first visit in a run.
        if (hl::Animator* animator = Anim) animator->Evaluate(0.0f);
    }
}

void SittingBird::FindPlayer() {
    const BalanceWalk_MiniGame* game = controller;
    if (game == nullptr || !game->currentPlayer) return;
    WalkingPlayer* walker = game->currentPlayer;
    if (player.Get() == walker && rodRightSide && rodLeftSide) return;
    player = walker;
    if (hl::Transform* rod = walker->dynamicRod.targetObject) {
        rodRightSide = rod->Find("RightSide");
        rodLeftSide = rod->Find("LeftSide");
    }
    // NOTE: the bird sits on a spot as the spot's child. Perching it on each spot once now gives the
    // spots' child lists their room, so a landing in a run allocates nothing.
    if (hl::GameObject* model = bird) {
        hl::Transform& body = model->GetTransform();
        hl::Transform* home = body.Parent();
        for (hl::Transform* spot : {rodRightSide.Get(), rodLeftSide.Get()}) {
            if (spot != nullptr) body.SetParent(spot, false);
        }
        body.SetParent(home, false);
    }
}

void SittingBird::SetSittingParameter(bool sitting) {
    if (hl::Animator* animator = Anim) animator->SetBool("IsSitting", sitting);
}

void SittingBird::BirdShouldSit() {
    const BalanceWalk_MiniGame* game = controller;
    if (game == nullptr || !game->GameCanWork || isSitting) return;
    FindPlayer();
    const WalkingPlayer* walker = player;
    if (walker == nullptr || walker->IsJumping) return;
    // In a daily run the visit is part of the day's course: drawn from the course's own generator.
    sittingSide = (DailyCourse::Active() ? DailyCourse::Schedule().Value() : hl::Random::Value()) > 0.5f;
    targetSide = sittingSide ? rodRightSide : rodLeftSide;
    if (!targetSide || !bird) return;  // a rod without landing spots, or no bird: nothing visits
    StopAllCoroutines();
    StartCoroutine(SittingRoutine());
}

hl::Routine SittingBird::SittingRoutine() {
    hl::Transform& body = bird->GetTransform();
    isSitting = true;
    bird->SetActive(true);
    body.SetParent(nullptr);
    body.SetPosition(player->GetTransform().Position() + kArriveFrom);
    SetSittingParameter(false);

    float timeLeft = sitDuration / kFlightTimeScale;
    const float rotLerp = timeLeft;
    const hl::Quat intitialRot = body.Rotation();
    const hl::Vec3 rotAddition = kLandingRoll;
    while (timeLeft > 0.0f) {
        hl::Transform* spot = targetSide;
        if (spot == nullptr) co_return;  // the walker went with its rod
        timeLeft -= hl::Time::DeltaTime() / kFlightTimeScale;
        body.SetPosition(hl::Mathf::SmoothDamp(body.Position(), spot->Position(), birdVel, timeLeft, 1.0f / timeLeft,
                                               hl::Time::DeltaTime()));
        const hl::Quat landing = hl::Quaternion::Euler(spot->EulerAngles() + rotAddition);
        body.SetRotation(hl::Quaternion::Lerp(intitialRot, landing, 1.0f - timeLeft / rotLerp));
        co_await hl::NextFrame{};
    }

    SetSittingParameter(true);
    if (hl::Transform* spot = targetSide) body.SetParent(spot);
    if (WalkingPlayer* walker = player) walker->SetWeightOnRod(true, sittingSide ? 1.0f : -1.0f, kWeight);
    VibrationOld::Vibrate(kBuzzMs);
    if (SoundManager* sound = SoundManager::instance) sound->PlaySound(SoundType::BirdLanding, kLandingVolume);
    Captions::Say(Captions::Cue::BirdLanding);
    StartCoroutine(FlyOffRoutine(DailyCourse::Active() ? DailyCourse::Schedule().Range(kMinSit, kMaxSit)
                                                       : hl::Random::Range(kMinSit, kMaxSit)));
}

hl::Routine SittingBird::FlyOffRoutine(float waitDuration, bool buzz) {
    co_await hl::WaitForSeconds{waitDuration};
    if (!bird) co_return;
    hl::Transform& body = bird->GetTransform();
    body.SetParent(nullptr);
    SetSittingParameter(false);
    WalkingPlayer* walker = player;
    if (walker != nullptr) walker->SetWeightOnRod(false, 0.0f, kReleasedTilt);

    const hl::Vec3 targetPos = (walker != nullptr ? walker->GetTransform().Position() : body.Position()) + kLeaveTo;
    const hl::Quat intitialRot = body.Rotation();
    float timeLeft = flyDuration / kFlightTimeScale;
    const float rotLerp = timeLeft;
    if (buzz) VibrationOld::Vibrate(kBuzzMs);
    while (timeLeft > 0.0f) {
        timeLeft -= hl::Time::DeltaTime() / kFlightTimeScale;
        body.SetPosition(hl::Mathf::SmoothDamp(body.Position(), targetPos, birdVel, timeLeft, 1.0f / timeLeft,
                                               hl::Time::DeltaTime()));
        body.SetRotation(hl::Quaternion::Lerp(intitialRot, hl::Quaternion::Identity(), 1.0f - timeLeft / rotLerp));
        co_await hl::NextFrame{};
    }
    bird->SetActive(false);
    isSitting = false;
}

void SittingBird::ResetBirdState(bool forceReset) {
    FindPlayer();  // at set-up: the attempt's walker is chosen by now
    StopAllCoroutines();
    if (isSitting && !forceReset) {
        // NOTE: sent off by the run's end (the fall or the far end): it leaves without its take-off
        // buzz, which would cut the fall's longer one short.
        StartCoroutine(FlyOffRoutine(0.0f, false));
        return;
    }
    isSitting = false;
    if (hl::GameObject* model = bird) model->SetActive(false);
}

void SittingBird::FlyOff() {
    isSitting = false;
    if (hl::GameObject* model = bird) model->SetActive(false);
}

const hl::Operation* SittingBird::FindOperation(std::string_view name) const noexcept {
    // Callers find these operations by their text, so each string has to match the name they use.
    static constexpr hl::Operation kOps[] = {
        hl::Op<&SittingBird::BirdShouldSit>("BirdShouldSit"),
        hl::Op<&SittingBird::ResetBirdState>("ResetBirdState"),
        hl::Op<&SittingBird::FlyOff>("FlyOff"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
