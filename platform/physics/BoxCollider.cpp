/*
 * Setter and description of a box's size: a changed size is stored before ShapeChanged, so a later
 * Describe reports the new one.
 */
#include "platform/physics/BoxCollider.h"

namespace hl {

void BoxCollider::SetSize(const Vec3& size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

detail::ShapeDesc BoxCollider::Describe() const noexcept {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Box;
    d.size = size_;
    return d;
}

}  // namespace hl
