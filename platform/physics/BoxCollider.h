#pragma once

#include "platform/physics/Collider.h"

namespace hl {

// A box centred on Center, its edges along the object's local axes.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size) : size_(size) {}

    // Full edge lengths in the object's local units, default 1 x 1 x 1; negative values count as
    // their magnitude.
    [[nodiscard]] const Vec3& Size() const noexcept { return size_; }
    void SetSize(const Vec3& size);

protected:
    [[nodiscard]] detail::ShapeDesc Describe() const noexcept override;

private:
    Vec3 size_{1.0f};
};

}  // namespace hl
