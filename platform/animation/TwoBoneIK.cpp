#include "platform/animation/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace hl {

namespace {

// The part of v across `dir` (unit), or zero when v runs along it.
Vec3 Across(const Vec3& v, const Vec3& dir) noexcept { return v - dir * glm::dot(v, dir); }

Vec3 AnyPerpendicular(const Vec3& dir) noexcept {
    const Vec3 other = std::abs(dir.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
    return glm::normalize(glm::cross(dir, other));
}

}  // namespace

TwoBoneIK::Result TwoBoneIK::Solve(const Vec3& upper, const Vec3& lower, const Vec3& end, const Vec3& goal,
                                   const Vec3& pole, const Vec3& fallbackBend) noexcept {
    const float l1 = glm::length(lower - upper);
    const float l2 = glm::length(end - lower);
    const Vec3 toGoal = goal - upper;
    const float d = glm::length(toGoal);
    if (l1 < 1e-6f || l2 < 1e-6f || d < 1e-6f) return Result{lower, end};
    const Vec3 dir = toGoal / d;

    // The plane of the bend: through the upper joint and the goal, leaning toward the pole.
    const float tiny = 1e-4f * (l1 + l2);
    Vec3 bend = Across(pole - upper, dir);
    if (glm::length(bend) < tiny) bend = Across(fallbackBend, dir);
    bend = glm::length(bend) < 1e-6f ? AnyPerpendicular(dir) : glm::normalize(bend);

    // Out of reach the chain points straight at the goal; too close it folds as far as it goes.
    const float reach = std::clamp(d, std::abs(l1 - l2), l1 + l2);
    const float cosUpper = std::clamp((l1 * l1 + reach * reach - l2 * l2) / (2.0f * l1 * reach), -1.0f, 1.0f);
    const float sinUpper = std::sqrt(std::max(0.0f, 1.0f - cosUpper * cosUpper));
    return Result{upper + dir * (l1 * cosUpper) + bend * (l1 * sinUpper), upper + dir * reach};
}

void TwoBoneIK::Apply(Transform& upper, Transform& lower, Transform& end, const Vec3& goal, float positionWeight,
                      const Quat& goalRotation, float rotationWeight, const Vec3& pole,
                      const Vec3& fallbackBend) noexcept {
    if (positionWeight > 0.0f) {
        const Vec3 a = upper.Position();
        const Vec3 b = lower.Position();
        const Vec3 c = end.Position();
        const Vec3 target = Mathf::Lerp(c, goal, positionWeight);
        const Result solved = Solve(a, b, c, target, pole, fallbackBend);
        // Shortest turns keep each bone's twist about its own length.
        upper.SetRotation(Quaternion::FromToRotation(b - a, solved.lower - a) * upper.Rotation());
        const Vec3 elbow = lower.Position();
        lower.SetRotation(Quaternion::FromToRotation(end.Position() - elbow, solved.end - elbow) * lower.Rotation());
    }
    if (rotationWeight > 0.0f) end.SetRotation(Quaternion::Slerp(end.Rotation(), goalRotation, rotationWeight));
}

}  // namespace hl
