/*
 * Turns a transform to its opposite heading over several frames, blending between two rotations
 * fixed at the start; `turnsPerSecond` must be positive for it to end.
 */
#include "character/HalfTurn.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

hl::Routine HalfTurn(hl::Transform& self, float turnsPerSecond, hl::Vec3 up) {
    const hl::Quat from = self.Rotation();
    const hl::Quat to = hl::Quaternion::LookRotation(-self.Forward(), up);
    float t = 0.0f;
    while (t < 1.0f) {
        t += turnsPerSecond * hl::Time::DeltaTime();
        self.SetRotation(hl::Quaternion::Lerp(from, to, t));
        co_await hl::NextFrame{};
    }
}
