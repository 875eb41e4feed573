#pragma once

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <limits>

namespace hl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // NOTE: glm's constructor order is (w, x, y, z); storage is x, y, z, w.
using Mat4 = glm::mat4;

// World conventions
// -----------------
// The world is left-handed: +x right, +y up, +z forward. Angles handed to or read from this layer are
// degrees. A positive rotation about an axis turns the other two axes the way the standard rotation
// matrices do, which in this world reads as:
//   about +y: +z turns toward +x (clockwise seen from above; "turn right")
//   about +x: +z turns toward -y (pitch down)
//   about +z: +x turns toward +y
// glm's angleAxis / mat3_cast / operator*(quat, vec3) use exactly those matrices, so a Quat is stored
// and applied as glm expects; only the reading of "left-handed" lives here. Cross products are the
// usual formula, so cross(+x, +y) = +z, and a positive SignedAngle about +y goes from +z toward +x.
// The renderer owns the conversion to the clip space of its graphics API.
//
// Scheme: scalar and vector helpers are static functions of Mathf; rotation helpers are static
// functions of Quaternion; matrix helpers of Matrix4. Nothing here allocates.

struct Mathf {
    static constexpr float kPi = 3.14159265358979323846f;
    static constexpr float kDeg2Rad = kPi / 180.0f;
    static constexpr float kRad2Deg = 180.0f / kPi;
    // Machine epsilon of float (about 1.19e-7): the gap between 1 and the next float. For "equal
    // within rounding" use Approximately, which scales with the operands.
    static constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // --- scalars ---
    [[nodiscard]] static constexpr float Clamp(float value, float min, float max) noexcept {
        return value < min ? min : (value > max ? max : value);
    }
    [[nodiscard]] static constexpr int Clamp(int value, int min, int max) noexcept {
        return value < min ? min : (value > max ? max : value);
    }
    [[nodiscard]] static constexpr float Clamp01(float value) noexcept { return Clamp(value, 0.0f, 1.0f); }
    // t is clamped to [0, 1].
    [[nodiscard]] static constexpr float Lerp(float a, float b, float t) noexcept { return a + (b - a) * Clamp01(t); }
    [[nodiscard]] static constexpr float LerpUnclamped(float a, float b, float t) noexcept { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    [[nodiscard]] static float InverseLerp(float a, float b, float value) noexcept;
    // +1 for zero and positive values (also +0 and -0), -1 for negative ones.
    [[nodiscard]] static constexpr float Sign(float value) noexcept { return value >= 0.0f ? 1.0f : -1.0f; }
    // Equal within a tolerance that scales with the larger magnitude (1e-6 relative, 8 epsilon absolute).
    [[nodiscard]] static bool Approximately(float a, float b) noexcept;
    // Wraps t into [0, length]; negative t wraps from the top (Repeat(-1, 3) == 2). 0 if length <= 0.
    [[nodiscard]] static float Repeat(float t, float length) noexcept;
    // Bounces t between 0 and length. 0 if length <= 0.
    [[nodiscard]] static float PingPong(float t, float length) noexcept;
    // Steps current toward target by at most maxDelta; never passes the target. A negative maxDelta
    // moves away from it.
    [[nodiscard]] static float MoveTowards(float current, float target, float maxDelta) noexcept;
    // Shortest difference target - current in degrees, in [-180, 180].
    [[nodiscard]] static float DeltaAngle(float current, float target) noexcept;
    // Lerp of angles in degrees the short way round; t clamped. The result is not wrapped.
    [[nodiscard]] static float LerpAngle(float a, float b, float t) noexcept;
    [[nodiscard]] static float MoveTowardsAngle(float current, float target, float maxDelta) noexcept;
    // Interpolates from -> to with t clamped and eased by 3t^2 - 2t^3 (flat at both ends).
    [[nodiscard]] static float SmoothStep(float from, float to, float t) noexcept;
    [[nodiscard]] static int FloorToInt(float value) noexcept;
    [[nodiscard]] static int CeilToInt(float value) noexcept;
    // Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), independent of the FPU rounding mode.
    [[nodiscard]] static int RoundToInt(float value) noexcept;

    // Critically damped ease-in/ease-out smoothing (Game Programming Gems 4, "Critically Damped
    // Ease-In/Ease-Out Smoothing"). velocity is the smoother's state: keep it between calls, zero it
    // to restart. smoothTime is roughly the time to reach the target (clamped to >= 1e-4 s); the
    // change considered per call is limited to maxSpeed * smoothTime, so from rest the speed stays at
    // or below maxSpeed (pass kInfinity for no limit). A deltaTime <= 0 returns current and keeps
    // velocity. The result never overshoots the target when the call starts on one side of it.
    [[nodiscard]] static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                                          float maxSpeed, float deltaTime) noexcept;
    // As SmoothDamp, toward the nearest equivalent of target (degrees).
    [[nodiscard]] static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                               float maxSpeed, float deltaTime) noexcept;

    // --- vectors ---
    [[nodiscard]] static Vec2 Lerp(const Vec2& a, const Vec2& b, float t) noexcept { return a + (b - a) * Clamp01(t); }
    [[nodiscard]] static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) noexcept { return a + (b - a) * Clamp01(t); }
    [[nodiscard]] static Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) noexcept { return a + (b - a) * t; }
    [[nodiscard]] static Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistance) noexcept;
    [[nodiscard]] static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) noexcept;
    // Unsigned angle between two directions in degrees, [0, 180]; 0 if either is zero.
    [[nodiscard]] static float Angle(const Vec3& from, const Vec3& to) noexcept;
    // Angle in degrees, [-180, 180], positive when turning from -> to is a positive rotation about axis
    // (about +y: from +z toward +x). Parallel or opposite directions count as positive.
    [[nodiscard]] static float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) noexcept;
    // The part of v lying in the plane with this normal (the normal need not be unit; zero keeps v).
    [[nodiscard]] static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) noexcept;
    [[nodiscard]] static Vec3 Project(const Vec3& v, const Vec3& onNormal) noexcept;
    [[nodiscard]] static Vec2 ClampMagnitude(const Vec2& v, float maxLength) noexcept;
    [[nodiscard]] static Vec3 ClampMagnitude(const Vec3& v, float maxLength) noexcept;
    [[nodiscard]] static float Distance(const Vec2& a, const Vec2& b) noexcept { return glm::length(b - a); }
    [[nodiscard]] static float Distance(const Vec3& a, const Vec3& b) noexcept { return glm::length(b - a); }
    // Unit vector, or the zero vector when v is shorter than 1e-5; never NaN.
    [[nodiscard]] static Vec2 Normalize(const Vec2& v) noexcept;
    [[nodiscard]] static Vec3 Normalize(const Vec3& v) noexcept;
    [[nodiscard]] static Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                                         float maxSpeed, float deltaTime) noexcept;
};

// Rotations, following the world conventions above.
struct Quaternion {
    [[nodiscard]] static Quat Identity() noexcept { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
    // Euler angles in degrees, applied z first, then x, then y: q = Ry * Rx * Rz.
    [[nodiscard]] static Quat Euler(const Vec3& degrees) noexcept;
    [[nodiscard]] static Quat Euler(float x, float y, float z) noexcept { return Euler(Vec3(x, y, z)); }
    // Inverse of Euler, each angle read back in [0, 360). Setting (x, y, z) with x in (-90, 90) reads
    // back the same angles modulo 360. At x = +-90 (gimbal lock) z reads 0 and y carries the turn.
    [[nodiscard]] static Vec3 EulerAngles(const Quat& q) noexcept;
    // Rotation of degrees about axis (normalised here); a zero axis gives the identity.
    [[nodiscard]] static Quat AngleAxis(float degrees, const Vec3& axis) noexcept;
    // Angle in degrees [0, 180] and unit axis of q; the identity reads 0 about +x.
    static void ToAngleAxis(const Quat& q, float& degrees, Vec3& axis) noexcept;
    // Turns +z onto forward with +y as close to up as possible. A zero forward gives the identity; a
    // forward parallel to up gives the shortest turn from +z onto forward (up is then ignored).
    [[nodiscard]] static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f)) noexcept;
    // Shortest rotation taking direction from onto direction to; opposite directions turn 180 degrees
    // about an axis perpendicular to from. Zero input gives the identity.
    [[nodiscard]] static Quat FromToRotation(const Vec3& from, const Vec3& to) noexcept;
    // Normalised linear blend, t clamped to [0, 1], the short way round.
    [[nodiscard]] static Quat Lerp(const Quat& a, const Quat& b, float t) noexcept;
    [[nodiscard]] static Quat LerpUnclamped(const Quat& a, const Quat& b, float t) noexcept;
    // Spherical blend at constant angular speed, t clamped to [0, 1], the short way round.
    [[nodiscard]] static Quat Slerp(const Quat& a, const Quat& b, float t) noexcept;
    [[nodiscard]] static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) noexcept;
    // Angle in degrees [0, 180] of the rotation that takes a to b.
    [[nodiscard]] static float Angle(const Quat& a, const Quat& b) noexcept;
    // Turns from toward to by at most maxDegrees; never passes to. Negative maxDegrees turns away.
    [[nodiscard]] static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) noexcept;
    [[nodiscard]] static Quat Inverse(const Quat& q) noexcept;
    // Unit quaternion, or the identity when q is (nearly) zero.
    [[nodiscard]] static Quat Normalize(const Quat& q) noexcept;
    [[nodiscard]] static float Dot(const Quat& a, const Quat& b) noexcept { return glm::dot(a, b); }
    // Same as q * v.
    [[nodiscard]] static Vec3 Rotate(const Quat& q, const Vec3& v) noexcept { return q * v; }
};

struct Matrix4 {
    [[nodiscard]] static Mat4 Identity() noexcept { return Mat4(1.0f); }
    // Scale, then rotate, then translate: M * p = position + rotation * (scale * p).
    [[nodiscard]] static Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) noexcept;
    [[nodiscard]] static Vec3 MultiplyPoint(const Mat4& m, const Vec3& point) noexcept;  // w = 1, no divide
    [[nodiscard]] static Vec3 MultiplyVector(const Mat4& m, const Vec3& vector) noexcept;  // w = 0
    // A singular matrix gives the zero matrix rather than infinities.
    [[nodiscard]] static Mat4 Inverse(const Mat4& m) noexcept;
};

}  // namespace hl
