/*
 * Holds a ball's radius, describes it as a Sphere shape and calls ShapeChanged only when the
 * radius really differs.
 */
#include "platform/physics/SphereCollider.h"

namespace hl {

void SphereCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

detail::ShapeDesc SphereCollider::Describe() const noexcept {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Sphere;
    d.radius = radius_;
    return d;
}

}  // namespace hl
