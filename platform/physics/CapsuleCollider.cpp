/*
 * Setters store a changed value and then call ShapeChanged, while an equal value returns early and
 * costs no rebuild. Radius and height go into Describe unscaled and unchecked against each other;
 * the direction goes as its axis index 0 to 2.
 */
#include "platform/physics/CapsuleCollider.h"

namespace hl {

void CapsuleCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

detail::ShapeDesc CapsuleCollider::Describe() const noexcept {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Capsule;
    d.radius = radius_;
    d.height = height_;
    d.direction = static_cast<int>(direction_);
    return d;
}

}  // namespace hl
