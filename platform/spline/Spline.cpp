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
        if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
        d = SecondDerivative(u) * (u < 0.5f ? 1.0f : -1.0f);
        if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
        d = p3 - p0;
        if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
        return Vec3(0.0f, 0.0f, 1.0f);
    }
    // Arc length over [a, b] by 5-point Gauss-Legendre; exact for the smooth speed of a short interval
    // to well below float precision.
    [[nodiscard]] float Length(float a, float b) const noexcept {
        static constexpr std::array<float, 5> kNodes{0.0f, -0.5384693101056831f, 0.5384693101056831f,
                                                     -0.9061798459386640f, 0.9061798459386640f};
        static constexpr std::array<float, 5> kWeights{0.5688888888888889f, 0.4786286704993665f, 0.4786286704993665f,
                                                       0.2369268850561891f, 0.2369268850561891f};
        const float half = 0.5f * (b - a);
        const float mid = 0.5f * (a + b);
        float sum = 0.0f;
        for (std::size_t i = 0; i < kNodes.size(); ++i) sum += kWeights[i] * glm::length(Derivative(mid + half * kNodes[i]));
        return sum * half;
    }
};

Bezier SegmentOf(const SplineNode& a, const SplineNode& b) noexcept {
    return Bezier{a.Position(), a.Direction(), b.EnteringHandle(), b.Position()};
}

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
        for (int k = 0; k < kTableSteps; ++k) {
            total += bezier.Length(static_cast<float>(k) * kStep, static_cast<float>(k + 1) * kStep);
            cumulative_[static_cast<std::size_t>(s * kTableSteps + k + 1)] = static_cast<float>(total);
        }
    }
}

float Spline::Length() const noexcept {
    EnsureTable();
    return cumulative_.empty() ? 0.0f : cumulative_.back();
}

CurveSample Spline::SampleSegment(int segment, float u, bool withDistance) const noexcept {
    const Bezier bezier = SegmentOf(*nodes_[static_cast<std::size_t>(segment)], *nodes_[static_cast<std::size_t>(segment) + 1]);
    CurveSample sample;
    sample.location = bezier.Point(u);
    sample.tangent = bezier.Tangent(u);
    sample.rotation = Quaternion::LookRotation(sample.tangent, Vec3(0.0f, 1.0f, 0.0f));
    sample.timeInCurve = static_cast<float>(segment) + u;
    if (!withDistance) return sample;
    // Distance from the table plus the part of the sub-interval up to u.
    const float scaled = u * static_cast<float>(kTableSteps);
    const int k = std::clamp(static_cast<int>(scaled), 0, kTableSteps - 1);
    const float u0 = static_cast<float>(k) / static_cast<float>(kTableSteps);
    sample.distanceInCurve = cumulative_[static_cast<std::size_t>(segment * kTableSteps + k)] + bezier.Length(u0, u);
    return sample;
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
    return SampleSegment(segment, t - static_cast<float>(segment), true);
}

CurveSample Spline::GetSampleAtDistance(float distance) const noexcept {
    if (nodes_.size() < 2) return GetSample(0.0f);
    EnsureTable();
    const float length = cumulative_.back();
    const float d = distance > 0.0f ? std::min(distance, length) : 0.0f;

    // Last table entry at or below d, kept inside the table so the end of the curve maps to u = 1.
    const auto after = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    const int last = static_cast<int>(cumulative_.size()) - 2;
    const int j = std::clamp(static_cast<int>(after - cumulative_.begin()) - 1, 0, last);
    const int segment = j / kTableSteps;
    const int k = j % kTableSteps;
    const float u0 = static_cast<float>(k) / static_cast<float>(kTableSteps);
    const float u1 = static_cast<float>(k + 1) / static_cast<float>(kTableSteps);
    const float c0 = cumulative_[static_cast<std::size_t>(j)];
    const float c1 = cumulative_[static_cast<std::size_t>(j) + 1];

    float u = c1 > c0 ? u0 + (d - c0) / (c1 - c0) * (u1 - u0) : u0;
    // Newton steps on s(u) = d: the linear guess errs by the change of speed across the
    // sub-interval. NOTE: where a handle lies on its node the speed falls to 0 at that end, s(u)
    // grows like u^2 there and one step is not enough; two bring the error to float precision.
    const Bezier bezier = SegmentOf(*nodes_[static_cast<std::size_t>(segment)], *nodes_[static_cast<std::size_t>(segment) + 1]);
    for (int step = 0; step < kNewtonSteps; ++step) {
        const float speed = glm::length(bezier.Derivative(u));
        if (!(speed > 1e-6f)) break;
        u = std::clamp(u - (c0 + bezier.Length(u0, u) - d) / speed, u0, u1);
    }

    CurveSample sample = SampleSegment(segment, u, false);
    sample.distanceInCurve = d;
    return sample;
}

}  // namespace hl
