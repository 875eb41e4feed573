#include "zipline/ZipLine_miniGame.h"

#include <algorithm>

#include <string>

#include "character/RagdollSetup.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/math/Random.h"
#include "platform/render/Gizmos.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Ui.h"
#include "shell/ui/AnimationControll.h"
#include "shell/flow/DailyCourse.h"
#include "shell/flow/GameController.h"
#include "shell/flow/GameData.h"
#include "shell/flow/Records.h"
#include "shell/flow/RunStars.h"
#include "shell/flow/LevelProperties.h"
#include "shell/audio/SoundManager.h"
#include "shell/audio/VibrationOld.h"
#include "rope/DynamicRope.h"
#include "zipline/SpawnHurrdles.h"
#include "zipline/Smashable.h"
#include "zipline/ZiplinePlayer.h"

using hl::Vec3;

namespace {

constexpr int kPickEffectCopies = 3;
constexpr std::uint32_t kDailyLayMix = 0x2C1B3C6Du;  // the daily course's hurdles: a stream of their own  // pick-ups more than 2 s apart never need more than one

void PlaySound(SoundType type, float volume) {
    if (SoundManager* sound = SoundManager::instance) sound->PlaySound(type, volume);
}

void ShowUi(const hl::Ref<hl::GameObject>& object, bool show) {
    if (object) hl::Ui::SetActive(object, show);
}

}  // namespace

void ZipLine_miniGame::Awake() {
    Instance = this;
    Reset();
}

void ZipLine_miniGame::OnStartedMoving() {
    GameCanWork = true;
}

float ZipLine_miniGame::LineLength(DynamicRope* rope) {
    return rope != nullptr ? hl::Mathf::Distance(rope->GetPositionAtCurve(false, 0.0f), rope->GetPositionAtCurve(false, 1.0f))
                           : 0.0f;
}

// Used to step backwards through allRopes past index 0: with five lines MODE(-1, 5) is 4, where a
// plain % would give -1. A zero b yields 0, so an empty list never divides by zero.
int ZipLine_miniGame::MODE(int a, int b) noexcept {
    if (b == 0) return 0;
    const int r = a % b;
    return r < 0 ? r + b : r;
}

// Returns nullptr for an index outside the list as well as for an empty slot, so callers test the
// result and not the index.
DynamicRope* ZipLine_miniGame::RopeAt(int index) const noexcept {
    if (index < 0 || index >= static_cast<int>(allRopes.size())) return nullptr;
    return allRopes[static_cast<std::size_t>(index)];
}

// --- the run -----------------------------------------------------------------------------------------

void ZipLine_miniGame::Reset() {
    IsTutorial = GameData::Tutorial() < 2;
    GetGameObject().SetActive(false);
    ShowUi(GamePanel, false);
    if (const ZiplinePlayer* rider = currentPlayer) tempSpeed = rider->moveSpeed;
    ShowUi(BoostBar, false);
    // NOTE: the bar's animated panel binds to the bar on its animator's first evaluation, which
    // allocates; it happens here, as the scene starts, instead of at the first boost of a run.
    if (const hl::GameObject* bar = BoostBar) {
        if (hl::Animator* animator = bar->GetComponent<hl::Animator>()) animator->Evaluate(0.0f);
    }

    // The first bag leaves the last template out.
    const int templates = static_cast<int>(HurrdlesModels.size());
    random = SequenceRandom(templates);
    random.InitilizeRandom(templates - 1);

    GameData::Score(0);
    if (IsTutorial) {
        if (DynamicRope* first = RopeAt(0)) first->GetGameObject().SetActive(false);
    } else if (DynamicRope* tutorial = TutorialRope) {
        tutorial->GetGameObject().SetActive(false);
    }
    ShowUi(LeftTutorial, false);
    ShowUi(RightTutorial, false);
    ActiveBoostParticles(false);
    probing_ = false;
    ended_ = false;
    boost_ = {};
}

void ZipLine_miniGame::OnSetup() {
    if (DailyCourse::Active()) LayDailyCourse();
    CurrentRopeIndex = 0;
    AllignRopes();
    if (IsTutorial) {
        CurrentRope = TutorialRope;
        if (DynamicRope* first = RopeAt(0)) first->GetGameObject().SetActive(false);
    } else {
        CurrentRope = RopeAt(0);
    }
    GetGameObject().SetActive(true);
    ShowUi(GamePanel, true);

    LevelControl = nullptr;
    if (GameController* game = GameController::instance) LevelControl = game->CurrentLevel();

    ZiplinePlayer* rider = currentPlayer;
    DynamicRope* rope = CurrentRope;
    if (rider == nullptr || rope == nullptr) {
        hl::Debug::LogError(std::string("ZipLine_miniGame: ") + (rider == nullptr ? "no rider" : "no first line") +
                            "; the run cannot start");
        return;
    }
    rider->SetupPlayer(rope);
    rope->SetupRope(&rider->GetTransform(), rider->ropeMidPoint);

    GameCanWork = true;
    RopFinishCount = 0;
    if (IsEndLess) RopesCount = static_cast<int>(allRopes.size());
    // Made here, before the ride, so that a pick-up in the run builds nothing.
    pickEffects_.Fill(BoostPickParticle, kPickEffectCopies);
    probing_ = true;
    ended_ = false;
    endlessMetres_ = 0.0f;
    RunStars::CoursePanes(CountPanes());
}

int ZipLine_miniGame::CountPanes() const {
    // The lines this run rides: the first (the tutorial line in a tutorial run), then the rest.
    std::vector<const DynamicRope*> lines;
    if (const DynamicRope* first = CurrentRope) lines.push_back(first);
    for (int i = 1; i < RopesCount; ++i) {
        if (const DynamicRope* line = RopeAt(i)) lines.push_back(line);
    }
    int panes = 0;
    std::vector<Smashable*> parts;
    for (const DynamicRope* line : lines) {
        parts.clear();
        line->GetGameObject().GetComponentsInChildren(parts, true);
        panes += static_cast<int>(std::count_if(parts.begin(), parts.end(), [](const Smashable* s) { return !s->onlyWhileBoosting; }));
    }
    return panes;
}

void ZipLine_miniGame::LayDailyCourse() {
    // No tutorial line and no endless mode: the day's course is the chain of lines, once.
    IsTutorial = false;
    IsEndLess = false;
    if (DynamicRope* tutorial = TutorialRope) tutorial->GetGameObject().SetActive(false);
    if (DynamicRope* first = RopeAt(0)) first->GetGameObject().SetActive(true);
    // The hurdles hung as the scene loaded are hung again from the day's draws: the bag starts
    // afresh, so the order, the sides and where the boosts hang follow the day's seed alone.
    // NOTE: the shared generator is seeded again here, not only as the run started: whatever the
    // first frames of the scene drew in between (the hurdles hung as it loaded turn on their first
    // frame) must not shift the day's draws.
    hl::Random::InitState(DailyCourse::Current().seed ^ kDailyLayMix);
    const int templates = static_cast<int>(HurrdlesModels.size());
    random.InitilizeRandom(templates - 1);
    RCount = 0;
    for (const hl::Ref<DynamicRope>& line : allRopes) {
        DynamicRope* rope = line;
        if (rope == nullptr) continue;
        SpawnHurrdles* spawner = rope->GetGameObject().GetComponentInChildren<SpawnHurrdles>();
        if (spawner == nullptr) continue;
        spawner->Setup();
        // NOTE: an animator binds to its object on its first evaluation, which allocates; the new
        // hurdles' animators bind here, as the run is set up, not during the ride.
        for (const hl::Ref<hl::GameObject>& hurdle : spawner->SpawnedList) {
            const hl::GameObject* object = hurdle;
            if (object == nullptr) continue;
            dailyAnimators_.clear();
            object->GetComponentsInChildren<hl::Animator>(dailyAnimators_, true);
            for (hl::Animator* animator : dailyAnimators_) animator->Evaluate(0.0f);
        }
    }
}

// Works front to back because each line needs the final position of the one before it. In a
// tutorial run allRopes[1] is hung on the end of TutorialRope, since the tutorial line stands in
// for allRopes[0]. A missing line is skipped, and both it and its successor leave the positions as
// they are.
void ZipLine_miniGame::AllignRopes() {
    const int count = static_cast<int>(allRopes.size());
    for (int i = 0; i + 1 < count; ++i) {
        DynamicRope* placed = RopeAt(i + 1);
        DynamicRope* before = (i == 0 && IsTutorial) ? TutorialRope.Get() : RopeAt(i);
        if (placed == nullptr || before == nullptr) continue;
        placed->GetTransform().SetPosition(before->GetPositionAtCurve(false, 1.0f));
    }
}

void ZipLine_miniGame::PlayerReachedDest() {
    // Endless lines count the way ridden (not the second pass of a wrap-around, index -1).
    if (IsEndLess && CurrentRopeIndex >= 0) endlessMetres_ += LineLength(CurrentRope.Get());
    if (CurrentRopeIndex == 0 && IsTutorial) {
        if (DynamicRope* tutorial = TutorialRope) tutorial->GetGameObject().SetActive(false);
        if (DynamicRope* first = RopeAt(0)) first->GetGameObject().SetActive(true);
        hl::Analytics::DesignEvent("Zip Tutorial Com " + std::to_string(GameData::Tutorial()));
    }
    CurrentRopeIndex += 1;
    // A daily run leaves the tutorial counter as it was.
    if (!DailyCourse::Active()) GameData::Tutorial(GameData::Tutorial() + 1);

    ZiplinePlayer* rider = currentPlayer;
    if (CurrentRopeIndex < RopesCount) {
        if (IsEndLess) GenerateRoop();
        CurrentRope = RopeAt(CurrentRopeIndex);
        const int count = static_cast<int>(allRopes.size());
        DynamicRope* rope = CurrentRope;
        if (const DynamicRope* previous = RopeAt(CurrentRopeIndex == 0 ? count - 1 : CurrentRopeIndex - 1);
            rope != nullptr && previous != nullptr) {
            rope->slowlyReset = previous->slowlyReset;
        }
        if (rider == nullptr || rope == nullptr) return;
        rider->canMove = true;
        rider->dynamicRope = rope;
        rope->SetupRope(&rider->GetTransform(), rider->ropeMidPoint);
        return;
    }
    if (IsEndLess) {
        // The index wraps to 0 through the same handling (which counts the arrival once more).
        CurrentRopeIndex = -1;
        PlayerReachedDest();
        return;
    }
    if (rider != nullptr) {
        rider->timer = 0.0f;
        rider->smoothTimer = 0.0f;
    }
    GameCanWork = false;
    // The run is won at the last line's end: a boost still running ends here, its bar with it,
    // rather than riding along through the drag to the finish.
    StopBoost();
    PlaySound(SoundType::ZiplineFinish, kFinishArrivalVolume);
    StartCoroutine(DragPlayerToFinish());
}

void ZipLine_miniGame::GenerateRoop() {
    // Also serves as the speed-up of endless mode, because the rider adds this count to its move
    // speed.
    RopFinishCount += 1;
    // After the first arrival no line lies two behind the rider yet, so there is nothing to
    // recycle.
    if (RopFinishCount < 2) return;
    const int count = static_cast<int>(allRopes.size());
    DynamicRope* moved = RopeAt(MODE(CurrentRopeIndex - 2, count));
    DynamicRope* last = RopeAt(MODE(CurrentRopeIndex - 3, count));
    if (moved == nullptr || last == nullptr) return;
    moved->GetTransform().SetPosition(last->GetPositionAtCurve(false, 1.0f));
    // Runs after the move, so the new hurdles are set up with the line already at its new
    // position.
    if (SpawnHurrdles* spawner = moved->GetGameObject().GetComponentInChildren<SpawnHurrdles>()) spawner->Setup();
}

hl::Routine ZipLine_miniGame::DragPlayerToFinish() {
    ZiplinePlayer* rider = currentPlayer;
    if (rider == nullptr) co_return;
    if (hl::Animator* animator = rider->Anim) {
        // The animator has been off since SetupPlayer so that it would not fight the lean poses.
        // The rider no longer poses itself here, as canMove is false.
        animator->SetEnabled(true);
        animator->SetBool("IsFinish", true);
    }
    if (hl::GameObject* finishCam = rider->FinishCamAdapter) finishCam->SetActive(true);
    float t = 0.0f;
    // The start is captured once, so the drag runs at an even pace. Blending from the current
    // position each frame would slow down towards the end instead.
    const Vec3 from = rider->GetTransform().Position();
    while (t < 1.0f) {
        t += kDragRate * hl::Time::DeltaTime();
        // Finish and rider are looked up again after each wait, since either may have gone in the
        // meantime. Leaving the loop early still reaches OnComplete, so the level is told either
        // way.
        const hl::Transform* finish = winningTrigger;
        ZiplinePlayer* still = currentPlayer;
        if (finish == nullptr || still == nullptr) break;
        still->GetTransform().SetPosition(hl::Mathf::Lerp(from, finish->Position(), t));
        co_await hl::NextFrame{};
    }
    OnComplete();
}

void ZipLine_miniGame::OnComplete() {
    if (hl::GameObject* confetti = Confetti) {
        if (ZiplinePlayer* rider = currentPlayer) {
            hl::Transform& t = confetti->GetTransform();
            t.SetParent(&rider->GetTransform());
            t.SetRotation(hl::Quaternion::Identity());
            t.SetLocalPosition(kConfettiAbove);
        }
        hl::Ui::SetActive(confetti, true);
    }
    PlaySound(SoundType::Finish, 1.0f);
    GameCanWork = false;
    probing_ = false;
    EndRun();
    if (LevelProperties* level = LevelControl) level->OnCompleteTask();
    CancelInvoke();
}

void ZipLine_miniGame::OnFail() {
    // Lines are counted from 1; endless lines have no last one.
    RunStars::CrashedOn(IsEndLess ? RopFinishCount + 1 : CurrentRopeIndex + 1, IsEndLess ? 0 : RopesCount);
    GameCanWork = false;
    probing_ = false;
    EndRun();
    if (DynamicRope* rope = CurrentRope) rope->ShakeAfterFell(1.0f, false);
    if (ZiplinePlayer* rider = currentPlayer) {
        if (RagdollSetup* ragdoll = rider->regdoll) ragdoll->ActivateRagdoll();
    }
    // NOTE: the hit is heard: a thud with the fail sting, as the rider falls.
    PlaySound(SoundType::Impact, 1.0f);
    PlaySound(SoundType::Fail, kFailVolume);
    if (IsEndLess) {
        DynamicRope* rope = CurrentRope;
        const float along = rope != nullptr ? rope->distanceCovered * LineLength(rope) : 0.0f;
        Records::EndlessRunEnded(static_cast<int>(endlessMetres_ + along));
    }
    if (GameController* game = GameController::instance) game->OnFail();
    CancelInvoke();
    VibrationOld::Vibrate(kFailBuzz);
}

// --- score and boost -----------------------------------------------------------------------------------

void ZipLine_miniGame::AddScore() { Score(SoundType::GlassCrash, kGlassVolume); }

void ZipLine_miniGame::SmashHurdle() { Score(SoundType::HurdleSmash, kHurdleSmashVolume); }

void ZipLine_miniGame::Score(SoundType sound, float volume) {
    GameData::Score(GameData::Score() + hl::Random::Range(kScoreMin, kScoreMaxExcluded));
    VibrationOld::BrakeGlassPattern();
    PlaySound(sound, volume);
    Invoke("Vibdelay", kGlassBuzzResume);
}

void ZipLine_miniGame::ActiveBoost(Vec3 pos) {
    // A boost still running is cut off without its end; the new one runs its whole time again.
    StopAllCoroutines();
    pickEffects_.Spawn(pos, hl::Quaternion::Identity(), hl::Time::TimeAsDouble() + kPickEffectSeconds);
    boost_ = StartCoroutine(Boostbar());
    PlaySound(SoundType::BoostPick, 1.0f);
    VibrationOld::Vibrate(kBoostPickBuzz);
    Invoke("BVibdelay", kBoostBuzzDelay);
}

hl::Routine ZipLine_miniGame::Boostbar() {
    ActiveBoostParticles(true);
    // NOTE: a bar still up from a boost cut short is shown afresh: its panel starts over, and the
    // hiding that the old boost's closing asked for is dropped with it.
    if (BoostBar && BoostBar->ActiveSelf()) ShowUi(BoostBar, false);
    ShowUi(BoostBar, true);
    float t = 0.0f;
    bool closeRequested = false;
    while (t < BoostTime) {
        t += hl::Time::DeltaTime();
        const float left = BoostTime > 0.0f ? 1.0f - t / BoostTime : 0.0f;
        if (hl::Image* fill = BoostFillBar) {
            fill->SetFillAmount(left);
            fill->color = BarColor.Evaluate(left);
        }
        if (t > BoostTime - kBarCloseLead && !closeRequested) {
            closeRequested = true;
            // The bar's animated panel plays its closing motion; what hides the bar is its own.
            if (const hl::GameObject* bar = BoostBar) {
                if (AnimationControll* panel = bar->GetComponent<AnimationControll>()) panel->OnClick();
            }
        }
        co_await hl::NextFrame{};
    }
    ActiveBoostParticles(false);
    boost_ = {};
    if (!ended_) Invoke("Vibdelay", 0.0f);
}

// NOTE: a run's end ends what it started: a boost still running stops with its trail and bar (the
// routine would otherwise bring the ride's buzz back after the end screen's cancel), and the buzzes
// still due from a smash or a pick-up are dropped.
void ZipLine_miniGame::EndRun() {
    ended_ = true;
    StopBoost();
}

void ZipLine_miniGame::StopBoost() {
    if (boost_) {
        StopCoroutine(boost_);
        boost_ = {};
        ActiveBoostParticles(false);
        ShowUi(BoostBar, false);
    }
}

void ZipLine_miniGame::ActiveBoostParticles(bool Action) {
    if (const hl::GameObject* trail = BoostParticles) {
        const hl::Transform& parent = trail->GetTransform();
        for (int i = 0; i < parent.ChildCount(); ++i) {
            hl::GameObject& child = parent.GetChild(i)->GetGameObject();
            hl::ParticleSystem* system = child.GetComponent<hl::ParticleSystem>();
            if (system != nullptr) system->EnableEmission(Action);
            // Switching off stops emission only; the children stay active and are not restarted.
            if (!Action) continue;
            // Restarted from the beginning.
            child.SetActive(false);
            child.SetActive(true);
            if (system != nullptr) system->Play();
        }
    }
    canCrash = !Action;
    // Speed is set from tempSpeed and not scaled in place, so calling this twice with the same
    // value changes nothing further.
    if (ZiplinePlayer* rider = currentPlayer) rider->moveSpeed = Action ? tempSpeed * kBoostFactor : tempSpeed;
    Isboost = Action;
}

// NOTE: a smash's buzz plays once and ends; this brings back the pattern of the ride as it is now,
// the boost's while a boost runs, so a smash never leaves the wrong pattern (or none) behind.
void ZipLine_miniGame::Vibdelay() {
    if (ended_) return;
    if (Isboost) {
        VibrationOld::BoostVibratePattern(1);
    } else {
        VibrationOld::VibratePattern(1);
    }
}

void ZipLine_miniGame::BVibdelay() {
    if (ended_) return;
    VibrationOld::Cancel();
    VibrationOld::BoostVibratePattern(1);
}

int ZipLine_miniGame::GetRandom() {
    if (random.Rand.empty()) {
        const int templates = static_cast<int>(HurrdlesModels.size());
        // Reset's bag is not counted, so the refills run short, short, full and then repeat. With
        // five templates the bags hold 4, then 4, 4, 5, 4, 4, 5. At least two templates are
        // needed, or a short bag would have nothing to hold.
        RCount += 1;
        if (RCount >= kRefillsPerFullBag) {
            RCount = 0;
            random.InitilizeRandom(templates);
        } else {
            random.InitilizeRandom(templates - 1);
        }
    }
    return random.getSequenceRandom();
}

// --- per frame -----------------------------------------------------------------------------------------

void ZipLine_miniGame::Update() {
    pickEffects_.ReleaseDue(hl::Time::TimeAsDouble());
}

void ZipLine_miniGame::LateUpdate() {
    if (probing_ && hl::Time::FrameCount() % kProbeEvery == 0) WriteProbe();
}

void ZipLine_miniGame::WriteProbe() const noexcept {
    const ZiplinePlayer* rider = currentPlayer;
    if (rider == nullptr) return;
    // The line may be missing, in which case the progress is written as 0.
    const DynamicRope* rope = CurrentRope;
    hl::Trace::Event("state")
        .Str("who", "rider")
        .Int("line", CurrentRopeIndex)
        .Num("progress", rope != nullptr ? rope->distanceCovered : 0.0f)
        .Num("timer", rider->timer)
        .Num("smooth", rider->smoothTimer)
        .Num("speed", rider->moveSpeed)
        .Bool("boost", Isboost)
        .Int("score", GameData::Score())
        .Bool("canMove", rider->canMove);
}

void ZipLine_miniGame::OnDrawGizmos() {
    const hl::Transform* finish = winningTrigger;
    if (finish == nullptr) return;
    hl::Gizmos::color = hl::Color::kGreen;
    hl::Gizmos::DrawWireSphere(finish->Position(), kFinishGizmoRadius);
}

const hl::Operation* ZipLine_miniGame::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&ZipLine_miniGame::Reset>("Reset"),
        hl::Op<&ZipLine_miniGame::OnSetup>("OnSetup"),
        hl::Op<&ZipLine_miniGame::PlayerReachedDest>("PlayerReachedDest"),
        hl::Op<&ZipLine_miniGame::AddScore>("AddScore"),
        hl::Op<&ZipLine_miniGame::SmashHurdle>("SmashHurdle"),
        hl::Op<&ZipLine_miniGame::OnComplete>("OnComplete"),
        hl::Op<&ZipLine_miniGame::OnStartedMoving>("OnStartedMoving"),
        hl::Op<&ZipLine_miniGame::OnFail>("OnFail"),
        hl::Op<&ZipLine_miniGame::Vibdelay>("Vibdelay"),
        hl::Op<&ZipLine_miniGame::BVibdelay>("BVibdelay"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
