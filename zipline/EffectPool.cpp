/*
 * Lends out ready copies by time: Fill makes them, Spawn takes a free one and notes its end, and
 * ReleaseDue hides those whose end has come. ReleaseDue has to be called regularly, on the same
 * clock as `until`.
 */
#include "zipline/EffectPool.h"

#include "platform/core/GameObject.h"

void EffectPool::Fill(const hl::Prefab& effect, int count) {
    // The first copy stands for all: once its object is gone, the pool is built anew.
    const bool alive = !slots_.empty() && slots_.front().object;
    if (alive || !effect) return;
    slots_.clear();
    next_ = 0;
    for (int i = 0; i < count; ++i) {
        hl::GameObject* copy = effect.Instantiate(nullptr);
        if (copy == nullptr) continue;
        // Shown once so that what it needs to play is made now, then hidden until wanted.
        copy->SetActive(true);
        copy->SetActive(false);
        slots_.push_back(Slot{copy, 0.0, false});
    }
}

hl::GameObject* EffectPool::Spawn(const hl::Vec3& position, const hl::Quat& rotation, double until) {
    if (slots_.empty()) return nullptr;
    // Stays at next_ if every slot is busy. With three slots and next_ at 1, the search tries 1,
    // 2, 0.
    std::size_t pick = next_;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const std::size_t at = (next_ + i) % slots_.size();
        if (!slots_[at].busy) {
            pick = at;
            break;
        }
    }
    next_ = (pick + 1) % slots_.size();
    Slot& slot = slots_[pick];
    hl::GameObject* object = slot.object;
    if (object == nullptr) return nullptr;
    object->SetActive(false);  // a copy taken again while still showing starts over
    object->GetTransform().SetPositionAndRotation(position, rotation);
    object->SetActive(true);
    slot.busy = true;
    slot.releaseAt = until;
    return object;
}

void EffectPool::ReleaseDue(double now) noexcept {
    for (Slot& slot : slots_) {
        if (!slot.busy || slot.releaseAt > now) continue;
        slot.busy = false;
        if (hl::GameObject* object = slot.object) object->SetActive(false);
    }
}

std::size_t EffectPool::Busy() const noexcept {
    std::size_t busy = 0;
    for (const Slot& slot : slots_) busy += slot.busy ? 1 : 0;
    return busy;
}
