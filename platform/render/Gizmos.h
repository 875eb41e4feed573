#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace hl {

// Debug shapes drawn in the world by components' OnDrawGizmos, for the developer overlay only.
// Calls record shapes in world space with the current colour; the overlay clears the list, runs the
// gizmo pass and draws what was recorded over the scene. Outside a gizmo pass calls still record
// (tests read them), and Clear empties the list.
class Gizmos {
public:
    enum class Shape : std::uint8_t { Line, WireCube, SolidCube, WireSphere, SolidSphere };
    struct Item {
        Shape shape;
        Vec3 a;      // line start, or centre
        Vec3 b;      // line end, or size (cubes; x is the radius of spheres)
        Color color;
    };

    static inline Color color = Color::kWhite;

    static void DrawLine(const Vec3& from, const Vec3& to) { Push(Shape::Line, from, to); }
    static void DrawWireCube(const Vec3& center, const Vec3& size) { Push(Shape::WireCube, center, size); }
    static void DrawCube(const Vec3& center, const Vec3& size) { Push(Shape::SolidCube, center, size); }
    static void DrawWireSphere(const Vec3& center, float radius) { Push(Shape::WireSphere, center, Vec3(radius)); }
    static void DrawSphere(const Vec3& center, float radius) { Push(Shape::SolidSphere, center, Vec3(radius)); }

    [[nodiscard]] static std::span<const Item> Items() noexcept { return items_; }
    static void Clear() noexcept {
        items_.clear();
        color = Color::kWhite;
    }

private:
    static void Push(Shape shape, const Vec3& a, const Vec3& b) { items_.push_back(Item{shape, a, b, color}); }
    static inline std::vector<Item> items_;
};

}  // namespace hl
