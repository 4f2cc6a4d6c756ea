/*
 * Checks the line, box and quadric shapes through the interface they share, and the bounds
 * gathered from them. A shape is a set of polylines: a caller asks for their count, then for the
 * points of one, singly or in a batch, and bad indices throw. Each shape also carries a transform,
 * a colour and a pen width, which are set apart from its points. SceneBounds::Add walks a shape's
 * points, applies the transform and widens the box, or stops and reports the polyline and point
 * that came out not finite. Bounds gathered separately can then be merged.
 */
#include "math/IdentityMatrix.h"
#include "math/Scaling.h"
#include "math/Translation.h"
#include "math/Vector4.h"
#include "scene/COskeltDoc.h"
#include "scene/SceneBounds.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

namespace {

using Line = COskeltDoc::Line;
using Box = COskeltDoc::Box;
using Quadric = COskeltDoc::Quadric;
using Wireframe = COskeltDoc::Wireframe;

// The point is a column vector to the right of the matrix, with 1 as its fourth coordinate. The
// result's fourth coordinate is dropped without dividing, so this suits only transforms whose last
// row is (0, 0, 0, 1), such as scalings and translations.
Vector3 ToWorld(const Wireframe& w, const Vector3& p) {
    const Vector4 q = w.GetTransform() * Vector4(p, 1.0);
    return Vector3(q.x(), q.y(), q.z());
}

TEST(Wireframe, EveryKindStartsWithTheIdentityBlackAndWidthOne) {
    const Line line;
    const Box box;
    const Quadric quadric;
    // The list type is spelled out because the three addresses have different pointer types, from
    // which no common element type could be deduced.
    for (const Wireframe* w : std::initializer_list<const Wireframe*>{&line, &box, &quadric}) {
        EXPECT_EQ(w->GetTransform(), Matrix4(IdentityMatrix<4>()));
        EXPECT_EQ(w->GetColor(), 0u);
        EXPECT_EQ(w->GetPenWidth(), 1);
    }
}

// The polyline index is tested first, then the point index against that
// polyline's count.
TEST(Wireframe, BadIndicesThrowInTheirOrder) {
    const Line line(Vector3(1, 2, 3), Vector3(4, 5, 6));
    const Box box;
    // Seven polylines: 0 to 3 are the meridians, 4 to 6 the parallels. Point 8 is therefore good
    // on polyline 4 but not on polyline 3.
    const Quadric quadric(1, 1, 4, 3, 2); // meridians of 5 points, parallels of 9
    const struct {
        const Wireframe* w;
        int i, j;
    } badPoints[] = {
        {&line, 0, 2},    {&line, 0, -1},   {&line, 1, 0},    {&line, -1, 0},
        {&box, 12, 0},    {&box, 0, 2},     {&box, -1, 1},    {&quadric, 0, 5},
        {&quadric, 4, 9}, {&quadric, 7, 0}, {&quadric, 3, 8}, {&quadric, -1, 0},
    };
    for (const auto& c : badPoints) {
        ExpectThrown<CInvalidArgException>([&] { c.w->GetPoint(c.i, c.j); });
    }
    const struct {
        const Wireframe* w;
        int i;
    } badPolylines[] = {{&line, 1}, {&line, -1}, {&box, 12}, {&quadric, 7}, {&quadric, -1}};
    for (const auto& c : badPolylines) {
        ExpectThrown<CInvalidArgException>([&] { c.w->GetPointCount(c.i); });
    }
    // A batch is tested whole before anything is written.
    const struct {
        const Wireframe* w;
        int i, first, count;
    } badRanges[] = {
        {&line, 0, 1, 2},     {&line, 0, -1, 1},   {&line, 1, 0, 1},    {&line, 0, 0, -1},
        {&box, 12, 0, 1},     {&quadric, 0, 0, 6}, {&quadric, 4, 8, 2}, {&quadric, 7, 0, 0},
        {&quadric, -1, 0, 1}, {&quadric, 0, 5, 1},
    };
    for (const auto& c : badRanges) {
        // Zeroed and larger than the longest range asked for, so a partial write shows. For the
        // line's range of 2 from point 1, the first point exists and would leave (4, 5, 6) here if
        // it were copied before the end was tested.
        Vector3 out[8] = {};
        ExpectThrown<CInvalidArgException>([&] { c.w->GetPoints(c.i, c.first, c.count, out); });
        for (const Vector3& p : out) {
            EXPECT_EQ(p, Vector3()) << c.i << ", " << c.first << ", " << c.count;
        }
    }
    Vector3 ends[2];
    line.GetPoints(0, 0, 2, ends);
    EXPECT_EQ(ends[0], Vector3(1, 2, 3));
    EXPECT_EQ(ends[1], Vector3(4, 5, 6));
    // The batch is written from the start of the output, whatever the first index: point 1 of the
    // edge lands in ends[0].
    box.GetPoints(11, 1, 1, ends);
    EXPECT_EQ(ends[0], Vector3(-1, 1, 1));
    quadric.GetPoints(0, 5, 0, ends); // an empty range at the end is no error
}

TEST(Line, IsOneSegmentBetweenItsPoints) {
    const Line line(Vector3(1, 2, 3), Vector3(-4, 5, 6));
    EXPECT_EQ(line.GetPolylineCount(), 1);
    EXPECT_EQ(line.GetPointCount(0), 2);
    EXPECT_EQ(line.GetPoint(0, 0), Vector3(1, 2, 3));
    EXPECT_EQ(line.GetPoint(0, 1), Vector3(-4, 5, 6));
    const Line degenerate;
    EXPECT_EQ(degenerate.GetPoint(0, 0), Vector3(0, 0, 0));
    EXPECT_EQ(degenerate.GetPoint(0, 1), Vector3(0, 0, 0));
}

TEST(Box, EdgesJoinTheCubesCorners) {
    const Box box;
    ASSERT_EQ(box.GetPolylineCount(), 12);
    EXPECT_EQ(box.GetPoint(0, 0), Vector3(-1, -1, -1));
    EXPECT_EQ(box.GetPoint(0, 1), Vector3(1, -1, -1));
    EXPECT_EQ(box.GetPoint(11, 1), Vector3(-1, 1, 1));
    // Every edge is an edge of the cube: its ends differ on one axis only, and
    // together the edges use each corner three times.
    std::map<std::tuple<double, double, double>, int> uses;
    // Twelve edges have 24 ends, which makes three for each of the eight corners. Corners can
    // serve as exact map keys because each coordinate is exactly -1 or 1.
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(box.GetPointCount(i), 2);
        const Vector3 a = box.GetPoint(i, 0);
        const Vector3 b = box.GetPoint(i, 1);
        int differing = 0;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(std::abs(a[k]), 1.0);
            // The comparison adds 0 or 1. Edge 0 runs from (-1, -1, -1) to (1, -1, -1), so only x
            // counts.
            differing += a[k] != b[k];
        }
        EXPECT_EQ(differing, 1) << "edge " << i;
        // Edges 0-3 lie in z = -1, 4-7 in z = +1, 8-11 join the faces along z.
        if (i < 8) {
            EXPECT_EQ(a.z(), i < 4 ? -1.0 : 1.0);
            EXPECT_EQ(b.z(), a.z());
        } else {
            // The direction is fixed as well: point 0 lies on the face z = -1 and point 1 on z =
            // +1.
            EXPECT_EQ(a.z(), -1.0);
            EXPECT_EQ(b.z(), 1.0);
        }
        ++uses[{a.x(), a.y(), a.z()}];
        ++uses[{b.x(), b.y(), b.z()}];
    }
    EXPECT_EQ(uses.size(), 8u);
    for (const auto& [corner, n] : uses) {
        EXPECT_EQ(n, 3);
    }
}

// A later transform acts on the result of the earlier ones, so it is multiplied on from the left.
// For x = 1, scaling by 2 and then moving by 1 gives 3, while moving first gives 4.
TEST(Wireframe, TransformsComposeInTheOrderApplied) {
    Line scaledThenMoved;
    scaledThenMoved.ApplyTransform(Scaling(Vector3(2, 2, 2)));
    scaledThenMoved.ApplyTransform(Translation(Vector3(1, 0, 0)));
    EXPECT_EQ(ToWorld(scaledThenMoved, Vector3(1, 0, 0)), Vector3(3, 0, 0));

    Line movedThenScaled;
    movedThenScaled.ApplyTransform(Translation(Vector3(1, 0, 0)));
    movedThenScaled.ApplyTransform(Scaling(Vector3(2, 2, 2)));
    EXPECT_EQ(ToWorld(movedThenScaled, Vector3(1, 0, 0)), Vector3(4, 0, 0));
}

TEST(Wireframe, AssignmentCopiesEverythingAndKeepsTheKind) {
    Box box;
    box.ApplyTransform(Scaling(Vector3(2, 3, 4)));
    box.SetColor(RGB(0, 0, 128));
    box.SetPenWidth(2);
    Box copy;
    // Kept apart from the declaration so that the assignment operator runs; an initializer would
    // call the copy constructor.
    copy = box;
    EXPECT_EQ(copy.GetTransform(), box.GetTransform());
    EXPECT_EQ(copy.GetColor(), RGB(0, 0, 128));
    EXPECT_EQ(copy.GetPenWidth(), 2);

    // Assigning a fresh box is a full reset: transform, colour and pen width all return to their
    // defaults.
    box = Box();
    EXPECT_EQ(box.GetTransform(), Matrix4(IdentityMatrix<4>()));
    EXPECT_EQ(box.GetColor(), 0u);
    EXPECT_EQ(box.GetPenWidth(), 1);

    Quadric q(0.5, 2.0, 3, 4, 5);
    q.SetColor(7);
    Quadric other;
    other = q;
    EXPECT_EQ(other.GetMeridianCount(), 3);
    EXPECT_EQ(other.GetColor(), 7u);
    EXPECT_EQ(other.GetPoint(1, 2), q.GetPoint(1, 2));
}

// The five arguments all differ, so any two stored in each other's place would show. A default
// quadric has zero counts and hence no polylines to draw.
TEST(Quadric, StoresItsArgumentsInTheirOrder) {
    const Quadric q(0.5, 2.0, 3, 4, 5);
    EXPECT_EQ(q.GetLatitudeExponent(), 0.5);
    EXPECT_EQ(q.GetLongitudeExponent(), 2.0);
    EXPECT_EQ(q.GetMeridianCount(), 3);
    EXPECT_EQ(q.GetParallelCount(), 4);
    EXPECT_EQ(q.GetSubdivision(), 5);
    const Quadric zero;
    EXPECT_EQ(zero.GetLatitudeExponent(), 0.0);
    EXPECT_EQ(zero.GetLongitudeExponent(), 0.0);
    EXPECT_EQ(zero.GetMeridianCount(), 0);
    EXPECT_EQ(zero.GetParallelCount(), 0);
    EXPECT_EQ(zero.GetSubdivision(), 0);
    EXPECT_EQ(zero.GetPolylineCount(), 0);
}

// The bounds divide by the fourth coordinate wherever the transform's last
// row is not (0, 0, 0, 1), and stop at a point that is not finite under
// either kind of transform.
TEST(SceneBounds, DivideByTheFourthCoordinateOfAProjectiveTransform) {
    Line line(Vector3(1, 2, 3), Vector3(-4, 6, 8));
    Matrix4 projective = Scaling(Vector3(1, 1, 1));
    // With this last row each point's fourth coordinate is 2, so its coordinates are halved: (1,
    // 2, 3) becomes (0.5, 1, 1.5) and (-4, 6, 8) becomes (-2, 3, 4).
    projective[3][3] = 2;
    line.ApplyTransform(projective);
    SceneBounds bounds;
    int i = -1;
    int j = -1;
    ASSERT_TRUE(bounds.Add(line, i, j));
    EXPECT_EQ(bounds.GetMin(), Vector3(-2, 1, 1.5));
    EXPECT_EQ(bounds.GetMax(), Vector3(0.5, 3, 4));

    const double inf = std::numeric_limits<double>::infinity();
    // A corner element of 1 leaves the last row at (0, 0, 0, 1); 2 makes the transform one that
    // needs the division. In both, zero times infinity gives NaN, so the second point is not
    // finite.
    for (const double w : {1.0, 2.0}) {
        Line far(Vector3(0, 0, 0), Vector3(inf, 0, 0));
        Matrix4 m = Scaling(Vector3(0, 1, 1));
        m[3][3] = w;
        far.ApplyTransform(m);
        SceneBounds partial;
        EXPECT_FALSE(partial.Add(far, i, j)) << "w = " << w;
        // On failure i and j name the offending polyline and point, and the bounds keep what was
        // added before it, here the origin.
        EXPECT_EQ(i, 0);
        EXPECT_EQ(j, 1);
        EXPECT_EQ(partial.GetMax(), Vector3(0, 0, 0));
    }
}

// Compares bytes because == takes 0.0 and -0.0 as equal. This needs a Vector3 without padding
// bytes.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Bounds made in parts and merged in order are the bounds of one pass over
// all the points, to the bit.
TEST(SceneBounds, MergedInOrderAreTheOnePass) {
    const Line lines[] = {Line(Vector3(-0.5, 0.0, 1), Vector3(2, -7, 1)),
                          Line(Vector3(0.0, -0.0, 1), Vector3(3, 5, -0.25)),
                          Line(Vector3(-0.0, 0.0, 0.0), Vector3(-1, 0.0, 3))};
    SceneBounds onePass;
    SceneBounds merged;
    int i = 0;
    int j = 0;
    for (const Line& line : lines) {
        ASSERT_TRUE(onePass.Add(line, i, j));
        SceneBounds part;
        ASSERT_TRUE(part.Add(line, i, j));
        // The first merge goes into empty bounds, which must take over the part as it is. Both
        // points of the first line have z = 1, so the lower z must be 1 and not a leftover 0.
        merged.Merge(part);
        // Merging empty bounds must change nothing, neither the corners nor, as checked at the
        // end, the fact that there are points.
        merged.Merge(SceneBounds());
        EXPECT_TRUE(SameBits(merged.GetMin(), onePass.GetMin()));
        EXPECT_TRUE(SameBits(merged.GetMax(), onePass.GetMax()));
    }
    EXPECT_FALSE(merged.IsEmpty());
}

} // namespace
