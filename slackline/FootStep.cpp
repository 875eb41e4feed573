/*
 * Each foot's handler plays its own sound, buzzes for a random time and then runs the stop test of
 * the walker that Start looked up once. A missing sound manager or walker skips just that part.
 */
#include "slackline/FootStep.h"

#include "platform/math/Random.h"
#include "shell/audio/SoundManager.h"
#include "shell/audio/VibrationOld.h"
#include "slackline/WalkingPlayer.h"

void FootStep::Start() {
    player = GetComponent<WalkingPlayer>();
}

void FootStep::LeftFoot() {
    if (SoundManager* sound = SoundManager::instance) sound->PlaySound(SoundType::LeftFoot, kStepVolume);
    // The maximum is excluded: 30 to 79 ms here, 20 to 79 ms for the right foot.
    VibrationOld::Vibrate(hl::Random::Range(kLeftBuzzMin, kBuzzMaxExcluded));
    if (WalkingPlayer* walker = player) walker->CanFurtherWalk();
}

void FootStep::RightFoot() {
    if (SoundManager* sound = SoundManager::instance) sound->PlaySound(SoundType::RightFoot, kStepVolume);
    VibrationOld::Vibrate(hl::Random::Range(kRightBuzzMin, kBuzzMaxExcluded));
    if (WalkingPlayer* walker = player) walker->CanFurtherWalk();
}

const hl::Operation* FootStep::FindOperation(std::string_view name) const noexcept {
    static constexpr hl::Operation kOps[] = {
        hl::Op<&FootStep::LeftFoot>("LeftFoot"),
        hl::Op<&FootStep::RightFoot>("RightFoot"),
    };
    if (const hl::Operation* op = hl::FindOperationIn(kOps, name)) return op;
    return Component::FindOperation(name);
}
