// Hidden lines without Qt: a small scene whose visibility is worked out by
// hand (a sphere in front of a line, a line through a sphere, the sphere's own
// lines on its far side), and the classification of generated scenes against
// plain ray marching with the inside-outside function, at points away from
// silhouettes.

#include "view/HiddenLines.h"
#include "math/Rotation.h"
#include "math/Scaling.h"
#include "math/Translation.h"
#include "math/Vector4.h"
#include "scene/Line.h"
#include "scene/Quadric.h"
#include "view/Camera.h"
#include "view/SparseWireframe.h"
#include "view/SuperquadricSolid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// The camera 4.732051 in front of the world origin, looking along -z, with
// the viewport (16, 16, 784, 584) and room up to 100 behind.
Camera TestCamera() {
    Camera camera;
    camera.SetViewport(CRect(16, 16, 784, 584));
    camera.Initialize(Vector3(2, 2, 2));
    camera.SetClippingDistances(0.5, 100);
    camera.SetupProjection();
    return camera;
}

Vector3 Normalized(const Camera& camera, const Matrix4& transform, const Vector3& p) {
    const Vector4 h = camera.GetSceneMatrix() * transform * Vector4(p, 1);
    return Vector3(h.x() / std::fabs(h.w()), h.y() / std::fabs(h.w()), h.z() / std::fabs(h.w()));
}

// The drawn length in pixels of the line from p to q (normalized).
double PixelLength(const Camera& camera, const Vector3& p, const Vector3& q) {
    const CRect& v = camera.GetViewport();
    return std::max(std::fabs(q.x() - p.x()) * (v.Width() - 1) * 0.5,
                    std::fabs(q.y() - p.y()) * (v.Height() - 1) * 0.5);
}

Quadric Sphere(int meridians, int parallels, int subdivision) {
    return Quadric(1, 1, meridians, parallels, subdivision);
}

// A line of the world along x at depth z, from x = -3 to 3, behind or through
// a unit sphere at the origin: hidden where the camera's ray to it passes the
// sphere, which is |x| < depth x R / sqrt(D^2 - R^2) for a line at camera
// depth `depth`, D being the sphere's; with parallel rays (orthographic),
// |x| < R.
struct LineCase {
    const char* name;
    double z;
    bool orthographic;
};

class LineBehindSphere : public testing::TestWithParam<LineCase> {};

TEST_P(LineBehindSphere, IsHiddenWhereTheSphereCoversIt) {
    Camera camera = TestCamera();
    camera.SetOrthographic(GetParam().orthographic);
    Quadric sphere = Sphere(8, 5, 2);
    Line line(Vector3(-3, 0, GetParam().z), Vector3(3, 0, GetParam().z));
    const HiddenLines hidden(camera, {&sphere, &line});

    const double d = camera.GetDistance();
    const double depth = d - GetParam().z;
    const double reach = GetParam().orthographic ? 1 : depth / std::sqrt(d * d - 1);
    const Vector3 p = Normalized(camera, line.GetTransform(), line.GetPoint(0, 0));
    const Vector3 q = Normalized(camera, line.GetTransform(), line.GetPoint(0, 1));
    std::vector<HiddenLines::Piece> pieces;
    hidden.Split(1, 0, 0, line.GetPoint(0, 0), line.GetPoint(0, 1), p, q, pieces);

    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_FALSE(pieces[0].hidden);
    EXPECT_TRUE(pieces[1].hidden);
    EXPECT_FALSE(pieces[2].hidden);
    // At a constant depth the drawn line's parameter runs with x.
    const double length = PixelLength(camera, p, q);
    EXPECT_NEAR(pieces[0].to * length, (3 - reach) / 6 * length, 0.1);
    EXPECT_NEAR(pieces[1].to * length, (3 + reach) / 6 * length, 0.1);
    EXPECT_EQ(pieces[0].from, 0);
    EXPECT_EQ(pieces[2].to, 1);
}

INSTANTIATE_TEST_SUITE_P(Scene, LineBehindSphere,
                         testing::Values(LineCase{"SphereInFrontOfTheLine", -3, false},
                                         LineCase{"LineThroughTheSphere", 0, false},
                                         LineCase{"SphereInFrontOfTheLineInParallel", -3, true},
                                         LineCase{"LineThroughTheSphereInParallel", 0, true}),
                         [](const auto& info) { return info.param.name; });

// Every piece of every segment of polyline i of the sphere (its only item),
// drawn as polyline drawnI of drawn (the sphere itself unless given).
std::vector<bool> States(const Camera& camera, const HiddenLines& hidden, const Quadric& q, int i,
                         const Wireframe* drawn = nullptr, int drawnI = -1) {
    const Wireframe& w = drawn != nullptr ? *drawn : q;
    const int k = drawn != nullptr ? drawnI : i;
    std::vector<bool> states;
    std::vector<HiddenLines::Piece> pieces;
    for (int j = 0; j + 1 < q.GetPointCount(i); ++j) {
        const Vector3 a = w.GetPoint(k, j);
        const Vector3 b = w.GetPoint(k, j + 1);
        hidden.Split(0, k, j, a, b, Normalized(camera, q.GetTransform(), a),
                     Normalized(camera, q.GetTransform(), b), pieces);
        for (const HiddenLines::Piece& piece : pieces) {
            states.push_back(piece.hidden);
        }
    }
    return states;
}

// The same, walking the polyline as the renderer does: each segment's ends by
// their normals, the first carried from the segment before.
std::vector<bool> WalkStates(const Camera& camera, const HiddenLines& hidden, const Quadric& q,
                             int i) {
    std::vector<bool> states;
    std::vector<HiddenLines::Piece> pieces;
    int carry = -1;
    for (int j = 0; j + 1 < q.GetPointCount(i); ++j) {
        const Vector3 a = q.GetPoint(i, j);
        const Vector3 b = q.GetPoint(i, j + 1);
        hidden.Split(0, i, j, a, b, Normalized(camera, q.GetTransform(), a),
                     Normalized(camera, q.GetTransform(), b), true, true, carry, pieces);
        for (const HiddenLines::Piece& piece : pieces) {
            states.push_back(piece.hidden);
        }
    }
    return states;
}

// The sphere's polar axis points at the camera: its outline is the circle of
// latitude asin(R / D) (12.2 degrees), and every parallel at or below it,
// the equator included, lies on the far side; with parallel rays the outline
// is the equator. Chords of the near parallels lie inside the sphere and
// still never hide themselves.
TEST(HiddenLines, ASpheresParallelsOnItsFarSideAreHiddenAndNoneHidesItself) {
    for (const bool orthographic : {false, true}) {
        Camera camera = TestCamera();
        camera.SetOrthographic(orthographic);
        const Quadric sphere = Sphere(16, 9, 2);
        const HiddenLines hidden(camera, {&sphere});
        for (int k = 0; k < 9; ++k) {
            if (orthographic && k == 4) {
                continue; // on the outline
            }
            const bool far = k <= 4; // latitudes -90 .. 0 degrees
            for (const bool walk : {false, true}) {
                const std::vector<bool> states = walk ? WalkStates(camera, hidden, sphere, 16 + k)
                                                      : States(camera, hidden, sphere, 16 + k);
                for (std::size_t n = 0; n < states.size(); ++n) {
                    EXPECT_EQ(states[n], far)
                        << (orthographic ? "parallel rays, " : "") << (walk ? "walk, " : "")
                        << "parallel " << k << " piece " << n;
                }
            }
        }
    }
}

// A coarse picture draws every n-th polyline: each is hidden where the same
// polyline of the whole wireframe is, its own surface found through the step.
TEST(HiddenLines, ACoarsePicturesPolylinesAreThoseOfTheWholeWireframe) {
    const Camera camera = TestCamera();
    Quadric sphere = Sphere(16, 9, 2);
    sphere.ApplyTransform(Translation(Vector3(0.3, 0, 0)));
    const SparseWireframe coarse(sphere, 3);
    const HiddenLines whole(camera, {&sphere});
    const HiddenLines sparse(camera, {&sphere}, {3});
    ASSERT_GT(coarse.GetPolylineCount(), 5);
    for (int i = 0; i < coarse.GetPolylineCount(); ++i) {
        EXPECT_EQ(States(camera, sparse, sphere, i * 3, &coarse, i),
                  States(camera, whole, sphere, i * 3))
            << i;
    }
}

// A meridian turns hidden where it crosses the outline: at the true
// silhouette, within a pixel, on a meridian fine enough that its chords lie
// within a tenth of a pixel of the surface.
TEST(HiddenLines, AMeridianTurnsHiddenAtTheTrueSilhouette) {
    const Camera camera = TestCamera();
    const Quadric sphere = Sphere(4, 9, 64);
    const HiddenLines hidden(camera, {&sphere});
    const double d = camera.GetDistance();
    const double phi = std::asin(1 / d);
    const Vector3 silhouette =
        Normalized(camera, sphere.GetTransform(), Vector3(std::cos(phi), 0, std::sin(phi)));
    int changes = 0;
    std::vector<HiddenLines::Piece> pieces;
    for (int j = 0; j + 1 < sphere.GetPointCount(0); ++j) {
        const Vector3 a = sphere.GetPoint(0, j);
        const Vector3 b = sphere.GetPoint(0, j + 1);
        const Vector3 p = Normalized(camera, sphere.GetTransform(), a);
        const Vector3 q = Normalized(camera, sphere.GetTransform(), b);
        hidden.Split(0, 0, j, a, b, p, q, pieces);
        // South (far) to north (near): hidden first.
        if (j == 0) {
            EXPECT_TRUE(pieces.front().hidden);
        }
        for (std::size_t n = 1; n < pieces.size(); ++n) {
            ++changes;
            EXPECT_TRUE(pieces[n - 1].hidden);
            const Vector3 at = lerp(p, q, pieces[n].from);
            const CRect& v = camera.GetViewport();
            EXPECT_NEAR(at.x() * (v.Width() - 1) * 0.5, silhouette.x() * (v.Width() - 1) * 0.5,
                        1.0);
            EXPECT_NEAR(at.y(), silhouette.y(), 1e-3);
        }
    }
    EXPECT_EQ(changes, 1);
}

// The trap the own-surface test avoids: the chord's middle lies inside its
// sphere, so the plain test of a point against every superquadric would hide
// the near side of the sphere from itself.
TEST(HiddenLines, AChordsMiddleLiesInsideItsOwnSurface) {
    const Camera camera = TestCamera();
    const Quadric sphere = Sphere(16, 9, 2);
    const HiddenLines hidden(camera, {&sphere});
    const int northern = 16 + 7;
    const Vector3 a = sphere.GetPoint(northern, 0);
    const Vector3 b = sphere.GetPoint(northern, 1);
    const Vector3 mid = Normalized(camera, sphere.GetTransform(), lerp(a, b, 0.5));
    double c[3];
    hidden.ToCamera(mid, c);
    const double eye[3] = {0, 0, 0};
    EXPECT_TRUE(hidden.GetSolids()[0].Blocks(eye, c, 1));
    EXPECT_FALSE(hidden.IsHidden(0, northern, 0, a, b, mid));
}

// Plain ray marching: F of the unit superquadric at many points of the
// segment from eye to eye + tEnd x (c - eye), for the inside-outside function
// as written, without SuperquadricSolid: evenly spaced, and more densely
// towards the end, where a line's own surface comes near.
bool Marched(double e1, double e2, const Matrix4& unitFromCamera, const double (&eye)[3],
             const double (&c)[3], double tEnd) {
    const auto inside = [&](double t) {
        const Vector4 w(Vector3(eye[0] + t * (c[0] - eye[0]), eye[1] + t * (c[1] - eye[1]),
                                eye[2] + t * (c[2] - eye[2])),
                        1);
        const Vector4 u = unitFromCamera * w;
        const double f =
            std::pow(std::pow(std::fabs(u.x()), 2 / e2) + std::pow(std::fabs(u.y()), 2 / e2),
                     e2 / e1) +
            std::pow(std::fabs(u.z()), 2 / e1);
        return f < 1;
    };
    constexpr int kSteps = 4000;
    for (int k = 0; k <= kSteps; ++k) {
        if (inside(tEnd * k / kSteps)) {
            return true;
        }
    }
    for (double back = 1e-2; tEnd < 1 && back > 1 - tEnd; back *= 0.9) {
        if (inside(1 - back)) {
            return true;
        }
    }
    return false;
}

// One generated superquadric: its shape and its place, and the map back from
// camera space to its unit coordinates, built from the inverses of the parts.
struct Generated {
    double e1, e2;
    Vector3 scale, place, axis;
    double angle;

    Matrix4 Transform() const {
        return Translation(place) * Rotation(axis, angle) * Scaling(scale);
    }
    Matrix4 UnitFromCamera(const Camera& camera) const {
        const Vector3 inverseScale(1 / scale.x(), 1 / scale.y(), 1 / scale.z());
        // The camera's rotation is a rotation: its inverse is its transpose.
        return Scaling(inverseScale) * Rotation(axis, -angle) * Translation(place * -1) *
               Matrix4(camera.GetRotation().transpose()) *
               Translation(Vector3(0, 0, camera.GetDistance()));
    }
};

// Convex superquadrics (exponents up to 2), where the search is exact, of
// every shape from near-cubes to diamonds, scaled, turned and placed about
// the origin, seen from a turned camera.
class GeneratedScene {
public:
    explicit GeneratedScene(unsigned seed) : m_random(seed) {
        std::uniform_real_distribution<double> exponent(0.3, 2.0);
        std::uniform_real_distribution<double> scale(0.3, 0.9);
        std::uniform_real_distribution<double> place(-2.5, 2.5);
        std::uniform_real_distribution<double> unit(-1, 1);
        for (int k = 0; k < 3; ++k) {
            Generated g{exponent(m_random),
                        exponent(m_random),
                        Vector3(scale(m_random), scale(m_random), scale(m_random)),
                        Vector3(place(m_random) * 1.4, place(m_random) * 1.4, place(m_random)),
                        Vector3(unit(m_random), unit(m_random), 0.5),
                        unit(m_random) * kPi};
            const double n = std::sqrt(g.axis.dot(g.axis));
            g.axis = g.axis * (1 / n);
            m_generated.push_back(g);
            m_quadrics.emplace_back(g.e1, g.e2, 12, 9, 2);
        }
        for (int k = 0; k < 3; ++k) {
            m_quadrics[static_cast<std::size_t>(k)].ApplyTransform(
                m_generated[static_cast<std::size_t>(k)].Transform());
        }
        m_line = Line(Vector3(place(m_random), place(m_random), -4),
                      Vector3(place(m_random), place(m_random), 4));
        m_camera.SetViewport(CRect(16, 16, 784, 584));
        m_camera.Initialize(Vector3(8, 8, 8));
        m_camera.SetClippingDistances(0.5, 100);
        m_camera.SetupProjection();
        m_camera.Turn(CPoint(0, 0), CPoint(static_cast<int>(place(m_random) * 60), 40), 0.01);
    }

    std::vector<const Wireframe*> Wireframes() const {
        return {&m_quadrics[0], &m_quadrics[1], &m_quadrics[2], &m_line};
    }

    // The ray marching's answer for the point at u of segment j of polyline i
    // of item, moved by (dx, dy) pixels on the screen at the same depth for
    // the other superquadrics. Its own surface is taken at the true surface
    // point, unmoved; a point where the camera's ray meets its own surface at
    // a grazing angle (within 0.05 of tangent) is near its own silhouette and
    // gives nullopt.
    std::optional<bool> Oracle(const HiddenLines& hidden, int item, int i, int j, double u,
                               double dx, double dy) const {
        const Wireframe& w = *Wireframes()[static_cast<std::size_t>(item)];
        const Vector3 a = w.GetPoint(i, j);
        const Vector3 b = w.GetPoint(i, j + 1);
        double c[3];
        hidden.ToCamera(Shifted(Normalized(m_camera, w.GetTransform(), lerp(a, b, u)), dx, dy), c);
        const double eye[3] = {0, 0, 0};
        bool blocked = false;
        for (int k = 0; k < 3; ++k) {
            const Generated& g = m_generated[static_cast<std::size_t>(k)];
            const Matrix4 unit = g.UnitFromCamera(m_camera);
            if (k != item) {
                blocked = blocked || Marched(g.e1, g.e2, unit, eye, c, 1);
                continue;
            }
            const Vector4 h =
                m_camera.GetViewMatrix() * w.GetTransform() *
                Vector4(m_quadrics[static_cast<std::size_t>(k)].GetSurfacePoint(i, j + u), 1);
            const double s[3] = {h[0], h[1], h[2]};
            if (Grazing(g, unit * h, unit * Vector4(Vector3(0, 0, 0), 1))) {
                return std::nullopt;
            }
            blocked = blocked || Marched(g.e1, g.e2, unit, eye, s, 1 - HiddenLines::kOwnMargin);
        }
        return blocked;
    }

    // The ray from eye to s (unit coordinates) meets the surface of g within
    // 0.05 of its tangent at s.
    static bool Grazing(const Generated& g, const Vector4& s, const Vector4& eye) {
        const auto f = [&](double x, double y, double z) {
            return std::pow(std::pow(std::fabs(x), 2 / g.e2) + std::pow(std::fabs(y), 2 / g.e2),
                            g.e2 / g.e1) +
                   std::pow(std::fabs(z), 2 / g.e1);
        };
        constexpr double h = 1e-6;
        const Vector3 gradient((f(s.x() + h, s.y(), s.z()) - f(s.x() - h, s.y(), s.z())) / (2 * h),
                               (f(s.x(), s.y() + h, s.z()) - f(s.x(), s.y() - h, s.z())) / (2 * h),
                               (f(s.x(), s.y(), s.z() + h) - f(s.x(), s.y(), s.z() - h)) / (2 * h));
        const Vector3 d(s.x() - eye.x(), s.y() - eye.y(), s.z() - eye.z());
        const double cosine = gradient.dot(d) / std::sqrt(gradient.dot(gradient) * d.dot(d));
        return !(std::fabs(cosine) > 0.05);
    }

    Vector3 Shifted(const Vector3& n, double dx, double dy) const {
        const CRect& v = m_camera.GetViewport();
        return Vector3(n.x() + dx * 2 / (v.Width() - 1), n.y() - dy * 2 / (v.Height() - 1), n.z());
    }

    const Camera& GetCamera() const { return m_camera; }

private:
    std::mt19937 m_random;
    std::vector<Generated> m_generated;
    std::vector<Quadric> m_quadrics;
    Line m_line;
    Camera m_camera;
};

// At points whose marched answer stays the same a pixel away on every side,
// the classification is the marching's, and every piece a segment is split
// into is what its middle is.
TEST(HiddenLines, GeneratedScenesAgreeWithRayMarchingAwayFromSilhouettes) {
    int compared = 0;
    int hiddenSeen = 0;
    int differing = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const GeneratedScene scene(seed);
        const std::vector<const Wireframe*> wireframes = scene.Wireframes();
        const HiddenLines hidden(scene.GetCamera(), wireframes);
        std::vector<HiddenLines::Piece> pieces;
        for (int item = 0; item < 4; ++item) {
            const Wireframe& w = *wireframes[static_cast<std::size_t>(item)];
            for (int i = 0; i < w.GetPolylineCount(); i += 2) {
                for (int j = 0; j + 1 < w.GetPointCount(i); j += 3) {
                    const Vector3 a = w.GetPoint(i, j);
                    const Vector3 b = w.GetPoint(i, j + 1);
                    const double u = item == 3 ? 0.37 : 0.5;
                    const std::optional<bool> oracle = scene.Oracle(hidden, item, i, j, u, 0, 0);
                    bool stable = oracle.has_value();
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        stable = stable && scene.Oracle(hidden, item, i, j, u, dx, dy) == oracle;
                    }
                    const Vector3 n =
                        Normalized(scene.GetCamera(), w.GetTransform(), lerp(a, b, u));
                    if (!stable || std::fabs(n.x()) > 1 || std::fabs(n.y()) > 1) {
                        continue;
                    }
                    const bool expected = *oracle;
                    ++compared;
                    hiddenSeen += expected ? 1 : 0;
                    const bool got = hidden.IsHidden(item, i, j, a, b, n);
                    differing += got != expected ? 1 : 0;
                    EXPECT_EQ(got, expected) << "seed " << seed << " item " << item << " polyline "
                                             << i << " segment " << j;

                    const Vector3 p = Normalized(scene.GetCamera(), w.GetTransform(), a);
                    const Vector3 q = Normalized(scene.GetCamera(), w.GetTransform(), b);
                    hidden.Split(item, i, j, a, b, p, q, pieces);
                    const CRect& v = scene.GetCamera().GetViewport();
                    const double pixels = std::max(std::fabs(q.x() - p.x()) * (v.Width() - 1),
                                                   std::fabs(q.y() - p.y()) * (v.Height() - 1)) *
                                          0.5;
                    for (const HiddenLines::Piece& piece : pieces) {
                        // A piece within the tolerance of a change has no middle of its
                        // own: at a pole the end point alone may differ from the rest.
                        if ((piece.to - piece.from) * pixels <= 2 * HiddenLines::kChangeTolerance) {
                            continue;
                        }
                        const Vector3 mid = lerp(p, q, (piece.from + piece.to) * 0.5);
                        EXPECT_EQ(hidden.IsHidden(item, i, j, a, b, mid), piece.hidden)
                            << "seed " << seed << " item " << item << " polyline " << i
                            << " segment " << j << " piece " << piece.from << " to " << piece.to;
                    }
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << compared << " compared, " << hiddenSeen << " hidden";
    // Enough of both kinds to mean something.
    EXPECT_GT(compared, 300);
    EXPECT_GT(hiddenSeen, 50);
    EXPECT_GT(compared - hiddenSeen, 50) << compared << " compared";
}

// Walking a polyline, as the renderer does, each segment takes its first
// point's visibility from the one before and its ends' own surface from their
// normals: each point is what the inside-outside function says, and every
// piece longer than a pixel is what its middle is.
TEST(HiddenLines, AWalkAlongPolylinesSplitsAsEachSegmentAlone) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const GeneratedScene scene(seed);
        const std::vector<const Wireframe*> wireframes = scene.Wireframes();
        const HiddenLines hidden(scene.GetCamera(), wireframes);
        const CRect& v = scene.GetCamera().GetViewport();
        std::vector<HiddenLines::Piece> pieces;
        int hiddenPieces = 0;
        for (int item = 0; item < 3; ++item) {
            const Wireframe& w = *wireframes[static_cast<std::size_t>(item)];
            for (int i = 0; i < w.GetPolylineCount(); ++i) {
                int carry = -1;
                for (int j = 0; j + 1 < w.GetPointCount(i); ++j) {
                    const Vector3 a = w.GetPoint(i, j);
                    const Vector3 b = w.GetPoint(i, j + 1);
                    const Vector3 p = Normalized(scene.GetCamera(), w.GetTransform(), a);
                    const Vector3 q = Normalized(scene.GetCamera(), w.GetTransform(), b);
                    hidden.Split(item, i, j, a, b, p, q, true, true, carry, pieces);
                    ASSERT_GE(carry, 0);
                    EXPECT_EQ(carry != 0, pieces.back().hidden);
                    // The point's own surface by its normal, and by the
                    // inside-outside function just before it.
                    EXPECT_EQ(carry != 0, hidden.IsHidden(item, i, j, a, b, q))
                        << "seed " << seed << " item " << item << " point " << i << ", " << j + 1;
                    const double length = std::max(std::fabs(q.x() - p.x()) * (v.Width() - 1),
                                                   std::fabs(q.y() - p.y()) * (v.Height() - 1)) /
                                          2;
                    for (const HiddenLines::Piece& piece : pieces) {
                        if ((piece.to - piece.from) * length < 2) {
                            continue;
                        }
                        hiddenPieces += piece.hidden ? 1 : 0;
                        const Vector3 mid = lerp(p, q, (piece.from + piece.to) * 0.5);
                        EXPECT_EQ(hidden.IsHidden(item, i, j, a, b, mid), piece.hidden)
                            << "seed " << seed << " item " << item << " polyline " << i
                            << " segment " << j;
                    }
                }
            }
        }
        EXPECT_GT(hiddenPieces, 20);
    }
}

// Where a segment's normals show its own surface facing alike all along, the
// inside-outside function agrees at points between its ends: hidden all along
// where it turns away, and split as with its own surface tested where it
// faces the camera.
TEST(HiddenLines, ASegmentsSettledFacingHoldsAllAlongIt) {
    int settled[2] = {0, 0};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const GeneratedScene scene(seed);
        const std::vector<const Wireframe*> wireframes = scene.Wireframes();
        const HiddenLines hidden(scene.GetCamera(), wireframes);
        std::vector<HiddenLines::Piece> tested;
        std::vector<HiddenLines::Piece> untested;
        for (int item = 0; item < 3; ++item) {
            const Wireframe& w = *wireframes[static_cast<std::size_t>(item)];
            for (int i = 0; i < w.GetPolylineCount(); ++i) {
                for (int j = 0; j + 1 < w.GetPointCount(i); ++j) {
                    const Vector3 a = w.GetPoint(i, j);
                    const Vector3 b = w.GetPoint(i, j + 1);
                    Vector3 normals[2];
                    ASSERT_TRUE(hidden.GetNormals(item, i, j, 2, normals));
                    const int facing = hidden.SettledFacing(item, a, b, normals[0], normals[1]);
                    if (facing < 0) {
                        continue;
                    }
                    ++settled[facing];
                    const Vector3 p = Normalized(scene.GetCamera(), w.GetTransform(), a);
                    const Vector3 q = Normalized(scene.GetCamera(), w.GetTransform(), b);
                    if (facing == 1) {
                        for (const double u : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                            EXPECT_TRUE(hidden.IsHidden(item, i, j, a, b, lerp(p, q, u)))
                                << "seed " << seed << " item " << item << " point " << i << ", "
                                << j << " at " << u;
                        }
                        continue;
                    }
                    hidden.Split(item, i, j, a, b, p, q, -1, -1, tested, false);
                    hidden.Split(item, i, j, a, b, p, q, -1, -1, untested, true);
                    ASSERT_EQ(tested.size(), untested.size())
                        << "seed " << seed << " item " << item << " point " << i << ", " << j;
                    for (std::size_t k = 0; k < tested.size(); ++k) {
                        EXPECT_EQ(tested[k].hidden, untested[k].hidden);
                        EXPECT_EQ(tested[k].to, untested[k].to);
                    }
                }
            }
        }
    }
    EXPECT_GT(settled[0], 100);
    EXPECT_GT(settled[1], 100);
}

} // namespace
