#pragma once

#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace hl {
class Transform;
}

// A character's turn to face back the way it came, as a celebration ends: from where `self` faces
// to the opposite way (with `up` as the turned pose's up), a normalised blend that advances by
// `turnsPerSecond` x frame time each frame, so it takes 1 / turnsPerSecond seconds. Await it from
// a routine of a component on `self`'s object.
[[nodiscard]] hl::Routine HalfTurn(hl::Transform& self, float turnsPerSecond, hl::Vec3 up);
