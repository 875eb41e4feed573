#pragma once

#include "platform/math/Math.h"

namespace hl {

class Transform;

// The analytic two-bone solver behind the animator's hand and foot goals.
//
// The chain upper -> lower -> end (shoulder, elbow, hand) keeps its bone lengths. The end is placed
// on the goal when the goal is within reach; beyond reach the chain points straight at it, and closer
// than the bones allow it folds as far as it can. The middle joint bends in the plane through the
// upper joint, the goal and `pole` (a world point the elbow or knee turns toward); when the pole
// lies on the line to the goal, `fallbackBend` (a world direction) picks the plane.
struct TwoBoneIK {
    // World positions of the three joints after solving, for callers that place the bones themselves.
    struct Result {
        Vec3 lower{0.0f};
        Vec3 end{0.0f};
    };

    // Positions only: where the middle and end joints go for the given joint positions and goal.
    [[nodiscard]] static Result Solve(const Vec3& upper, const Vec3& lower, const Vec3& end, const Vec3& goal,
                                      const Vec3& pole, const Vec3& fallbackBend) noexcept;

    // Turns upper and lower (world rotations) so the end joint reaches the goal as Solve says, the
    // goal position blended in by positionWeight from where the end joint is now. Then the end
    // bone turns toward goalRotation (world) by rotationWeight. Twist of the bones is kept.
    static void Apply(Transform& upper, Transform& lower, Transform& end, const Vec3& goal, float positionWeight,
                      const Quat& goalRotation, float rotationWeight, const Vec3& pole,
                      const Vec3& fallbackBend) noexcept;
};

}  // namespace hl
