#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/spline/Spline.h"
#include "tests/support/TestEngine.h"

namespace hl::test {

struct Shape {
    const char* name;
    std::vector<std::pair<Vec3, Vec3>> nodes;  // position, direction
};

// A slack rope at rest and fully pulled toward its mid point, an S-bend and a three-node chain.
inline const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"straight handles on the nodes", {{Vec3(0, 10, 0), Vec3(0, 10, 0)}, {Vec3(0, 10, 20), Vec3(0, 10, 20)}}},
        // Both inner control points at the dip point (0, 8.5, 7): the shape of a rope at interest 1.
        {"rope pulled to its mid point", {{Vec3(0, 10, 0), Vec3(0, 8.5f, 7)}, {Vec3(0, 10, 20), Vec3(0, 11.5f, 33)}}},
        {"S-bend", {{Vec3(0, 0, 0), Vec3(6, 0, 2)}, {Vec3(0, 0, 10), Vec3(6, 3, 8)}}},
        {"three nodes", {{Vec3(0, 0, 0), Vec3(1, 2, 3)}, {Vec3(2, 0, 8), Vec3(4, -1, 10)}, {Vec3(-3, 1, 15), Vec3(-3, 2, 19)}}},
    };
    return shapes;
}

// A scene that builds splines of the shapes above.
class SplineScene : public ::testing::Test {
protected:
    Spline& Make(const Shape& shape) {
        GameObject* object = GameObject::Create(shape.name);
        Spline* spline = object->AddComponent<Spline>();
        for (const auto& [position, direction] : shape.nodes) spline->AddNode(position, direction);
        return *spline;
    }
    Spline& MakeRope() { return Make(Shapes()[1]); }
    hl::test::TestEngine engine;
};

}  // namespace hl::test
