/*
 * Implements the scalar, vector, rotation and matrix helpers out of line, as functions that keep
 * no state of their own; the smoothers store theirs in the caller's velocity argument.
 * Higher-level helpers build on a few primitives: the angle functions go through Repeat by way of
 * DeltaAngle, both SmoothDamp forms share one decay step, and the quaternion blends end in
 * Quaternion::Normalize. Degenerate input is mostly caught up front and answered with a fixed
 * value such as zero, the identity or an unchanged argument. Several guards are written as !(x >
 * limit) so that NaN takes the fallback too.
 */
#include "platform/math/Math.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

// Saturating float -> int for the ToInt helpers: NaN reads 0, out-of-range values the nearest limit.
int SaturateToInt(double value) noexcept {
    if (std::isnan(value)) return 0;
    // Both int limits are exact in double, so these tests leave only values the cast can hold;
    // casting an out-of-range double to int is undefined.
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// Degrees wrapped into [0, 360). Also folds -0 into +0 and a rounding up to 360 into 0.
float WrapDegrees360(double degrees) noexcept {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    // The narrowing to float can round up: -1e-9 wraps to 359.999999999, which becomes 360.0f and
    // must then read 0.
    const float result = static_cast<float>(wrapped + 0.0);
    return result >= 360.0f ? 0.0f : result;
}

// Below this length a direction counts as zero.
constexpr float kDirectionEpsilon = 1e-5f;

// Shortest smoothing time SmoothDamp accepts (seconds); keeps omega finite.
constexpr float kMinSmoothTime = 0.0001f;

// The critically damped spring's per-step terms shared by the float and Vec3 SmoothDamp:
// omega (1/s) and the decay factor over deltaTime. smoothTime must already be clamped.
struct DampStep {
    float omega;
    float decay;
};

DampStep SmoothDampStep(float smoothTime, float deltaTime) noexcept {
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial fit of exp(-x), good to a fraction of a percent for the x a frame produces.
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

// --- scalars ---

float Mathf::InverseLerp(float a, float b, float value) noexcept {
    // Guards the division. Reversed bounds need no special case: a = 10, b = 0, value = 7.5 gives
    // -2.5 / -10 = 0.25.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

bool Mathf::Approximately(float a, float b) noexcept {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The absolute floor of 8 epsilon takes over once the larger magnitude drops below about 0.95;
    // without it, comparisons near zero would demand almost exact equality.
    return std::fabs(b - a) < std::max(1e-6f * scale, kEpsilon * 8.0f);
}

float Mathf::Repeat(float t, float length) noexcept {
    if (!(length > 0.0f)) return 0.0f;
    // The clamp absorbs rounding in the quotient and product. The top end stays reachable: a tiny
    // negative t plus length can round to length itself.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) noexcept {
    if (!(length > 0.0f)) return 0.0f;
    // One full bounce spans twice the length. For t = 5 and length 3, wrapped is 5 and the result
    // is 3 - |5 - 3| = 1.
    const float wrapped = Repeat(t, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) noexcept {
    // Returning target itself makes arrival exact, so callers can test for equality. A negative
    // maxDelta can't pass this test and falls through to the step away.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::DeltaAngle(float current, float target) noexcept {
    float delta = Repeat(target - current, 360.0f);
    // Turns the long way round into the short one: from 10 to 350 Repeat gives 340, which becomes
    // -20. Exactly 180 is kept, so a half turn goes in the positive direction.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) noexcept {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) noexcept {
    const float delta = DeltaAngle(current, target);
    // Arrival returns target as the caller wrote it, while a partial step counts on from current:
    // 350 toward 10 gives 355 with maxDelta 5 but 10 with maxDelta 30. At exactly maxDelta 20 the
    // strict test fails and the next line returns 370, the same heading.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) noexcept {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

int Mathf::FloorToInt(float value) noexcept { return SaturateToInt(std::floor(static_cast<double>(value))); }

int Mathf::CeilToInt(float value) noexcept { return SaturateToInt(std::ceil(static_cast<double>(value))); }

int Mathf::RoundToInt(float value) noexcept {
    const double v = value;
    const double below = std::floor(v);
    // The float was widened to double first, so a half shows up as exactly 0.5. For infinities the
    // fraction is NaN, both tests fail, and the infinite value goes on to be saturated.
    const double fraction = v - below;
    double rounded = below;
    if (fraction > 0.5) {
        rounded = below + 1.0;
    } else if (fraction == 0.5) {
        // The parity test also holds below zero: -2.5 has below = -3, which is odd, so it becomes
        // -2; -1.5 has below = -2 and stays there.
        rounded = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
    }
    return SaturateToInt(rounded);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) noexcept {
    if (!(deltaTime > 0.0f)) return current;
    // Must come before maxChange is computed: a smoothTime of 0 times an infinite maxSpeed would
    // be NaN.
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const auto [omega, decay] = SmoothDampStep(smoothTime, deltaTime);

    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // Moves the working target to within maxChange of current, which is what limits the speed.
    // With current 0, target 10, maxSpeed 2 and smoothTime 0.5, change is -1 and the spring aims
    // at 1.
    target = current - change;

    // Closed-form step of the spring, with change as the offset from the working target. temp must
    // be taken from the old velocity before that is overwritten. Continuing the numbers above from
    // rest with deltaTime 0.25: omega is 4, temp is -1, velocity becomes 1.47 and output 0.26.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // No overshoot: a call that starts on one side of the target never ends on the other.
    const float before = originalTarget - current;
    const float after = output - originalTarget;
    // Equal signs mean the step crossed the real target, not the shifted one: from 0 toward 10, an
    // output of 10.2 gives 10 and 0.2. A start exactly on the target has before = 0 and is left
    // alone, so remaining velocity can still carry it off.
    if ((before > 0.0f && after > 0.0f) || (before < 0.0f && after < 0.0f)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                             float deltaTime) noexcept {
    // Re-expresses the target next to current, so 350 toward 10 aims at 370. The result is
    // therefore not wrapped.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

// --- vectors ---

Vec2 Mathf::MoveTowards(const Vec2& current, const Vec2& target, float maxDistance) noexcept {
    const Vec2 delta = target - current;
    const float sqrDistance = glm::dot(delta, delta);
    // The sign of maxDistance is tested separately because squaring loses it: -2 would otherwise
    // act like 2 and snap to a nearby target. Coincident points return early, which keeps the
    // division below away from zero.
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance)) return target;
    return current + delta * (maxDistance / std::sqrt(sqrDistance));
}

Vec3 Mathf::MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) noexcept {
    const Vec3 delta = target - current;
    const float sqrDistance = glm::dot(delta, delta);
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance)) return target;
    return current + delta * (maxDistance / std::sqrt(sqrDistance));
}

float Mathf::Angle(const Vec3& from, const Vec3& to) noexcept {
    // atan2 of |cross| and dot stays accurate for tiny and near-opposite angles, where acos does not.
    const float sine = glm::length(glm::cross(from, to));
    const float cosine = glm::dot(from, to);
    return std::atan2(sine, cosine) * kRad2Deg;
}

float Mathf::SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) noexcept {
    // Only the sign of the dot product is used, so axis may have any non-zero length. From +z to
    // +x the cross product is +y, giving +90 about +y.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Vec3 Mathf::ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) noexcept {
    const float sqrLength = glm::dot(planeNormal, planeNormal);
    if (sqrLength < 1e-12f) return v;
    // Dividing by the squared length makes up for a normal that isn't unit: v = (1, 2, 3) with
    // normal (0, 2, 0) has factor 4 / 4 and leaves (1, 0, 3).
    return v - planeNormal * (glm::dot(v, planeNormal) / sqrLength);
}

Vec3 Mathf::Project(const Vec3& v, const Vec3& onNormal) noexcept {
    const float sqrLength = glm::dot(onNormal, onNormal);
    // Zero here matches ProjectOnPlane returning v for the same tiny normal, so the two parts
    // still add up to v.
    if (sqrLength < 1e-12f) return Vec3(0.0f);
    return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

Vec2 Mathf::ClampMagnitude(const Vec2& v, float maxLength) noexcept {
    if (!(maxLength > 0.0f)) return Vec2(0.0f);
    const float sqrLength = glm::dot(v, v);
    // Short vectors come back unchanged, and so does the zero vector, which therefore never
    // reaches the division.
    if (sqrLength <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLength));
}

Vec3 Mathf::ClampMagnitude(const Vec3& v, float maxLength) noexcept {
    if (!(maxLength > 0.0f)) return Vec3(0.0f);
    const float sqrLength = glm::dot(v, v);
    if (sqrLength <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLength));
}

Vec2 Mathf::Normalize(const Vec2& v) noexcept {
    const float length = glm::length(v);
    return length > kDirectionEpsilon ? v / length : Vec2(0.0f);
}

Vec3 Mathf::Normalize(const Vec3& v) noexcept {
    const float length = glm::length(v);
    return length > kDirectionEpsilon ? v / length : Vec3(0.0f);
}

Vec3 Mathf::SmoothDamp(const Vec3& current, const Vec3& targetIn, Vec3& velocity, float smoothTime, float maxSpeed,
                       float deltaTime) noexcept {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const auto [omega, decay] = SmoothDampStep(smoothTime, deltaTime);

    const Vec3 originalTarget = targetIn;
    Vec3 change = current - targetIn;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrChange = glm::dot(change, change);
    // Limits the length of the whole offset rather than each component, so the path keeps its
    // direction. An infinite maxChange fails the comparison and skips the scaling.
    if (sqrChange > maxChange * maxChange) change *= maxChange / std::sqrt(sqrChange);
    const Vec3 target = current - change;

    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = target + (change + temp) * decay;

    // No overshoot: once the step would carry the point past the target, it lands on it.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = Vec3(0.0f);
    }
    return output;
}

// --- rotations ---

Quat Quaternion::Euler(const Vec3& degrees) noexcept {
    // Combines degrees to radians with the halving quaternions need. The work stays in double and
    // is narrowed once at the end; a y of 90 alone gives w and y of about 0.7071.
    const double toHalfRadians = 3.14159265358979323846 / 360.0;
    const double hx = degrees.x * toHalfRadians;
    const double hy = degrees.y * toHalfRadians;
    const double hz = degrees.z * toHalfRadians;
    const double cx = std::cos(hx), sx = std::sin(hx);
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    // Ry * Rx * Rz multiplied out.
    const double w = cy * cx * cz + sy * sx * sz;
    const double qx = cy * sx * cz + sy * cx * sz;
    const double qy = sy * cx * cz - cy * sx * sz;
    const double qz = cy * cx * sz - sy * sx * cz;
    return Quat(static_cast<float>(w), static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz));
}

Vec3 Quaternion::EulerAngles(const Quat& rotation) noexcept {
    double w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
    const double length = std::sqrt(w * w + x * x + y * y + z * z);
    if (length < 1e-12) return Vec3(0.0f);
    w /= length;
    x /= length;
    y /= length;
    z /= length;

    // Pitch from the rotated forward's height: sin(x) = -m12, cos(x) = |(m10, m11)|.
    const double sinPitch = 2.0 * (w * x - y * z);
    // hypot is never negative, so pitch lands in [-90, 90]. Using atan2 also avoids asin, which
    // loses precision near the poles and fails if rounding pushes its argument past 1.
    const double cosPitch = std::hypot(2.0 * (x * y + w * z), 1.0 - 2.0 * (x * x + z * z));
    const double pitch = std::atan2(sinPitch, cosPitch);

    // For q = Ry Rx Rz with half angles (a, b, c):
    //   w - x = (cos b - sin b) cos(a + c),   y + z = (cos b - sin b) sin(a + c)
    //   w + x = (cos b + sin b) cos(a - c),   y - z = (cos b + sin b) sin(a - c)
    // Both factors are >= 0 for pitch in [-90, 90]; each vanishes at one gimbal pole, where only the
    // other combination is defined. There z reads 0 and y takes the whole turn.
    const double sumScale = (w - x) * (w - x) + (y + z) * (y + z);
    const double differenceScale = (w + x) * (w + x) + (y - z) * (y - z);
    constexpr double kPole = 1e-10;
    double sum = std::atan2(y + z, w - x);
    double difference = std::atan2(y - z, w + x);
    if (sumScale < kPole) sum = difference;
    if (differenceScale < kPole) difference = sum;
    // sum is a + c and difference is a - c in half angles, so adding and subtracting them yields
    // full angles: yaw 90 and roll 30 give 60 and 30, then 90 and 30 again. At a pole the two were
    // made equal, hence roll 0.
    const double yaw = sum + difference;
    const double roll = sum - difference;

    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return Vec3(WrapDegrees360(pitch * kToDegrees), WrapDegrees360(yaw * kToDegrees),
                WrapDegrees360(roll * kToDegrees));
}

Quat Quaternion::AngleAxis(float degrees, const Vec3& axis) noexcept {
    const float length = glm::length(axis);
    if (!(length > 1e-12f)) return Identity();
    const float half = degrees * Mathf::kDeg2Rad * 0.5f;
    // Folds the normalisation of axis into the sine factor: 90 degrees about (0, 2, 0) scales by
    // 0.7071 / 2 and gives y = 0.7071.
    const Vec3 v = axis * (std::sin(half) / length);
    return Quat(std::cos(half), v.x, v.y, v.z);
}

void Quaternion::ToAngleAxis(const Quat& q, float& degrees, Vec3& axis) noexcept {
    Quat n = Normalize(q);
    // n and -n are the same rotation; choosing w >= 0 keeps the angle within 180. A turn of 270
    // about +y thus reads as 90 about -y.
    if (n.w < 0.0f) n = -n;
    const Vec3 v(n.x, n.y, n.z);
    const float sine = glm::length(v);
    degrees = 2.0f * std::atan2(sine, n.w) * Mathf::kRad2Deg;
    axis = sine > 1e-12f ? v / sine : Vec3(1.0f, 0.0f, 0.0f);
}

Quat Quaternion::LookRotation(const Vec3& forward, const Vec3& up) noexcept {
    const Vec3 f = Mathf::Normalize(forward);
    // The exact comparison works because Mathf::Normalize returns a true zero vector for short
    // input.
    if (f == Vec3(0.0f)) return Identity();
    Vec3 right = glm::cross(up, f);
    const float rightLength = glm::length(right);
    // A zero up ends here as well, since its cross product with f vanishes too.
    if (rightLength < 1e-6f) return FromToRotation(Vec3(0.0f, 0.0f, 1.0f), f);
    right /= rightLength;
    // f and right are perpendicular unit vectors, so this needs no normalising. It replaces the
    // caller's up, which may lean toward forward.
    const Vec3 trueUp = glm::cross(f, right);
    // Columns are where +x, +y and +z land.
    const glm::mat3 basis(right, trueUp, f);
    return Normalize(glm::quat_cast(basis));
}

Quat Quaternion::FromToRotation(const Vec3& from, const Vec3& to) noexcept {
    const Vec3 a = Mathf::Normalize(from);
    const Vec3 b = Mathf::Normalize(to);
    if (a == Vec3(0.0f) || b == Vec3(0.0f)) return Identity();
    const float cosine = glm::dot(a, b);
    // Near 180 degrees both 1 + cosine and the cross product approach zero, so the half-way
    // quaternion below would have no reliable direction.
    if (cosine < -1.0f + 1e-6f) {
        // Opposite: any perpendicular axis will do; pick one that is well defined.
        Vec3 axis = glm::cross(Vec3(1.0f, 0.0f, 0.0f), a);
        // The first cross product vanishes when a lies along the x axis; crossing with +y is then
        // well away from zero.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3(0.0f, 1.0f, 0.0f), a);
        axis = glm::normalize(axis);
        return Quat(0.0f, axis.x, axis.y, axis.z);
    }
    // Half-way quaternion: (1 + cos, a x b) normalised has half the angle between a and b.
    const Vec3 c = glm::cross(a, b);
    // From +z to +x the cosine is 0 and c is +y, so (1, 0, 1, 0) normalises to 0.7071 in w and y,
    // a 90 degree turn.
    return Normalize(Quat(1.0f + cosine, c.x, c.y, c.z));
}

Quat Quaternion::Lerp(const Quat& a, const Quat& b, float t) noexcept {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quaternion::LerpUnclamped(const Quat& a, const Quat& b, float t) noexcept {
    // b and -b are the same rotation; taking the one with a non-negative dot product avoids
    // blending the long way round.
    const Quat target = glm::dot(a, b) < 0.0f ? -b : b;
    const Quat blended(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
                       a.z + (target.z - a.z) * t);
    return Normalize(blended);
}

Quat Quaternion::Slerp(const Quat& a, const Quat& b, float t) noexcept {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quaternion::SlerpUnclamped(const Quat& a, const Quat& b, float t) noexcept {
    float cosine = glm::dot(a, b);
    Quat target = b;
    if (cosine < 0.0f) {
        target = -b;
        cosine = -cosine;
    }
    // Nearly the same rotation: sin(theta) is too small to divide by and the blend is linear anyway.
    if (cosine > 0.9995f) return LerpUnclamped(a, target, t);
    const float theta = std::acos(Mathf::Clamp(cosine, -1.0f, 1.0f));
    const float sine = std::sin(theta);
    // The weights come from the angle between the quaternions, which is half the rotation angle.
    // For theta = 90 degrees and t = 1/3 they are sin 60 = 0.866 and sin 30 = 0.5. A t outside [0,
    // 1] extrapolates along the same arc.
    const float wa = std::sin((1.0f - t) * theta) / sine;
    const float wb = std::sin(t * theta) / sine;
    const Quat blended(a.w * wa + target.w * wb, a.x * wa + target.x * wb, a.y * wa + target.y * wb,
                       a.z * wa + target.z * wb);
    return Normalize(blended);
}

float Quaternion::Angle(const Quat& a, const Quat& b) noexcept {
    const Quat relative = Normalize(Inverse(a) * b);
    const float sine = glm::length(Vec3(relative.x, relative.y, relative.z));
    // fabs makes q and -q measure alike, so the result stays at or below 180.
    return 2.0f * std::atan2(sine, std::fabs(relative.w)) * Mathf::kRad2Deg;
}

Quat Quaternion::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) noexcept {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // An angle of 90 with maxDegrees 30 gives t = 1/3. The cap at 1 stops at the goal, while a
    // negative maxDegrees gives a negative t, which is why the unclamped form is needed.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Quaternion::Inverse(const Quat& q) noexcept {
    const float sqrLength = glm::dot(q, q);
    if (!(sqrLength > 1e-24f)) return Identity();
    // Conjugate over squared length, so it is a true inverse for non-unit input as well: w = 2
    // alone gives w = 0.5.
    return Quat(q.w / sqrLength, -q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength);
}

Quat Quaternion::Normalize(const Quat& q) noexcept {
    const float length = std::sqrt(glm::dot(q, q));
    if (!(length > 1e-12f)) return Identity();
    return Quat(q.w / length, q.x / length, q.y / length, q.z / length);
}

// --- matrices ---

Mat4 Matrix4::TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) noexcept {
    // Normalising first keeps a rotation of non-unit length from adding scale of its own.
    Mat4 m = glm::mat4_cast(Quaternion::Normalize(rotation));
    // Scaling columns equals multiplying by the scale matrix on the right, so scale acts along the
    // object's own axes before the rotation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

Vec3 Matrix4::MultiplyPoint(const Mat4& m, const Vec3& point) noexcept { return Vec3(m * Vec4(point, 1.0f)); }

Vec3 Matrix4::MultiplyVector(const Mat4& m, const Vec3& vector) noexcept { return Vec3(m * Vec4(vector, 0.0f)); }

Mat4 Matrix4::Inverse(const Mat4& m) noexcept {
    const float determinant = glm::determinant(m);
    // The determinant of a TRS matrix is the product of its scales, so the limit concerns volume:
    // a uniform scale of 1e-11 gives 1e-33 and counts as singular.
    if (!(std::fabs(determinant) > 1e-30f)) return Mat4(0.0f);
    return glm::inverse(m);
}

}  // namespace hl
