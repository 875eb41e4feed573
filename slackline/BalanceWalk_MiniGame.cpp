/*
 * Carries one attempt from set-up to its end and keeps the disturbances in step with it. OnSetup
 * places the walker and readies rope, bird, wind and camera, but the attempt only runs once
 * OnStartedMoving raises GameCanWork and starts AutoWind. That flag is the shared switch: AutoWind
 * and its waits poll it, JumpPlayer refuses without it, and a fall or an arrival lowers it first.
 * Failure follows the fall after a delay, while an arrival hands over to the walker's celebration.
 * In a daily run the level and the draws of the schedule come from DailyCourse, and the stored
 * progress stays untouched.
 */
#include "slackline/BalanceWalk_MiniGame.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Ui.h"
#include "camera/CameraControll.h"
#include "slackline/AnimationHandler.h"
#include "platform/services/Analytics.h"
#include "shell/flow/DailyCourse.h"
#include "shell/flow/GameController.h"
#include "shell/flow/GameData.h"
#include "shell/flow/LevelProperties.h"
#include "shell/flow/Records.h"
#include "shell/flow/RunStars.h"
#include "shell/audio/SoundManager.h"
#include "shell/audio/VibrationOld.h"
#include "rope/DynamicRope.h"
#include "slackline/SittingBird.h"
#include "slackline/WalkingPlayer.h"

namespace {
constexpr long long kFallBuzzMs = 500;
constexpr float kFallSpringSpeed = 1.0f;  // the rope straightens under the faller within 1 s
}  // namespace

void BalanceWalk_MiniGame::Awake() {
    Instance = this;
    Reset();
}

// An empty list or an index outside it gives nullptr, so callers test the result before use.
DynamicRope* BalanceWalk_MiniGame::CurrentRope() const noexcept {
    if (currentRope < 0 || currentRope >= static_cast<int>(allRopes.size())) return nullptr;
    return allRopes[static_cast<std::size_t>(currentRope)];
}

void BalanceWalk_MiniGame::Reset() {
    const int tutorial = GameData::SL_Tutorial();
    hl::Debug::Log(std::to_string(tutorial) + " " + (tutorial > 0 ? "true" : "false"));
    // Counter values 0 and 1 are tutorial attempts. OnComplete raises the counter, so two
    // completed ordinary runs end the tutorial.
    isTutorial = tutorial < 2;
    // The draw excludes its maximum: with 3 models it gives 0 to 2, and the added 1 makes PlayerID
    // 1 to 3. Uses of it as an index subtract the 1 again.
    PlayerID = hl::Random::Range(0, static_cast<int>(Players.size())) + 1;

    GetGameObject().SetActive(false);
    if (GamePanel) hl::Ui::SetActive(GamePanel, false);
    Wind(false);

    for (const hl::Ref<WalkingPlayer>& player : Players) {
        if (player) player->GetGameObject().SetActive(false);
    }
    if (!Players.empty()) {
        if (WalkingPlayer* chosen = Players[static_cast<std::size_t>(PlayerID - 1)]) chosen->GetGameObject().SetActive(true);
    }
    if (LeftTutorial) hl::Ui::SetActive(LeftTutorial, false);
    if (RightTutorial) hl::Ui::SetActive(RightTutorial, false);
    probing_ = false;
}

void BalanceWalk_MiniGame::OnSetup() {
    // The day's course is no tutorial.
    if (DailyCourse::Active()) isTutorial = false;
    GetGameObject().SetActive(true);
    if (GamePanel) hl::Ui::SetActive(GamePanel, true);
    for (const hl::Ref<DynamicRope>& rope : allRopes) {
        if (rope) rope->SetEnabled(false);
    }
    for (const hl::Ref<WalkingPlayer>& player : Players) {
        if (player) player->GetGameObject().SetActive(false);
    }
    isWind = false;
    GameCanWork = false;

    if (GameController* game = GameController::instance) LevelControl = game->CurrentLevel();
    if (Confetti) hl::Ui::SetActive(Confetti, false);

    // PlayerID counts from 1 and Players may be empty or hold an empty slot. Leaving here keeps
    // GameCanWork and probing_ false, so neither the schedule nor the probe works on a missing
    // walker.
    if (PlayerID < 1 || PlayerID > static_cast<int>(Players.size()) || !Players[static_cast<std::size_t>(PlayerID - 1)]) {
        hl::Debug::LogError("BalanceWalk_MiniGame \"" + GetGameObject().name + "\": no walker model " +
                            std::to_string(PlayerID) + " in Players to set up");
        return;
    }
    WalkingPlayer* walker = Players[static_cast<std::size_t>(PlayerID - 1)];
    currentPlayer = walker;
    hl::Transform& walkerTransform = walker->GetTransform();
    // Without an initPosition the chosen model starts from where it already stands.
    const hl::Vec3 start = initPosition ? initPosition->Position() : walkerTransform.Position();
    walkerTransform.SetPositionAndRotation(start, hl::Quaternion::Identity());

    DynamicRope* rope = CurrentRope();
    walker->SetupPlayer(rope);
    if (rope != nullptr) rope->SetupRope(&walkerTransform, walker->ropeMidPoint);
    // currentPlayer must be set by now: the bird looks up its walker, and the landing spots on
    // that walker's rod, through this controller. The forced reset hides a bird still sitting from
    // an earlier attempt at once instead of letting it fly off.
    if (SittingBird* bird = sittingBird) bird->ResetBirdState(true);
    // The object itself stays active for the whole attempt; gusts only switch the emission of its
    // systems, which starts off.
    if (WindParticles) WindParticles->SetActive(true);
    Wind(false);
    if (CameraControll* camera = CameraControll::Instance) {
        camera->SetupSlacklineCam(&walkerTransform, walker->ropeMidPoint,
                                  RopeProgress::Of(rope, &DynamicRope::distanceCovered));
    }
    probing_ = true;
}

// GameCanWork has to be true before AutoWind starts, because the routine ends itself as soon as it
// finds the flag down.
void BalanceWalk_MiniGame::OnStartedMoving() {
    if (BalanceWalk_MiniGame* controller = Instance) controller->GameCanWork = true;
    Records::CrossingStarted();
    if (const WalkingPlayer* walker = currentPlayer; walker != nullptr && walker->moveSpeed > 0.0f) {
        // The expected crossing time in seconds: a moveSpeed of 2 covers 0.02 of the rope a
        // second, so 100 / 2 gives 50 s. The test above keeps a zero speed out of the division.
        RunStars::CrossingStarted(100.0f / walker->moveSpeed);  // moveSpeed: hundredths of the rope a second
    }
    wasStable_ = true;
    StartCoroutine(AutoWind());
}

void BalanceWalk_MiniGame::StopWind() {
    CalmWind();
    VibrationOld::Cancel();
}

// Setting the flag first makes the toggle land on "off" whether or not a gust is blowing, so this
// can be called at any point of the schedule.
void BalanceWalk_MiniGame::CalmWind() {
    isWind = true;
    TogleWind();
}

// Returns in the same way when the time is up and when the run has ended, so the caller has to
// test GameCanWork itself afterwards.
hl::Routine BalanceWalk_MiniGame::WaitWhileRunning(float seconds) {
    float timer = 0.0f;
    while (timer < seconds && GameCanWork) {
        co_await hl::NextFrame{};
        timer += hl::Time::DeltaTime();
    }
}

// Level 0 gets a single gust and level 1 a single bird visit, after which the schedule is over.
// From level 2 on it repeats until the run ends, each round drawing either the bird or a gust.
hl::Routine BalanceWalk_MiniGame::AutoWind() {
    // NOTE: a run's end (the fall or the far end) ends the schedule at once: nothing due starts
    // after it, a gust blowing stops, and the buzz is left alone, so the fall's buzz plays out.
    for (;;) {
        if (!GameCanWork) {
            CalmWind();
            co_return;
        }
        const DynamicRope* rope = CurrentRope();
        const float progress = rope != nullptr ? rope->distanceCovered : 0.0f;
        if (progress < kQuietFrom || progress > kQuietTo) {
            co_await hl::NextFrame{};
            continue;
        }
        const int level = ScheduleLevel();
        // The quiet time is 15 s less one per level, held between 8 and 15: level 0 waits 15 s,
        // level 3 waits 12 s, and level 7 and above wait 8 s.
        co_await WaitWhileRunning(static_cast<float>(hl::Mathf::Clamp(kLongestQuiet - level, kShortestQuiet, kLongestQuiet)));
        // Going round again reaches the test at the top of the loop, which calms the wind and ends
        // the routine.
        if (!GameCanWork) continue;

        bool gust = false;
        if (level == 0) {
            gust = true;
        } else if (level == 1) {
            if (SittingBird* bird = sittingBird) bird->BirdShouldSit();
            StopWind();
            // The draw gives 0 or 1: 1 sends the bird, 0 falls through to a gust.
            co_return;
        } else if (ScheduleRange(0, 2) != 0) {
            if (SittingBird* bird = sittingBird) bird->BirdShouldSit();
        } else {
            gust = true;
        }
        if (gust) {
            // Clearing the flag makes the toggle switch the wind on. The toggle draws the side
            // before the length is drawn below; swapping the two would change a day's course.
            isWind = false;
            TogleWind();
            const int seconds = ScheduleRange(kGustMin, kGustMaxExcluded);
            // The buzz is started once for the whole gust: a draw of 6 gives 6000 ms of buzz and a
            // wait of 6 s.
            VibrationOld::Vibrate(static_cast<long long>(seconds) * 1000);
            co_await WaitWhileRunning(static_cast<float>(seconds));
            // Reached both when the gust has run its time and when the run ended in the middle of
            // it, so the push on the rod is released either way.
            TogleWind();
            if (!GameCanWork) co_return;
        }
        if (level == 0) {
            StopWind();
            co_return;
        }
        co_await hl::NextFrame{};
    }
}

void BalanceWalk_MiniGame::TogleWind() {
    isWind = !isWind;
    Wind(isWind);
    // The draw gives -1 or 0, and 0 becomes 1, so each side is equally likely. It is made on
    // switching off as well; skipping it there would shift the later draws of a daily schedule.
    int dir = ScheduleRange(-1, 1);
    if (dir == 0) dir = 1;
    CameraControll* camera = CameraControll::Instance;
    if (isWind) {
        if (hl::GameObject* wind = WindParticles) {
            hl::Transform& t = wind->GetTransform();
            const hl::Vec3 euler = t.LocalEulerAngles();
            t.SetLocalEulerAngles(hl::Vec3(euler.x, static_cast<float>(dir) * 90.0f, euler.z));
        }
        // The aim moves against the sign of the direction: -1 shifts it by 1.5 and 1 by -1.5.
        // Switching off puts it back to 0.
        if (camera != nullptr) camera->follow.midPointOffset.x = static_cast<float>(dir) * kWindAimShift;
    } else if (camera != nullptr) {
        camera->follow.midPointOffset.x = 0.0f;
    }
    if (WalkingPlayer* walker = currentPlayer) walker->SetWeightOnRod(isWind, static_cast<float>(dir), kWindForce);
}

// Lowering GameCanWork first stops the schedule and further jumps while the fall plays. probing_
// stays set until OnFail, so the fall is still traced.
void BalanceWalk_MiniGame::PlayerFellOff() {
    GameCanWork = false;
    if (DynamicRope* rope = CurrentRope()) rope->ShakeAfterFell(kFallSpringSpeed, false);
    if (SittingBird* bird = sittingBird) bird->ResetBirdState(false);
    VibrationOld::Vibrate(kFallBuzzMs);
    if (SoundManager* sound = SoundManager::instance) sound->PlaySound(SoundType::PlayerFalling, 1.0f);
    StartCoroutine(GameController::Delay([this] { OnFail(); }, kFailDelay));
}

void BalanceWalk_MiniGame::OnFail() {
    GameCanWork = false;
    probing_ = false;
    if (const DynamicRope* rope = CurrentRope()) RunStars::Reached(rope->distanceCovered);
    if (GamePanel) hl::Ui::SetActive(GamePanel, false);
    if (GameController* game = GameController::instance) game->OnFail();
    VibrationOld::Cancel();
    if (SoundManager* sound = SoundManager::instance) sound->PlaySound(SoundType::Fail, 1.0f);
}

// Only starts the ending: the level is not reported complete here, and probing_ stays set through
// the celebration until OnComplete clears it.
void BalanceWalk_MiniGame::PlayerReachedDest() {
    GameCanWork = false;
    Records::CrossingEnded();
    if (WalkingPlayer* walker = currentPlayer) {
        if (AnimationHandler* handler = walker->animHandler) handler->Celebrate();
    }
    if (SittingBird* bird = sittingBird) bird->ResetBirdState(false);
}

void BalanceWalk_MiniGame::OnComplete() {
    GameCanWork = false;
    probing_ = false;
    if (GamePanel) hl::Ui::SetActive(GamePanel, false);
    // A daily run leaves the stored level and the tutorial counter as they were.
    const bool daily = DailyCourse::Active();
    // Raised before the task is reported, so whatever reads the stored level during that call
    // finds the new one.
    if (!daily) GameData::SlackLineLevel(GameData::SlackLineLevel() + 1);
    if (LevelProperties* level = LevelControl) level->OnCompleteTask();
    if (SoundManager* sound = SoundManager::instance) sound->PlaySound(SoundType::Finish, 1.0f);
    if (isTutorial) hl::Analytics::DesignEvent("Slack Tutorial Comp " + std::to_string(GameData::Tutorial()));
    if (!daily) GameData::SL_Tutorial(GameData::SL_Tutorial() + 1);
}

int BalanceWalk_MiniGame::ScheduleLevel() {
    return DailyCourse::Active() ? DailyCourse::Current().scheduleLevel : GameData::SlackLineLevel();
}

int BalanceWalk_MiniGame::ScheduleRange(int min, int maxExcluded) noexcept {
    // The day's schedule draws from its own generator: the same for every player of the day,
    // whatever else (footsteps, the bird) drew from the shared one in between.
    return DailyCourse::Active() ? DailyCourse::Schedule().Range(min, maxExcluded) : hl::Random::Range(min, maxExcluded);
}

void BalanceWalk_MiniGame::JumpPlayer() {
    if (!GameCanWork) return;
    if (WalkingPlayer* walker = currentPlayer) walker->DoJump();
}

void BalanceWalk_MiniGame::ActivateNextRope() {
    // The old rope is switched off before the index moves, since CurrentRope follows the index.
    // The step wraps: with 3 ropes, index 2 goes to 0.
    if (DynamicRope* rope = CurrentRope()) rope->SetEnabled(false);
    if (allRopes.empty()) return;
    currentRope = (currentRope + 1) % static_cast<int>(allRopes.size());
    WalkingPlayer* walker = currentPlayer;
    DynamicRope* rope = CurrentRope();
    if (walker == nullptr || rope == nullptr) return;
    rope->SetupRope(&walker->GetTransform(), walker->ropeMidPoint);
    walker->dynamicRope = rope;
}

void BalanceWalk_MiniGame::Wind(bool action) {
    hl::GameObject* wind = WindParticles;
    if (wind == nullptr) return;
    // NOTE: the list keeps its storage, so gusts in a run toggle the systems without allocating.
    windSystems_.clear();
    wind->GetComponentsInChildren(windSystems_, true);
    for (hl::ParticleSystem* system : windSystems_) system->EnableEmission(action);
}

void BalanceWalk_MiniGame::LateUpdate() {
    // A halt is the walker stopping at the stop angle on the rope, counted once as it begins.
    if (const WalkingPlayer* walker = currentPlayer; GameCanWork && walker != nullptr) {
        // Only the change from stable to unstable counts, so a long halt is one halt. The IsDead
        // test keeps a fall from counting as one.
        if (wasStable_ && !walker->IsStable && !walker->IsDead) RunStars::WalkerHalted();
        wasStable_ = walker->IsStable;
    }
    if (probing_ && hl::Time::FrameCount() % kProbeEvery == 0) WriteProbe();
}

void BalanceWalk_MiniGame::WriteProbe() const noexcept {
    const WalkingPlayer* walker = currentPlayer;
    if (walker == nullptr) return;
    // Progress is read from the rope the walker holds, not through currentRope, and is written as
    // 0 when it has none.
    const DynamicRope* rope = walker->dynamicRope;
    hl::Trace::Event("state")
        .Str("who", "walker")
        .Num("progress", rope != nullptr ? rope->distanceCovered : 0.0f)
        .Num("timer", walker->timer)
        .Num("smooth", walker->smoothTimer)
        .Num("roll", walker->playerZAngle)
        .Bool("stable", walker->IsStable)
        .Bool("dead", walker->IsDead)
        .Bool("jumping", walker->IsJumping)
        .Bool("disturbed", walker->BirdIsSitting)
        .Bool("wind", isWind);
}

// The strings are the names callers look up, so renaming a method must leave its string alone
// unless those callers change too. Names not in the table go on to Component.
const hl::Operation* BalanceWalk_MiniGame::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&BalanceWalk_MiniGame::Reset>("Reset"),
        hl::Op<&BalanceWalk_MiniGame::OnSetup>("OnSetup"),
        hl::Op<&BalanceWalk_MiniGame::OnStartedMoving>("OnStartedMoving"),
        hl::Op<&BalanceWalk_MiniGame::PlayerFellOff>("PlayerFellOff"),
        hl::Op<&BalanceWalk_MiniGame::PlayerReachedDest>("PlayerReachedDest"),
        hl::Op<&BalanceWalk_MiniGame::OnComplete>("OnComplete"),
        hl::Op<&BalanceWalk_MiniGame::OnFail>("OnFail"),
        hl::Op<&BalanceWalk_MiniGame::JumpPlayer>("JumpPlayer"),
        hl::Op<&BalanceWalk_MiniGame::ActivateNextRope>("ActivateNextRope"),
        hl::Op<&BalanceWalk_MiniGame::TogleWind>("TogleWind"),
        hl::Op<&BalanceWalk_MiniGame::Wind>("Wind"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
