/*
 * Passes a component's requests on to the engine that owns its object, which keeps the delayed
 * calls and routines; named operations are looked up and run here instead. Nearly everything goes
 * through gameObject_, which is null during construction, so a constructor must not call these
 * methods.
 */
#include "platform/core/Component.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace hl {

Transform& Component::GetTransform() const noexcept { return *gameObject_->transform_; }

bool Component::IsActiveAndEnabled() const noexcept { return enabled_ && gameObject_->activeInHierarchy_; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the engine is told, since Enliven reads enabled_ before running OnEnable.
    enabled_ = enabled;
    Engine& engine = *gameObject_->engine_;
    if (enabled) {
        engine.Enliven(*this);
    } else {
        // False keeps the component's routines running; true, used in destruction, stops them.
        engine.Deaden(*this, false);
    }
}

const Operation* Component::FindOperation(std::string_view /*name*/) const noexcept { return nullptr; }

bool Component::CallOperation(std::string_view name, const OpArg& arg) {
    if (const Operation* op = FindOperation(name)) {
        op->invoke(*this, arg);
        return true;
    }
    Debug::LogError("no operation \"" + std::string(name) + "\" on object \"" + gameObject_->name + "\"");
    return false;
}

void Component::Invoke(std::string_view operation, float delay) {
    // The negative rate fills the place where InvokeRepeating passes its interval.
    gameObject_->engine_->invokes_.Schedule(*this, operation, Time::TimeAsDouble(), delay, -1.0f);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
    gameObject_->engine_->invokes_.Schedule(*this, operation, Time::TimeAsDouble(), delay, rate);
}

void Component::CancelInvoke() noexcept { gameObject_->engine_->invokes_.Cancel(*this); }
void Component::CancelInvoke(std::string_view operation) noexcept { gameObject_->engine_->invokes_.Cancel(*this, operation); }
bool Component::IsInvoking() const noexcept { return gameObject_->engine_->invokes_.IsPending(*this); }
bool Component::IsInvoking(std::string_view operation) const noexcept {
    return gameObject_->engine_->invokes_.IsPending(*this, operation);
}

RoutineId Component::StartCoroutine(Routine routine) {
    // Only the object's state counts, so a disabled component may start routines. destroyPending_
    // is checked too because a dying child can still be active while its parent's OnDisable runs.
    if (!gameObject_->activeInHierarchy_ || gameObject_->destroyPending_) {
        Debug::LogWarning("a routine cannot start on inactive object \"" + gameObject_->name + "\"");
        return {};
    }
    return gameObject_->engine_->routines_.Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) noexcept { gameObject_->engine_->routines_.Stop(id); }
void Component::StopAllCoroutines() noexcept { gameObject_->engine_->routines_.StopAll(*this); }

}  // namespace hl
