#include "math/Rotation.h"
#include "math/Scaling.h"
#include "math/Translation.h"
#include "scene/COskeltDoc.h"
#include "scene/SceneBounds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using Quadric = COskeltDoc::Quadric;

bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Shape {
    double e1;
    double e2;
    int meridians;
    int parallels;
    int subdivision;
};

struct Placing {
    Vector3 scale;
    Vector3 place;
};

Quadric Placed(const Shape& s, const Placing& p) {
    Quadric q(s.e1, s.e2, s.meridians, s.parallels, s.subdivision);
    q.ApplyTransform(Scaling(p.scale));
    q.ApplyTransform(Translation(p.place));
    return q;
}

// The bounds from the extreme points, when they are found that way.
bool FromExtremes(const Quadric& q, SceneBounds& bounds) {
    std::vector<Vector3> extremes;
    return q.GetExtremePoints(extremes) && bounds.AddExtremes(q, extremes.data(), extremes.size());
}

// Whether the extreme points give q's bounds; where they do, they are the
// walk's to the bit, and where not, they add nothing.
bool ExtremesGiveTheWalksBounds(const Quadric& q) {
    SceneBounds walked;
    int i = 0;
    int j = 0;
    EXPECT_TRUE(walked.Add(q, i, j));
    SceneBounds quick;
    if (!FromExtremes(q, quick)) {
        EXPECT_TRUE(quick.IsEmpty());
        return false;
    }
    EXPECT_TRUE(SameBits(quick.GetMin(), walked.GetMin()));
    EXPECT_TRUE(SameBits(quick.GetMax(), walked.GetMax()));
    EXPECT_FALSE(quick.IsEmpty());
    return true;
}

const Shape kShapes[] = {
    {1, 1, 200, 200, 4},   {0.5, 2, 200, 200, 4}, {2, 0.3, 200, 200, 4}, {1, 1, 3, 2, 2},
    {0.01, 0.01, 7, 5, 3}, {0, 0, 4, 4, 1},       {0, 3, 5, 9, 2},       {4, 10, 13, 11, 3},
    {50, 0.2, 6, 17, 5},   {1, 1, 1, 2, 2},       {1, 1, 2, 3, 1},       {1, 1, 1, 3, 2},
    {3, 1, 99, 2, 7},      {1e-9, 7, 31, 37, 1},  {1, 1, 3000, 3, 20},
};

const Placing kPlacings[] = {
    {{1, 1, 1}, {1, 0, 3}},
    {{1, 1, 1}, {-1, 1, 1}},
    {{0.5, 2, 1}, {2, 0, -1}},
    {{-1, 3, -0.25}, {0.1, -7, 1e-3}},
    {{1e-3, 1e5, 3}, {-1e6, 0.5, -0.5}},
    {{2, 2, 2}, {0, 0, 0}},
    {{0, 1, 1}, {5, 5, 5}},
    {{1e300, 1, 1}, {1, 1, 1}},
    {{1e-320, 1, 1}, {0, 1, 1}},
};

// Wherever the extreme points give bounds they are the walk's, to the bit,
// and they do give them for the scenes a loader builds.
TEST(QuadricBounds, TheExtremePointsGiveTheBoundsOfEveryPoint) {
    int found = 0;
    for (const Shape& s : kShapes) {
        for (const Placing& p : kPlacings) {
            SCOPED_TRACE(testing::Message()
                         << s.e1 << " " << s.e2 << " " << s.meridians << " " << s.parallels << " "
                         << s.subdivision << " scale " << p.scale.x() << " place " << p.place.x());
            found += ExtremesGiveTheWalksBounds(Placed(s, p)) ? 1 : 0;
        }
    }
    const Quadric dense = Placed(kShapes[0], kPlacings[0]);
    SceneBounds bounds;
    EXPECT_TRUE(FromExtremes(dense, bounds));
    EXPECT_EQ(found, 135);
}

// Random shapes, places and scales, a third of them with bounds at zero.
TEST(QuadricBounds, RandomShapesGiveTheBoundsOfEveryPoint) {
    std::mt19937 random(19);
    std::uniform_real_distribution<double> exponent(0.0, 6.0);
    std::uniform_int_distribution<int> count(2, 40);
    std::uniform_real_distribution<double> number(-3.0, 3.0);
    int found = 0;
    for (int n = 0; n < 400; ++n) {
        // Subdivision times parallels of at least 3: a meridian of two
        // points or more, whose latitudes are finite.
        const Shape s{exponent(random), exponent(random), count(random), count(random),
                      count(random) % 5 + 2};
        const Placing p{{number(random), number(random), number(random)},
                        {number(random), n % 3 == 0 ? 0.0 : number(random), number(random)}};
        SCOPED_TRACE(n);
        found += ExtremesGiveTheWalksBounds(Placed(s, p)) ? 1 : 0;
    }
    EXPECT_EQ(found, 400);
}

// What the extreme points cannot promise is left to the walk: a factor
// beyond [-1, 1], a shape without a latitude, a transform that mixes the
// coordinates, is not affine or not finite, and a point it takes beyond the
// range of a double.
TEST(QuadricBounds, LeaveToTheWalkWhatTheyCannotPromise) {
    std::vector<Vector3> extremes;
    EXPECT_FALSE(Quadric(-1, 1, 4, 4, 2).GetExtremePoints(extremes));
    EXPECT_FALSE(Quadric(1, -0.5, 4, 4, 2).GetExtremePoints(extremes));
    EXPECT_FALSE(Quadric(1, 1, 4, 1, 2).GetExtremePoints(extremes));
    EXPECT_FALSE(Quadric(1, 1, 4, 2, 1).GetExtremePoints(extremes));
    EXPECT_FALSE(Quadric(1, 1, 0, 4, 2).GetExtremePoints(extremes));
    EXPECT_FALSE(Quadric(1, 1, 4, 0, 2).GetExtremePoints(extremes));
    EXPECT_TRUE(extremes.empty());

    Quadric turned(1, 1, 8, 8, 2);
    turned.ApplyTransform(Rotation(Vector3(0, 0, 1), 0.5));
    Quadric projective(1, 1, 8, 8, 2);
    Matrix4 m = Scaling(Vector3(1, 1, 1));
    m[3][3] = 2;
    projective.ApplyTransform(m);
    Quadric infinite(1, 1, 8, 8, 2);
    infinite.ApplyTransform(Scaling(Vector3(1, std::numeric_limits<double>::infinity(), 1)));
    Quadric overflowing(1, 1, 8, 8, 2);
    overflowing.ApplyTransform(Scaling(Vector3(1, 1, 1e308)));
    overflowing.ApplyTransform(Translation(Vector3(0, 0, 1e308)));
    for (const Quadric* q : {&turned, &projective, &infinite, &overflowing}) {
        ASSERT_TRUE(q->GetExtremePoints(extremes));
        SceneBounds bounds;
        EXPECT_FALSE(bounds.AddExtremes(*q, extremes.data(), extremes.size()));
        EXPECT_TRUE(bounds.IsEmpty());
    }
}

// No extreme point adds nothing: the bounds stay empty.
TEST(QuadricBounds, NoExtremePointsLeaveTheBoundsEmpty) {
    SceneBounds bounds;
    EXPECT_TRUE(bounds.AddExtremes(Quadric(1, 1, 8, 8, 2), nullptr, 0));
    EXPECT_TRUE(bounds.IsEmpty());
}

} // namespace
