#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

// A few ready-made copies of a one-shot effect template, shown where an effect is wanted and hidden
// again when its time is over, so effects in a run cost no object building (and no allocation).
// Copies are warmed when made: shown once and hidden, so their particle pools and callback slots
// exist before the first real use. When every copy is busy the oldest one is taken again.
class EffectPool {
public:
    // Makes `count` hidden copies of the template at the scene's root; a second call with copies
    // still alive does nothing.
    void Fill(const hl::Prefab& effect, int count);
    // Shows a copy at a world pose, restarting it, until game time `until`. nullptr when empty.
    hl::GameObject* Spawn(const hl::Vec3& position, const hl::Quat& rotation, double until);
    // Hides the copies whose time has come.
    void ReleaseDue(double now) noexcept;

    [[nodiscard]] std::size_t Size() const noexcept { return slots_.size(); }
    // Copies showing now.
    [[nodiscard]] std::size_t Busy() const noexcept;

private:
    struct Slot {
        hl::Ref<hl::GameObject> object;
        double releaseAt = 0.0;
        bool busy = false;
    };
    std::vector<Slot> slots_;
    std::size_t next_ = 0;  // where the search for a free copy starts: the oldest one taken
};
