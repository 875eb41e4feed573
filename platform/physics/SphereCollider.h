#pragma once

#include "platform/physics/Collider.h"

namespace hl {

// A ball centred on Center. A non-uniform world scale scales the radius by its largest axis.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) : radius_(radius) {}

    [[nodiscard]] float Radius() const noexcept { return radius_; }  // local units, default 0.5
    void SetRadius(float radius);

protected:
    [[nodiscard]] detail::ShapeDesc Describe() const noexcept override;

private:
    float radius_ = 0.5f;
};

}  // namespace hl
