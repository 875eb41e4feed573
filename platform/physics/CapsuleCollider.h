#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace hl {

// A cylinder with half-ball caps, centred on Center, its height along one of the object's local axes.
// A height below twice the radius gives a ball.
class CapsuleCollider final : public Collider {
public:
    enum class Direction : std::uint8_t { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Direction direction = Direction::Y)
        : radius_(radius), height_(height), direction_(direction) {}

    [[nodiscard]] float Radius() const noexcept { return radius_; }  // local units, default 0.5
    void SetRadius(float radius);
    [[nodiscard]] float Height() const noexcept { return height_; }  // end to end with the caps, default 2
    void SetHeight(float height);
    [[nodiscard]] Direction GetDirection() const noexcept { return direction_; }  // default Y
    void SetDirection(Direction direction);

protected:
    [[nodiscard]] detail::ShapeDesc Describe() const noexcept override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

}  // namespace hl
