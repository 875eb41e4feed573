#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/scenes/ZiplineCourse.h"
#include "platform/core/Object.h"

namespace hl {
class Transform;
}
class HungHurdle;

namespace app {

// What a player's eye and thumb do on the zipline, for the autoplay hand: it looks at the rider's
// visible lean (the body's tilt) and how fast it changes, at the things hanging ahead on the lines
// (what each is, and on which side of the line it hangs), at the boost bar and at the lean hints,
// and says how far to drag the finger this frame. It reads nothing a player could not see.
//
// To win it leans away from each obstacle as it comes near (the side it hangs off, or either way for
// one that hangs in the middle), hangs straight for glass and boosts, goes straight through
// everything while a boost will last until it gets there, and follows a lean hint for a while after
// it shows. To fail it does the same except that it meets obstacles hanging straight and leans away
// from boosts.
class ZiplinePilot {
public:
    // The drag that leans the rider all the way, in the touch field's reference pixels.
    static constexpr float kPixelsPerLean = content::zipline_course::kFullLeanDrag;
    static constexpr float kDodgeLean = 0.9f;        // how far it leans past an obstacle
    static constexpr float kHintLean = 0.85f;
    static constexpr float kHintHold = 2.2f;         // seconds it keeps to a hint's side after it hides
    static constexpr float kReactSeconds = 1.25f;    // it starts to lean this long before a thing
    static constexpr float kPassedBy = 0.7f;         // units past a thing's hanging point it is behind
    static constexpr float kSmashMargin = 0.2f;      // seconds of boost it wants left when it gets there
    static constexpr float kCorrection = 0.5f;       // share of the lean still wanted that one frame drags
    static constexpr float kSmoothRate = 4.0f;       // how fast the shown lean follows the thumb, per second

    static constexpr std::size_t kRoomFor = 128;  // things hanging on a course, room made up front

    ZiplinePilot();

    // Whether a rider is on screen, riding.
    [[nodiscard]] bool Sees() const noexcept;
    // The drag for this frame, in reference pixels (positive to the right); `now` is the runner's time.
    [[nodiscard]] float Drag(double now, float dt, bool toFail);

private:
    [[nodiscard]] float Target(double now, const hl::Transform& rider, bool toFail);
    // The things hanging on the course, gathered again whenever the rider takes a new line (lines
    // get new hurdles only as they are recycled, when the rider changes line).
    void Look(const void* line);

    std::uint64_t rider_ = 0;  // the rider last seen, by instance id
    float lastLean_ = 0.0f;
    float lastZ_ = 0.0f;
    float speed_ = 0.0f;       // units per second along the course, as seen
    float hintSide_ = 0.0f;    // -1, +1, or 0 when no hint is being followed
    double hintUntil_ = 0.0;
    float dodgeSide_ = 1.0f;   // for an obstacle in the middle: the side it leaned to last
    std::vector<hl::Ref<HungHurdle>> hanging_;
    std::vector<HungHurdle*> found_;  // scratch of Look, kept so that a new line allocates nothing
    const void* lookedFrom_ = nullptr;  // the line the rider was on when hanging_ was gathered
};

}  // namespace app
