/*
 * Compares the spline with independent references computed in double precision straight from the
 * node positions and handles. Reference evaluates one segment, Polyline chains many such points to
 * give lengths and positions by distance, and ArcLengthTo integrates the speed to turn a curve
 * time back into a distance. The remaining tests cover clamping, rotations, rebuilding after node
 * changes, splines with too few nodes and heap use. Error bounds for length and distance are
 * relative to the curve's length, so one limit serves shapes of different size.
 */
#include "platform/spline/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/spline/TubeMesh.h"
#include "tests/platform/spline/SplineScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathAssertions.h"

namespace hl {
namespace {

using test::Shape;
using test::Shapes;

using DVec3 = glm::dvec3;

// The segment's control points as the handle rule defines them, in double for reference values.
struct Reference {
    DVec3 p0, p1, p2, p3;
    // A direction is a point in space, not an offset. The entering handle is mirrored through its
    // node: for the rope, 2 * (0, 10, 20) - (0, 11.5, 33) = (0, 8.5, 7), the same point as the
    // first node's handle.
    static Reference Of(const SplineNode& a, const SplineNode& b) {
        return {DVec3(a.Position()), DVec3(a.Direction()), 2.0 * DVec3(b.Position()) - DVec3(b.Direction()),
                DVec3(b.Position())};
    }
    // The cubic Bezier in Bernstein form; u runs from 0 at p0 to 1 at p3.
    [[nodiscard]] DVec3 Point(double u) const {
        const double v = 1.0 - u;
        return v * v * v * p0 + 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u * p3;
    }
};

// A fine polyline through the whole spline: the reference for lengths and distances.
struct Polyline {
    std::vector<DVec3> points;
    // Runs parallel to `points`: entry i is the summed chord length from the first point to point
    // i, so it never decreases and can be searched by bisection.
    std::vector<double> distance;
    // Needs at least one segment, because Length() reads the last entry.
    static Polyline Of(const Spline& spline, int stepsPerSegment = 200000) {
        Polyline line;
        for (int s = 0; s < spline.SegmentCount(); ++s) {
            const Reference ref = Reference::Of(spline.Node(s), spline.Node(s + 1));
            // Later segments skip k = 0, which is the end point of the segment before. Two
            // segments of 200000 steps therefore give 400001 points.
            for (int k = s == 0 ? 0 : 1; k <= stepsPerSegment; ++k) {
                const DVec3 p = ref.Point(static_cast<double>(k) / stepsPerSegment);
                line.distance.push_back(line.points.empty() ? 0.0 : line.distance.back() + glm::length(p - line.points.back()));
                line.points.push_back(p);
            }
        }
        return line;
    }
    [[nodiscard]] double Length() const { return distance.back(); }
    // Finds the chord that contains d and interpolates linearly along it.
    [[nodiscard]] DVec3 AtDistance(double d) const {
        const auto it = std::lower_bound(distance.begin(), distance.end(), d);
        // The index stays at 1 or more so that a chord start exists: d = 0 finds entry 0 and is
        // moved to the first chord with f = 0. A d just past the end uses the last chord.
        const std::size_t i = std::clamp<std::size_t>(static_cast<std::size_t>(it - distance.begin()), 1, distance.size() - 1);
        const double span = distance[i] - distance[i - 1];
        // Coinciding points make a chord of length 0, which must not be divided by.
        const double f = span > 0.0 ? (d - distance[i - 1]) / span : 0.0;
        return points[i - 1] + (points[i] - points[i - 1]) * f;
    }
};

class SplineTest : public test::SplineScene {};

TEST_F(SplineTest, EachSegmentIsTheBezierOfTheLeavingHandleAndTheMirroredEnteringHandle) {
    Spline& spline = Make(Shapes()[3]);
    for (int s = 0; s < spline.SegmentCount(); ++s) {
        const Reference ref = Reference::Of(spline.Node(s), spline.Node(s + 1));
        // u = 1 is left out because time s + 1 already belongs to the next segment.
        for (float u : {0.0f, 0.2f, 0.5f, 0.9f}) {
            const Vec3 expected(ref.Point(u));
            const Vec3 got = spline.GetSample(static_cast<float>(s) + u).location;
            EXPECT_TRUE(test::VecNear(got, expected, 1e-4f)) << "segment " << s << " u " << u;
        }
    }
    // The entering handle is 2 * position - direction: the curve leaves node 1 along its direction
    // and arrives along the mirror.
    const SplineNode& middle = spline.Node(1);
    EXPECT_EQ(middle.EnteringHandle(), 2.0f * middle.Position() - middle.Direction());
    // Node 1 is at (2, 0, 8) with its handle at (4, -1, 10), so the mirrored handle is (0, 1, 6).
    // Leaving and arriving both run along (2, -1, 2), which is why the tangent is continuous
    // across the node.
    const Vec3 leaving = glm::normalize(middle.Direction() - middle.Position());
    EXPECT_NEAR(glm::dot(spline.GetSample(1.0f).tangent, leaving), 1.0f, 1e-5f);
    // Just before the node the curve has not quite reached that direction, hence the wider
    // tolerance.
    EXPECT_NEAR(glm::dot(spline.GetSample(0.9999f).tangent, leaving), 1.0f, 1e-3f);
}

TEST_F(SplineTest, CurveTimeIsClampedAndItsIntegerPartPicksTheSegment) {
    Spline& spline = Make(Shapes()[3]);
    EXPECT_EQ(spline.GetSample(-1.0f).location, spline.Node(0).Position());
    EXPECT_TRUE(test::VecNear(spline.GetSample(1.0f).location, spline.Node(1).Position(), 1e-5f));
    EXPECT_TRUE(test::VecNear(spline.GetSample(2.0f).location, spline.Node(2).Position(), 1e-5f));
    // Two segments end at time 2, so 7.5 gives the last node.
    EXPECT_TRUE(test::VecNear(spline.GetSample(7.5f).location, spline.Node(2).Position(), 1e-5f));
    // The reported time counts from the start of the spline; it is not the 0.25 within segment 1.
    EXPECT_FLOAT_EQ(spline.GetSample(1.25f).timeInCurve, 1.25f);
    // NaN fails every ordered comparison, so a plain clamp may let it through; here it has to come
    // out as time 0.
    EXPECT_FLOAT_EQ(spline.GetSample(std::nanf("")).timeInCurve, 0.0f);
}

TEST_F(SplineTest, LengthAndDistanceSamplesMatchAFineIntegration) {
    double worstLength = 0.0, worstLocation = 0.0, worstDistanceField = 0.0;
    for (const Shape& shape : Shapes()) {
        Spline& spline = Make(shape);
        const Polyline reference = Polyline::Of(spline);
        const double length = reference.Length();
        const double lengthError = std::abs(spline.Length() - length) / length;
        EXPECT_LT(lengthError, 1e-6) << shape.name;
        worstLength = std::max(worstLength, lengthError);
        for (int i = 0; i <= 400; ++i) {
            const double d = length * i / 400.0;
            const CurveSample sample = spline.GetSampleAtDistance(static_cast<float>(d));
            // The distance between the two points in space, so it catches errors in the position
            // itself as well as in the distance lookup.
            const double error = glm::length(DVec3(sample.location) - reference.AtDistance(d)) / length;
            EXPECT_LT(error, 1e-5) << shape.name << " at distance " << d;
            worstLocation = std::max(worstLocation, error);
            // The distance a time sample reports agrees with the distance that found it.
            const CurveSample byTime = spline.GetSample(sample.timeInCurve);
            worstDistanceField = std::max(worstDistanceField, std::abs(byTime.distanceInCurve - d) / length);
        }
    }
    EXPECT_LT(worstDistanceField, 1e-4);
    std::printf("[ arc length ] worst length error %.2e of the length, worst location error %.2e of the length\n",
                worstLength, worstLocation);
    RecordProperty("worst_length_error", std::to_string(worstLength));
    RecordProperty("worst_location_error", std::to_string(worstLocation));
}

// The true arc length from the first node to curve time t, by Simpson's rule in double.
double ArcLengthTo(const Spline& spline, double t, int stepsPerSegment = 20000) {
    double total = 0.0;
    for (int s = 0; s < spline.SegmentCount() && s < t; ++s) {
        const Reference ref = Reference::Of(spline.Node(s), spline.Node(s + 1));
        const double end = std::min(1.0, t - s);
        const auto speed = [&](double u) {
            const double v = 1.0 - u;
            // The length of the Bezier's derivative, which is the distance covered per unit of u.
            return glm::length(3.0 * (v * v * (ref.p1 - ref.p0) + 2.0 * v * u * (ref.p2 - ref.p1) + u * u * (ref.p3 - ref.p2)));
        };
        const double h = end / stepsPerSegment;
        double sum = speed(0.0) + speed(end);
        // Inner samples are weighted 4, 2, 4, ..., 4 and the two ends 1. The step h shrinks with a
        // partial segment, so the number of samples stays the same.
        for (int i = 1; i < stepsPerSegment; ++i) sum += speed(i * h) * (i % 2 == 1 ? 4.0 : 2.0);
        total += sum * h / 3.0;
    }
    return total;
}

TEST_F(SplineTest, ADistanceSampleLiesAtItsDistanceAlongTheCurveToWellUnderATenThousandthOfTheLength) {
    // Reshaped as the game reshapes the rope: the dip pulled sideways and down, frame after frame.
    std::vector<Shape> shapes = Shapes();
    // The second handle mirrors to (2.5, 7, 6.5), so both inner control points still meet at the
    // dip.
    shapes.push_back({"rope pulled sideways", {{Vec3(0, 10, 0), Vec3(2.5f, 7.0f, 6.5f)}, {Vec3(0, 10, 20), Vec3(-2.5f, 13.0f, 33.5f)}}});
    // With the first handle on its node the speed is 0 at the start, where a small change in
    // distance means a large change in curve time.
    shapes.push_back({"one handle on its node", {{Vec3(0, 10, 0), Vec3(0, 10, 0)}, {Vec3(0, 10, 20), Vec3(3, 14, 27)}}});
    double worst = 0.0;
    for (const Shape& shape : shapes) {
        Spline& spline = Make(shape);
        const double length = ArcLengthTo(spline, spline.SegmentCount());
        for (int i = 0; i <= 250; ++i) {
            const double d = length * i / 250.0;
            const CurveSample sample = spline.GetSampleAtDistance(static_cast<float>(d));
            // Measured along the curve: the time found for d is integrated back to a distance and
            // compared with d.
            const double error = std::abs(ArcLengthTo(spline, sample.timeInCurve) - d) / length;
            EXPECT_LT(error, 1e-4) << shape.name << " at distance " << d;
            worst = std::max(worst, error);
            // The lighter query finds the same point.
            const CurvePoint point = spline.GetPointAtDistance(static_cast<float>(d));
            // Exact equality on purpose: the two queries have to agree to the last bit, not just
            // closely.
            EXPECT_EQ(point.location, sample.location) << shape.name << " at distance " << d;
            EXPECT_EQ(point.tangent, sample.tangent) << shape.name << " at distance " << d;
        }
    }
    std::printf("[ arc length ] worst error of a distance sample %.2e of the length\n", worst);
    RecordProperty("worst_arc_length_error", std::to_string(worst));
}

TEST_F(SplineTest, ASampleRotationTurnsPlusZOntoTheTangentWithUpAsCloseToPlusYAsItGoes) {
    // Headings all round, climbs and falls, and nearly vertical: each compared with LookRotation.
    GameObject* object = GameObject::Create("turns");
    Spline* spline = object->AddComponent<Spline>();
    spline->AddNode(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    spline->AddNode(Vec3(0.0f, 0.0f, 3.0f), Vec3(0.0f, 0.0f, 4.0f));
    double worst = 0.0;
    for (int heading = 0; heading < 360; heading += 15) {
        // The climbs stop short of -1 and 1, where the direction would be parallel to the up
        // vector and leave the roll undefined.
        for (float climb : {-0.999f, -0.7f, -0.2f, 0.0f, 0.3f, 0.9f, 0.9999f}) {
            // The horizontal share that keeps dir at unit length. Heading 0 points along +Z and
            // heading 90 along +X.
            const float h = std::sqrt(1.0f - climb * climb);
            const float a = static_cast<float>(heading) * Mathf::kDeg2Rad;
            const Vec3 dir(std::sin(a) * h, climb, std::cos(a) * h);
            // A straight segment along dir, its handles a third of the way in.
            spline->Node(0).SetDirection(dir);
            // The handles end up at dir and 2 * 3 * dir - 4 * dir = 2 * dir. Evenly spaced control
            // points give constant speed, and distance 1.5 is the middle of a segment of length 3.
            spline->Node(1).SetPosition(dir * 3.0f);
            spline->Node(1).SetDirection(dir * 4.0f);
            const CurveSample sample = spline->GetSampleAtDistance(1.5f);
            const Quat expected = Quaternion::LookRotation(dir, Vec3(0.0f, 1.0f, 0.0f));
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // compared with 1.
            const double difference = 1.0 - std::abs(static_cast<double>(glm::dot(sample.rotation, expected)));
            EXPECT_LT(difference, 1e-6) << "heading " << heading << " climb " << climb;
            EXPECT_NEAR(glm::length(sample.rotation * Vec3(0, 0, 1) - dir), 0.0f, 1e-4f) << heading << " " << climb;
            EXPECT_NEAR(glm::length(sample.rotation), 1.0f, 1e-5f);
            worst = std::max(worst, difference);
        }
    }
    RecordProperty("worst_rotation_difference", std::to_string(worst));
}

TEST_F(SplineTest, ANodeChangeRebuildsTheTableAtTheNextQuery) {
    Spline& spline = Make(Shapes()[0]);
    EXPECT_NEAR(spline.Length(), 20.0f, 1e-4f);
    const std::uint64_t before = spline.Version();
    spline.Node(1).SetPosition(Vec3(0, 10, 30));
    spline.Node(1).SetDirection(Vec3(0, 10, 30));
    // Each setter raises the version by one when it is called; no query has run in between.
    EXPECT_EQ(spline.Version(), before + 2);
    EXPECT_NEAR(spline.Length(), 30.0f, 1e-4f);
    // The handles sit on the nodes again, which makes the segment symmetric, so half the distance
    // is half of z.
    EXPECT_NEAR(spline.GetSampleAtDistance(15.0f).location.z, 15.0f, 1e-3f);
}

TEST_F(SplineTest, HandlesOnTheirNodesStillGiveADirectionAtTheEnds) {
    Spline& spline = Make(Shapes()[0]);  // the derivative vanishes at both ends
    // With p0 = p1 and p2 = p3 the derivative cannot be normalised at times 0 and 1, yet the
    // tangent has to be a unit vector along the line there.
    for (float t : {0.0f, 1.0f}) {
        const CurveSample s = spline.GetSample(t);
        EXPECT_NEAR(glm::dot(s.tangent, Vec3(0, 0, 1)), 1.0f, 1e-5f) << t;
        EXPECT_TRUE(test::VecNear(s.rotation * Vec3(0, 0, 1), Vec3(0, 0, 1), 1e-5f));
    }
    EXPECT_FLOAT_EQ(spline.GetSampleAtDistance(0.0f).location.z, 0.0f);
    EXPECT_NEAR(spline.GetSampleAtDistance(1e9f).location.z, 20.0f, 1e-4f);
}

TEST_F(SplineTest, FewerThanTwoNodesSampleTheOnlyNodeAndHaveNoLength) {
    GameObject* object = GameObject::Create("empty");
    Spline* spline = object->AddComponent<Spline>();
    EXPECT_EQ(spline->Length(), 0.0f);
    // Without nodes the sample falls back to the origin; with one node it is that node's position,
    // whatever the distance.
    EXPECT_EQ(spline->GetSampleAtDistance(3.0f).location, Vec3(0.0f));
    spline->AddNode(Vec3(1, 2, 3), Vec3(1, 2, 4));
    EXPECT_EQ(spline->GetSampleAtDistance(3.0f).location, Vec3(1, 2, 3));
    EXPECT_EQ(spline->SegmentCount(), 0);
}

TEST_F(SplineTest, ReshapingAndSamplingNeverTouchTheHeap) {
    Spline& spline = MakeRope();
    Mesh mesh;
    TubeMesh::Shape shape;
    TubeMesh::Generate(spline, shape, mesh);  // sizes the mesh once
    float sink = 0.0f;
    // Starts counting only after the first Generate, which is allowed to allocate.
    test::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        // The second handle mirrors to the same point as the first, so the dip moves sideways by
        // 0.01 per pass and the table goes stale each time.
        spline.Node(0).SetDirection(Vec3(0.01f * i, 8.5f, 7));
        spline.Node(1).SetDirection(Vec3(-0.01f * i, 11.5f, 33));
        sink += spline.Length();
        // In about the last third of the passes the distance exceeds the rope's length of just
        // over 20, so the clamped end is covered too.
        sink += spline.GetSampleAtDistance(0.3f * i).location.y;
        sink += spline.GetSample(0.01f * i).location.x;
        TubeMesh::Generate(spline, shape, mesh);
    }
    EXPECT_EQ(counter.Count(), 0u);
    // Reading the sum keeps the query results in use, so the calls cannot be dropped as dead code.
    EXPECT_TRUE(std::isfinite(sink));
}

}  // namespace
}  // namespace hl
