#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace hl {
class Animator;
}
class BalanceWalk_MiniGame;
class WalkingPlayer;

// A disturbance of the slackline: on the schedule's call the bird flies in from above and behind
// the walker, lands on one end of the balance rod and weighs that end down for 3 to 5 s, pushing
// the walker's lean toward its side; then it flies off up and ahead and disappears.
//
// The bird's flights are critically damped glides whose smooth time runs down with the time left,
// so they settle exactly on the landing spot (which moves with the rod) and on the way out.
class SittingBird : public hl::Component {
public:
    static constexpr hl::Vec3 kArriveFrom{0.0f, 10.0f, -5.0f};  // from the walker: up and behind
    static constexpr hl::Vec3 kLeaveTo{0.0f, 15.0f, 15.0f};     // from the walker: up and ahead
    static constexpr hl::Vec3 kLandingRoll{0.0f, 0.0f, -90.0f};  // added to the spot's Euler angles
    static constexpr float kFlightTimeScale = 10.0f;  // the glide's time left runs at 1/10 speed
    static constexpr float kWeight = 0.6f;            // lean per second the sitting bird pushes
    static constexpr float kReleasedTilt = 0.2f;      // passed when it leaves (the walker keeps its own)
    static constexpr float kMinSit = 3.0f;            // seconds it sits, drawn from [3, 5]
    static constexpr float kMaxSit = 5.0f;
    static constexpr long long kBuzzMs = 100;          // at landing and at take-off
    static constexpr float kLandingVolume = 0.8f;

    hl::Ref<hl::GameObject> bird;        // the bird model, with an animator
    bool isSitting = false;              // a visit is under way, from the approach to the departure
    float sitDuration = 0.0f;            // seconds of the approach flight
    float flyDuration = 0.0f;            // seconds of the departure flight
    hl::Ref<BalanceWalk_MiniGame> controller;  // the attempt: whether it runs and its walker; handed in by the builder
    hl::Ref<WalkingPlayer> player;       // the walker whose rod it visits
    hl::Ref<hl::Transform> rodRightSide;  // the rod's children "RightSide" and "LeftSide"
    hl::Ref<hl::Transform> rodLeftSide;
    hl::Ref<hl::Transform> targetSide;   // the chosen landing spot
    bool sittingSide = false;            // true for the right end
    hl::Ref<hl::Animator> Anim;          // the bird's animator, with the bool "IsSitting"
    hl::Vec3 birdVel{0.0f};              // the glide's velocity state

    // Starts a visit unless the attempt has stopped, a visit is under way or the walker jumps.
    void BirdShouldSit();
    // Ends any visit: with forceReset the bird vanishes at once (the rod is not touched); without,
    // a visiting bird flies off at once, releasing the rod.
    void ResetBirdState(bool forceReset);
    // Ends the visit and hides the bird.
    void FlyOff();

    void Start() override;

    [[nodiscard]] const hl::Operation* FindOperation(std::string_view name) const noexcept override;

private:
    hl::Routine SittingRoutine();
    hl::Routine FlyOffRoutine(float waitDuration, bool buzz = true);
    // Takes the walker of the attempt and its rod's landing spots. NOTE: also when a visit starts,
    // since the bird's first frame may come before the attempt has chosen its walker.
    void FindPlayer();
    void SetSittingParameter(bool sitting);
};
