/*
 * Derives a light's direction from its transform on every call and tracks enabled lights in a
 * registry that they join on enable and leave on disable or destruction.
 */
#include "platform/render/Light.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"

namespace hl {

namespace {
using Registry = detail::ComponentRegistry<Light>;
}

Vec3 Light::Direction() const noexcept { return Mathf::Normalize(GetTransform().Forward()); }

std::span<Light* const> Light::All() noexcept { return Registry::All(); }

void Light::OnEnable() { Registry::Add(this); }
void Light::OnDisable() { Registry::Remove(this); }
Light::~Light() { Registry::Remove(this); }

}  // namespace hl
