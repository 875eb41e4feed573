#include "app/run/ZiplinePilot.h"

#include <cmath>
#include <vector>

#include "content/scenes/ZiplineCourse.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "rope/DynamicRope.h"
#include "zipline/HungHurdle.h"
#include "zipline/Smashable.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZiplinePlayer.h"

namespace app {

namespace {

enum class Seen { Obstacle, Glass, Boost };

// One thing hanging ahead, as the eye takes it in.
struct Ahead {
    Seen kind = Seen::Obstacle;
    float distance = 0.0f;  // along the course from the rider to its hanging point
    float hangsTo = 0.0f;   // which side of the line it hangs off: + right, - left, 0 in the middle
};

constexpr float kMiddle = 0.1f;  // units off the line that still count as hanging in the middle

const ZipLine_miniGame* Controller() noexcept {
    return ZipLine_miniGame::Instance.Get();
}

bool Shown(const hl::Ref<hl::GameObject>& object) noexcept {
    return object && object->ActiveInHierarchy();
}

// The rider on screen and sliding, if there is one.
const ZiplinePlayer* VisibleRider() noexcept {
    const ZipLine_miniGame* controller = Controller();
    if (controller == nullptr || !Shown(controller->GamePanel)) return nullptr;
    const ZiplinePlayer* rider = controller->currentPlayer;
    return rider != nullptr && rider->GetGameObject().ActiveInHierarchy() ? rider : nullptr;
}

// How far the body swings out, as a share of its widest swing: positive when it hangs to the right.
float VisibleLean(const hl::Transform& rider) noexcept {
    const hl::Vec3 up = rider.Rotation() * hl::Vec3(0.0f, 1.0f, 0.0f);
    const float degrees = std::atan2(-up.x, up.y) * hl::Mathf::kRad2Deg;
    return degrees / static_cast<float>(content::zipline_course::kBodyTilt);
}

// What a hanging thing shows itself to be, by the part of it the rider would touch.
const hl::GameObject* TouchedPart(const HungHurdle& hurdle, Seen& kind) noexcept {
    for (const hl::Transform* child : hurdle.GetTransform().Children()) {
        const hl::GameObject& part = child->GetGameObject();
        if (!part.ActiveInHierarchy() || part.IsDestroyPending()) continue;
        if (part.CompareTag("Hurdle")) {
            kind = Seen::Obstacle;
        } else if (part.CompareTag("Normal")) {
            kind = Seen::Glass;
        } else if (part.CompareTag("Boost")) {
            kind = Seen::Boost;
        } else {
            continue;
        }
        // A thing already burst is no longer there to see.
        const Smashable* smash = part.GetComponent<Smashable>();
        return smash != nullptr && smash->smashed ? nullptr : &part;
    }
    return nullptr;
}

// The nearest thing ahead that is not yet behind the rider.
bool NearestAhead(const std::vector<hl::Ref<HungHurdle>>& hanging, const hl::Transform& rider, Ahead& out) {
    bool found = false;
    for (const hl::Ref<HungHurdle>& handle : hanging) {
        const HungHurdle* hurdle = handle;
        if (hurdle == nullptr || !hurdle->GetGameObject().ActiveInHierarchy()) continue;
        Seen kind = Seen::Obstacle;
        const hl::GameObject* part = TouchedPart(*hurdle, kind);
        if (part == nullptr) continue;
        const hl::Transform& root = hurdle->GetTransform();
        const float distance = root.Position().z - rider.Position().z;
        if (distance < -ZiplinePilot::kPassedBy || (found && distance >= out.distance)) continue;
        // Where it hangs at rest: the touched part beside the hanging point, turned with the hurdle.
        const float facing = std::cos(root.LocalEulerAngles().y * hl::Mathf::kDeg2Rad) >= 0.0f ? 1.0f : -1.0f;
        const float side = part->GetTransform().LocalPosition().x * facing;
        out = Ahead{kind, distance, std::abs(side) < kMiddle ? 0.0f : side};
        found = true;
    }
    return found;
}

// Seconds of boost the bar still shows (0 when there is no boost).
float BoostLeft(const ZipLine_miniGame& controller) noexcept {
    const hl::Image* fill = controller.BoostFillBar;
    if (!Shown(controller.BoostBar) || fill == nullptr) return 0.0f;
    return fill->FillAmount() * content::zipline_course::kBoostTime;
}

}  // namespace

// The lists get their room with the hand, so that looking along a new line allocates nothing.
ZiplinePilot::ZiplinePilot() {
    hanging_.reserve(kRoomFor);
    found_.reserve(kRoomFor);
}

bool ZiplinePilot::Sees() const noexcept {
    return VisibleRider() != nullptr;
}

float ZiplinePilot::Drag(double now, float dt, bool toFail) {
    const ZiplinePlayer* rider = VisibleRider();
    if (rider == nullptr) return 0.0f;
    const hl::Transform& body = rider->GetTransform();
    const float lean = VisibleLean(body);
    const float z = body.Position().z;
    if (rider_ != rider->InstanceId()) {
        rider_ = rider->InstanceId();
        lastLean_ = lean;
        lastZ_ = z;
        speed_ = 0.0f;
    }
    if (dt > 0.0f) speed_ = hl::Mathf::Lerp(speed_, (z - lastZ_) / dt, 0.2f);
    // Where the thumb has put the lean already: the body follows it at a known pace.
    const float swingRate = dt > 0.0f ? (lean - lastLean_) / dt : 0.0f;
    const float thumb = lean + swingRate / kSmoothRate;
    lastLean_ = lean;
    lastZ_ = z;
    Look(rider->dynamicRope.Get());
    return (Target(now, body, toFail) - thumb) * kPixelsPerLean * kCorrection;
}

void ZiplinePilot::Look(const void* line) {
    if (line == lookedFrom_ && !hanging_.empty()) return;
    lookedFrom_ = line;
    found_.clear();
    Controller()->GetGameObject().GetComponentsInChildren(found_, true);
    hanging_.assign(found_.begin(), found_.end());
}

float ZiplinePilot::Target(double now, const hl::Transform& rider, bool toFail) {
    const ZipLine_miniGame& controller = *Controller();
    if (Shown(controller.LeftTutorial) || Shown(controller.RightTutorial)) {
        hintSide_ = Shown(controller.LeftTutorial) ? -1.0f : 1.0f;
        hintUntil_ = now + kHintHold;
    }
    const bool hinting = now < hintUntil_;

    Ahead next;
    const float pace = std::max(speed_, 0.5f);
    const bool near = NearestAhead(hanging_, rider, next) && next.distance / pace <= kReactSeconds;
    if (near) {
        const float boost = BoostLeft(controller);
        const bool smashes = boost > 0.0f && next.distance / pace < boost - kSmashMargin;
        if (toFail) {
            if (next.kind == Seen::Boost && !smashes) return dodgeSide_;
            if (next.kind == Seen::Obstacle) return 0.0f;
        } else if (smashes) {
            return 0.0f;
        } else if (next.kind == Seen::Obstacle) {
            if (next.hangsTo != 0.0f) {
                dodgeSide_ = next.hangsTo > 0.0f ? -1.0f : 1.0f;
            } else if (hinting) {
                dodgeSide_ = hintSide_;
            }
            return dodgeSide_ * kDodgeLean;
        } else {
            return 0.0f;
        }
    }
    return hinting ? hintSide_ * kHintLean : 0.0f;
}

}  // namespace app
