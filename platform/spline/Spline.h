#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace hl {

class Spline;

// One node of a Spline, in the spline object's local space. `Direction` is the absolute position of
// the handle that leaves the node; the handle that enters the node is its mirror,
// 2 * position - direction. Changing either marks the spline changed.
class SplineNode {
public:
    SplineNode(const SplineNode&) = delete;
    SplineNode& operator=(const SplineNode&) = delete;

    [[nodiscard]] const Vec3& Position() const noexcept { return position_; }
    void SetPosition(const Vec3& position) noexcept;
    [[nodiscard]] const Vec3& Direction() const noexcept { return direction_; }
    void SetDirection(const Vec3& direction) noexcept;
    // The mirrored handle that enters this node from the previous one.
    [[nodiscard]] Vec3 EnteringHandle() const noexcept { return 2.0f * position_ - direction_; }

private:
    friend class Spline;
    SplineNode(Spline& owner, const Vec3& position, const Vec3& direction) noexcept
        : owner_(&owner), position_(position), direction_(direction) {}

    Spline* owner_;
    Vec3 position_;
    Vec3 direction_;
};

// A point of a spline and its direction, in the spline object's local space: a CurveSample without
// the rotation and the curve's parameters, for callers that build their own frames.
struct CurvePoint {
    Vec3 location{0.0f};
    Vec3 tangent{0.0f, 0.0f, 1.0f};  // unit
};

// A point of a spline, in the spline object's local space.
struct CurveSample {
    Vec3 location{0.0f};
    Vec3 tangent{0.0f, 0.0f, 1.0f};  // unit
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // +z along the tangent, +y as close to local up as possible
    float timeInCurve = 0.0f;      // segment index + fraction within it
    float distanceInCurve = 0.0f;  // scene units from the first node
};

// A chain of cubic Bezier segments through nodes. Segment i runs from node i to node i + 1 with the
// control points node[i].Position, node[i].Direction, node[i + 1].EnteringHandle, node[i + 1].Position.
//
// Samples are asked for by curve time (integer part the segment, fraction the place in it) or by
// distance along the curve. Distance sampling goes through an arc-length table that is rebuilt on the
// first query after a node changed; the table's storage is sized when nodes are added, so reshaping and
// sampling never touch the heap.
//
// The table holds, at kTableSteps + 1 evenly spaced parameters of each segment, the arc length from
// the first node and the speed (arc length per unit of parameter). Between two entries the arc
// length is the cubic Hermite of those four numbers, a close fit to the smooth true one; the table
// also keeps that cubic's inverse as a cubic, so a distance lookup finds its entry from the fraction
// of the length and reads the parameter off the inverse (refined by Newton steps only where the
// speed changes fast), without evaluating the curve until the point itself.
class Spline final : public Component {
public:
    // Sub-intervals per segment in the arc-length table; each is integrated with the 5-point
    // Gauss-Lobatto rule, whose end points are the table's own speeds.
    static constexpr int kTableSteps = 32;
    // Newton steps on the Hermite cubic of a sub-interval, until the distance is met to this
    // fraction of the sub-interval's length; one or two do as a rule, more only next to an end of
    // no speed.
    static constexpr int kNewtonSteps = 8;
    static constexpr float kNewtonTolerance = 1e-5f;

    // Adds a node at the end (build time: may allocate).
    SplineNode& AddNode(const Vec3& position, const Vec3& direction);

    [[nodiscard]] int NodeCount() const noexcept { return static_cast<int>(nodes_.size()); }
    [[nodiscard]] int SegmentCount() const noexcept { return nodes_.size() < 2 ? 0 : NodeCount() - 1; }
    // index must be in [0, NodeCount()).
    [[nodiscard]] SplineNode& Node(int index) const noexcept;

    // Total arc length in local units; 0 with fewer than two nodes.
    [[nodiscard]] float Length() const noexcept;
    // Curve time is clamped to [0, SegmentCount()]; the end of the last segment is SegmentCount().
    [[nodiscard]] CurveSample GetSample(float curveTime) const noexcept;
    // Distance is clamped to [0, Length()].
    [[nodiscard]] CurveSample GetSampleAtDistance(float distance) const noexcept;
    // The point and direction at a distance (clamped as above), without the rotation.
    [[nodiscard]] CurvePoint GetPointAtDistance(float distance) const noexcept;

    // Grows by one at every node change; generated geometry compares it to know when to rebuild.
    [[nodiscard]] std::uint64_t Version() const noexcept { return version_; }

private:
    friend class SplineNode;
    void NodeChanged() noexcept;
    void EnsureTable() const noexcept;
    // Everything of a sample but its distance, written into `sample` (the caller's return value:
    // no copy of the whole sample, which would stall on store forwarding).
    void SampleSegment(int segment, float u, CurveSample& sample) const noexcept;
    // The segment and parameter at a distance; the table must be current and have entries.
    void Locate(float distance, int& segment, float& u) const noexcept;
    // Arc length from the first node to parameter u of a segment, from the table.
    [[nodiscard]] float DistanceAt(int segment, float u) const noexcept;

    std::vector<std::unique_ptr<SplineNode>> nodes_;  // boxed so node references stay valid
    std::uint64_t version_ = 1;

    // cumulative_[s * kTableSteps + k] is the arc length from the first node to parameter k / kTableSteps
    // of segment s; the last entry is the total length. speed_[s * (kTableSteps + 1) + k] is the
    // speed there (a segment's end and the next one's start differ: their parameters do).
    mutable std::vector<float> cumulative_;
    mutable std::vector<float> speed_;
    mutable float entriesPerDistance_ = 0.0f;  // table intervals per unit of length: Locate's first guess
    // Per table interval: the inverse of its arc-length cubic, t = f (k1 + f (k2 + f k3)) for the
    // fraction f of its span, and how far its end speeds stray from its mean (Locate refines the
    // cubic's answer when they stray far).
    struct Interval {
        float invSpan = 0.0f;
        float k1 = 0.0f, k2 = 0.0f, k3 = 0.0f;
        float skew = 1.0f;
    };
    mutable std::vector<Interval> intervals_;
    // Per segment: the derivative in powers of its parameter, B'(u) = (a u + b) u + c.
    struct Quadratic {
        Vec3 a{0.0f}, b{0.0f}, c{0.0f};
        [[nodiscard]] Vec3 At(float u) const noexcept { return (a * u + b) * u + c; }
    };
    mutable std::vector<Quadratic> derivatives_;
    mutable std::uint64_t tableVersion_ = 0;
};

}  // namespace hl
