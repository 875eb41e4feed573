#include "platform/spline/Spline.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace hl {

namespace {

struct Bezier {
    Vec3 p0, p1, p2, p3;

    [[nodiscard]] Vec3 Point(float u) const noexcept {
        const float v = 1.0f - u;
        return v * v * v * p0 + 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u * p3;
    }
    [[nodiscard]] Vec3 Derivative(float u) const noexcept {
        const float v = 1.0f - u;
        return 3.0f * (v * v * (p1 - p0) + 2.0f * v * u * (p2 - p1) + u * u * (p3 - p2));
    }
    [[nodiscard]] Vec3 SecondDerivative(float u) const noexcept {
        return 6.0f * ((1.0f - u) * (p2 - 2.0f * p1 + p0) + u * (p3 - 2.0f * p2 + p1));
    }
    // Unit direction of travel. NOTE: a handle lying on its node makes the derivative vanish at that
    // end; the direction there is the limit, which the second derivative gives (negated at the far end).
    [[nodiscard]] Vec3 Tangent(float u) const noexcept {
        Vec3 d = Derivative(u);
        if (const float squared = glm::dot(d, d); squared > 1e-12f) return d * (1.0f / std::sqrt(squared));
        d = SecondDerivative(u) * (u < 0.5f ? 1.0f : -1.0f);
        if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
        d = p3 - p0;
        if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
        return Vec3(0.0f, 0.0f, 1.0f);
    }
    // The squared speed |B'(u)|^2 as a quartic in u, for the table's many evaluations.
    [[nodiscard]] std::array<float, 5> SquaredSpeed() const noexcept {
        // B'(u) = a u^2 + b u + c
        const Vec3 a = 3.0f * (p3 - 3.0f * p2 + 3.0f * p1 - p0);
        const Vec3 b = 6.0f * (p2 - 2.0f * p1 + p0);
        const Vec3 c = 3.0f * (p1 - p0);
        return {glm::dot(c, c), 2.0f * glm::dot(b, c), glm::dot(b, b) + 2.0f * glm::dot(a, c), 2.0f * glm::dot(a, b),
                glm::dot(a, a)};
    }
};

Bezier SegmentOf(const SplineNode& a, const SplineNode& b) noexcept {
    return Bezier{a.Position(), a.Direction(), b.EnteringHandle(), b.Position()};
}

// 5 % either way: a sub-interval whose end speeds differ from its mean speed by no more than this
// is inverted by the cubic alone (to about 4e-5 of its length); up to kNewtonBelow, one Newton step
// follows; beyond, a bracketed Newton search from the straight-line guess.
constexpr float kDirectBelow = 0.05f;
constexpr float kNewtonBelow = 0.5f;

// The unit direction of travel and Quaternion::LookRotation(direction, +y), from the derivative d,
// by the rotation's closed form: a turn about y to the heading after a tilt about x to the climb.
// Each half angle comes from the normalised sum of a unit vector and its axis, a form that stays
// exact where the rope runs (a heading near 0) and needs no trigonometry: a few independent square
// roots where the rotation from a basis chains twice as many. A vertical direction goes the
// general way.
bool DirectionAndRotation(const Vec3& d, Vec3& tangent, Quat& rotation) noexcept {
    const float horizontalSquared = d.x * d.x + d.z * d.z;
    const float lengthSquared = horizontalSquared + d.y * d.y;
    if (!(lengthSquared > 1e-12f)) return false;
    const float horizontal = std::sqrt(horizontalSquared);
    const float length = std::sqrt(lengthSquared);
    tangent = d * (1.0f / length);
    if (horizontal < 1e-6f * length) {
        rotation = Quaternion::LookRotation(tangent, Vec3(0.0f, 1.0f, 0.0f));
        return true;
    }
    // Half the heading: (cos, sin) along (horizontal + d.z, d.x), or, facing back, along
    // (|d.x|, sign(d.x) (horizontal - d.z)), where the first would cancel.
    float yawC = horizontal + d.z, yawS = d.x;
    if (d.z < 0.0f) {
        yawC = std::abs(d.x);
        yawS = std::copysign(horizontal - d.z, d.x);
    }
    const float yawScale = 1.0f / std::sqrt(yawC * yawC + yawS * yawS);
    // Half the tilt: the climb's cosine is never negative, so no cancellation.
    const float tiltC = length + horizontal, tiltS = -d.y;
    const float tiltScale = 1.0f / std::sqrt(tiltC * tiltC + tiltS * tiltS);
    const float cy = yawC * yawScale, sy = yawS * yawScale, ct = tiltC * tiltScale, st = tiltS * tiltScale;
    rotation = Quat(cy * ct, cy * st, sy * ct, -sy * st);
    return true;
}

float Speed(const std::array<float, 5>& q, float u) noexcept {
    const float squared = (((q[4] * u + q[3]) * u + q[2]) * u + q[1]) * u + q[0];
    return std::sqrt(std::max(squared, 0.0f));
}

// The cubic Hermite of a table interval at t in [0, 1]: arc lengths c0, c1 at its ends and their
// slopes m0, m1 (speed times the interval's parameter width).
struct Hermite {
    float c0, c1, m0, m1;

    [[nodiscard]] float At(float t) const noexcept {
        const float t2 = t * t, t3 = t2 * t;
        return (2.0f * t3 - 3.0f * t2 + 1.0f) * c0 + (t3 - 2.0f * t2 + t) * m0 + (3.0f * t2 - 2.0f * t3) * c1 +
               (t3 - t2) * m1;
    }
    [[nodiscard]] float Slope(float t) const noexcept {
        const float t2 = t * t;
        return (6.0f * t2 - 6.0f * t) * (c0 - c1) + (3.0f * t2 - 4.0f * t + 1.0f) * m0 + (3.0f * t2 - 2.0f * t) * m1;
    }
};

// 5-point Gauss-Lobatto on [-1, 1]: the ends, +-sqrt(3/7) and the middle.
constexpr float kLobattoInner = 0.6546536707079771f;
constexpr float kLobattoEndWeight = 0.1f;
constexpr float kLobattoInnerWeight = 49.0f / 90.0f;
constexpr float kLobattoMiddleWeight = 32.0f / 45.0f;

}  // namespace

// --- nodes -----------------------------------------------------------------------------------------

void SplineNode::SetPosition(const Vec3& position) noexcept {
    position_ = position;
    owner_->NodeChanged();
}

void SplineNode::SetDirection(const Vec3& direction) noexcept {
    direction_ = direction;
    owner_->NodeChanged();
}

// --- spline ----------------------------------------------------------------------------------------

SplineNode& Spline::AddNode(const Vec3& position, const Vec3& direction) {
    nodes_.push_back(std::unique_ptr<SplineNode>(new SplineNode(*this, position, direction)));
    // The table's size only changes here, so rebuilding it later never reallocates.
    cumulative_.resize(static_cast<std::size_t>(SegmentCount()) * kTableSteps + 1, 0.0f);
    speed_.resize(static_cast<std::size_t>(SegmentCount()) * (kTableSteps + 1), 0.0f);
    intervals_.resize(static_cast<std::size_t>(SegmentCount()) * kTableSteps);
    derivatives_.resize(static_cast<std::size_t>(SegmentCount()));
    NodeChanged();
    return *nodes_.back();
}

SplineNode& Spline::Node(int index) const noexcept {
    assert(index >= 0 && index < NodeCount() && "Spline::Node: index out of range");
    return *nodes_[static_cast<std::size_t>(index)];
}

void Spline::NodeChanged() noexcept { ++version_; }

void Spline::EnsureTable() const noexcept {
    if (tableVersion_ == version_) return;
    tableVersion_ = version_;
    if (cumulative_.empty()) return;
    cumulative_[0] = 0.0f;
    // Summed in double so a long chain of segments keeps its precision.
    double total = 0.0;
    constexpr float kStep = 1.0f / static_cast<float>(kTableSteps);
    for (int s = 0; s < SegmentCount(); ++s) {
        const Bezier bezier = SegmentOf(*nodes_[static_cast<std::size_t>(s)], *nodes_[static_cast<std::size_t>(s) + 1]);
        derivatives_[static_cast<std::size_t>(s)] = {3.0f * (bezier.p3 - 3.0f * bezier.p2 + 3.0f * bezier.p1 - bezier.p0),
                                                      6.0f * (bezier.p2 - 2.0f * bezier.p1 + bezier.p0),
                                                      3.0f * (bezier.p1 - bezier.p0)};
        const std::array<float, 5> q = bezier.SquaredSpeed();
        float* speed = speed_.data() + static_cast<std::size_t>(s) * (kTableSteps + 1);
        speed[0] = Speed(q, 0.0f);
        // 1 / (speed x step) at each entry: an end's share of the inverse cubic, one division an entry.
        std::array<float, kTableSteps + 1> stepsPerLength{};
        stepsPerLength[0] = speed[0] > 0.0f ? 1.0f / (speed[0] * kStep) : 0.0f;
        for (int k = 0; k < kTableSteps; ++k) {
            const float u0 = static_cast<float>(k) * kStep;
            const float mid = u0 + 0.5f * kStep;
            const float reach = 0.5f * kStep * kLobattoInner;
            speed[k + 1] = Speed(q, static_cast<float>(k + 1) * kStep);
            stepsPerLength[static_cast<std::size_t>(k) + 1] = speed[k + 1] > 0.0f ? 1.0f / (speed[k + 1] * kStep) : 0.0f;
            const float inner = Speed(q, mid - reach) + Speed(q, mid + reach);
            const float sum = kLobattoEndWeight * (speed[k] + speed[k + 1]) + kLobattoInnerWeight * inner +
                              kLobattoMiddleWeight * Speed(q, mid);
            const float before = static_cast<float>(total);
            total += static_cast<double>(sum * 0.5f * kStep);
            const auto j = static_cast<std::size_t>(s * kTableSteps + k);
            cumulative_[j + 1] = static_cast<float>(total);
            // The inverse of the interval's Hermite cubic, itself as a cubic of the fraction of its
            // span: t(0) = 0, t(1) = 1, slopes the span over each end's slope.
            Interval& interval = intervals_[j];
            const float span = cumulative_[j + 1] - before;
            interval.invSpan = span > 0.0f ? 1.0f / span : 0.0f;
            const float a = speed[k] * kStep * interval.invSpan;
            const float b = speed[k + 1] * kStep * interval.invSpan;
            interval.skew = a > 0.0f && b > 0.0f ? std::max(std::abs(1.0f - a), std::abs(1.0f - b)) : 1.0f;
            const float p = span * stepsPerLength[static_cast<std::size_t>(k)];
            const float r = span * stepsPerLength[static_cast<std::size_t>(k) + 1];
            interval.k1 = p;
            interval.k2 = 3.0f - 2.0f * p - r;
            interval.k3 = p + r - 2.0f;
        }
    }
    entriesPerDistance_ = total > 0.0 ? static_cast<float>(static_cast<double>(cumulative_.size() - 1) / total) : 0.0f;
}

float Spline::Length() const noexcept {
    EnsureTable();
    return cumulative_.empty() ? 0.0f : cumulative_.back();
}

float Spline::DistanceAt(int segment, float u) const noexcept {
    constexpr float kStep = 1.0f / static_cast<float>(kTableSteps);
    const float scaled = u * static_cast<float>(kTableSteps);
    const int k = std::clamp(static_cast<int>(scaled), 0, kTableSteps - 1);
    const auto j = static_cast<std::size_t>(segment * kTableSteps + k);
    const float* speed = speed_.data() + static_cast<std::size_t>(segment) * (kTableSteps + 1) + k;
    const Hermite h{cumulative_[j], cumulative_[j + 1], speed[0] * kStep, speed[1] * kStep};
    return h.At(scaled - static_cast<float>(k));
}

void Spline::Locate(float distance, int& segment, float& u) const noexcept {
    const float length = cumulative_.back();
    const float d = distance > 0.0f ? std::min(distance, length) : 0.0f;
    // The entry at or below d, found from the fraction of the length (exact for an even speed) and
    // a step or two either way; kept inside the table so the end of the curve maps to u = 1.
    const int last = static_cast<int>(cumulative_.size()) - 2;
    int j = std::clamp(static_cast<int>(d * entriesPerDistance_), 0, last);
    while (j > 0 && cumulative_[static_cast<std::size_t>(j)] > d) --j;
    while (j < last && cumulative_[static_cast<std::size_t>(j) + 1] <= d) ++j;
    segment = j / kTableSteps;
    const int k = j % kTableSteps;
    constexpr float kStep = 1.0f / static_cast<float>(kTableSteps);
    const Interval& interval = intervals_[static_cast<std::size_t>(j)];
    // Measured from the interval's start, so float keeps its precision whatever the distance so far.
    const float target = d - cumulative_[static_cast<std::size_t>(j)];
    const float fraction = std::clamp(target * interval.invSpan, 0.0f, 1.0f);
    float t = fraction * (interval.k1 + fraction * (interval.k2 + fraction * interval.k3));
    if (interval.skew > kDirectBelow) {
        const float span = cumulative_[static_cast<std::size_t>(j) + 1] - cumulative_[static_cast<std::size_t>(j)];
        const float* speed = speed_.data() + static_cast<std::size_t>(segment) * (kTableSteps + 1) + k;
        const Hermite h{0.0f, span, speed[0] * kStep, speed[1] * kStep};
        if (interval.skew < kNewtonBelow) {
            const float slope = h.Slope(t);
            if (slope > 0.0f) t = std::clamp(t - (h.At(t) - target) / slope, 0.0f, 1.0f);
        } else {
            // Next to an end of no speed the arc length grows like t^2: Newton steps kept inside a
            // bracket of the root, halving it whenever a step would leave it.
            t = fraction;
            const float tolerance = kNewtonTolerance * span;
            float lo = 0.0f, hi = 1.0f;
            for (int step = 0; step < kNewtonSteps; ++step) {
                const float error = h.At(t) - target;
                if (std::abs(error) <= tolerance) break;
                if (error > 0.0f) {
                    hi = t;
                } else {
                    lo = t;
                }
                const float slope = h.Slope(t);
                const float next = slope > 0.0f ? t - error / slope : -1.0f;
                t = next >= lo && next <= hi ? next : 0.5f * (lo + hi);
            }
        }
    }
    u = (static_cast<float>(k) + t) * kStep;
}

void Spline::SampleSegment(int segment, float u, CurveSample& sample) const noexcept {
    // The point in Bernstein form, which keeps float's precision over the coordinates' whole
    // range; the direction from the derivative's power form.
    const Quadratic& derivative = derivatives_[static_cast<std::size_t>(segment)];
    sample.location = SegmentOf(*nodes_[static_cast<std::size_t>(segment)], *nodes_[static_cast<std::size_t>(segment) + 1]).Point(u);
    if (!DirectionAndRotation(derivative.At(u), sample.tangent, sample.rotation)) {
        const Bezier bezier = SegmentOf(*nodes_[static_cast<std::size_t>(segment)], *nodes_[static_cast<std::size_t>(segment) + 1]);
        sample.tangent = bezier.Tangent(u);
        sample.rotation = Quaternion::LookRotation(sample.tangent, Vec3(0.0f, 1.0f, 0.0f));
    }
    sample.timeInCurve = static_cast<float>(segment) + u;
}

CurveSample Spline::GetSample(float curveTime) const noexcept {
    if (nodes_.empty()) return {};
    if (nodes_.size() == 1) {
        CurveSample only;
        only.location = nodes_.front()->Position();
        return only;
    }
    EnsureTable();
    const int segments = SegmentCount();
    // NaN reads as the start.
    const float t = curveTime > 0.0f ? std::min(curveTime, static_cast<float>(segments)) : 0.0f;
    const int segment = std::min(static_cast<int>(t), segments - 1);
    const float u = t - static_cast<float>(segment);
    CurveSample sample;
    SampleSegment(segment, u, sample);
    sample.distanceInCurve = DistanceAt(segment, u);
    return sample;
}

CurveSample Spline::GetSampleAtDistance(float distance) const noexcept {
    if (nodes_.size() < 2) return GetSample(0.0f);
    EnsureTable();
    int segment = 0;
    float u = 0.0f;
    Locate(distance, segment, u);
    CurveSample sample;
    SampleSegment(segment, u, sample);
    sample.distanceInCurve = distance > 0.0f ? std::min(distance, cumulative_.back()) : 0.0f;
    return sample;
}

CurvePoint Spline::GetPointAtDistance(float distance) const noexcept {
    if (nodes_.size() < 2) {
        const CurveSample only = GetSample(0.0f);
        return {only.location, only.tangent};
    }
    EnsureTable();
    int segment = 0;
    float u = 0.0f;
    Locate(distance, segment, u);
    CurvePoint point;
    point.location = SegmentOf(*nodes_[static_cast<std::size_t>(segment)], *nodes_[static_cast<std::size_t>(segment) + 1]).Point(u);
    const Vec3 d = derivatives_[static_cast<std::size_t>(segment)].At(u);
    // The sums in the order DirectionAndRotation takes them, so both queries give the same tangent.
    if (const float squared = (d.x * d.x + d.z * d.z) + d.y * d.y; squared > 1e-12f) {
        point.tangent = d * (1.0f / std::sqrt(squared));
    } else {
        point.tangent = SegmentOf(*nodes_[static_cast<std::size_t>(segment)], *nodes_[static_cast<std::size_t>(segment) + 1]).Tangent(u);
    }
    return point;
}

}  // namespace hl
