#pragma once

// Scenes for the hidden-line tests: the normalized coordinates of a point,
// plain ray marching with the inside-outside function, and generated scenes
// of three turned, scaled and placed superquadrics and a line.

#include "math/Rotation.h"
#include "math/Scaling.h"
#include "math/Translation.h"
#include "math/Vector4.h"
#include "scene/Line.h"
#include "scene/Quadric.h"
#include "view/Camera.h"
#include "view/HiddenLines.h"

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace hidden_lines_test {

inline constexpr double kPi = 3.141592653589793;

inline Vector3 Normalized(const Camera& camera, const Matrix4& transform, const Vector3& p) {
    const Vector4 h = camera.GetSceneMatrix() * transform * Vector4(p, 1);
    return Vector3(h.x() / std::fabs(h.w()), h.y() / std::fabs(h.w()), h.z() / std::fabs(h.w()));
}

// Plain ray marching: F of the unit superquadric at many points of the
// segment from eye to eye + tEnd x (c - eye), for the inside-outside function
// as written, without SuperquadricSolid: evenly spaced, and more densely
// towards the end, where a line's own surface comes near.
inline bool Marched(double e1, double e2, const Matrix4& unitFromCamera, const double (&eye)[3],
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

} // namespace hidden_lines_test
