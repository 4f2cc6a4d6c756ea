#include "view/Camera.h"

#include "math/IdentityMatrix.h"
#include "math/Orthographic.h"
#include "math/Perspective.h"
#include "math/Rotation.h"
#include "math/Translation.h"
#include "math/Vector2.h"
#include "platform/core/AfxTypes.h"

#include <algorithm>
#include <cmath>

namespace {

// floor(v * 1e6 + 0.5) / 1e6: six decimals, halves upwards. A v so large that
// v * 1e6 is beyond the range of a double is a whole number already, and stays.
double Snap6(double v) {
    const double scaled = v * 1000000;
    return std::isfinite(scaled) ? std::floor(scaled + 0.5) / 1000000 : v;
}

double AspectOf(const CRect& viewport) {
    return static_cast<double>(viewport.right - viewport.left) /
           static_cast<double>(viewport.bottom - viewport.top);
}

bool AllFinite(const Matrix4& m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!std::isfinite(m[r][c])) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

CRect Camera::ComputeViewport(CSize picture, const PixelScale& scale) {
    const CSize size = scale.Size(picture);
    const int margin = scale.Length(kMargin);
    return CRect(CPoint(margin, margin), CSize(size.cx - 2 * margin, size.cy - 2 * margin));
}

void Camera::SetupProjection() {
    const double aspect = AspectOf(m_viewport);
    if (m_orthographic) {
        const double halfWidth = std::tan(kFieldOfView * 0.5) * m_distance;
        m_projection = Orthographic(halfWidth, aspect, -m_zNear, -m_zFar);
    } else {
        m_projection = Perspective(kFieldOfView, aspect, -m_zNear, -m_zFar);
    }
}

void Camera::Initialize(const Vector3& s) {
    m_zNear = (s.x() * 0.5) / std::tan(kFieldOfView * 0.5);
    m_zNear = Snap6(m_zNear);
    if (m_zNear == 0) {
        m_zNear = 1;
    }
    m_zFar = Snap6(s.z() * 1.5 + m_zNear);
    if (m_zNear == m_zFar) {
        m_zFar = m_zNear + 1;
    }
    m_distance = s.z() * 0.5 + m_zNear;
    m_minDistance = m_zNear * 0.5;
    m_rotation = IdentityMatrix<4>();
    m_panX = 0;
    m_panY = 0;
    // After the distance, which the orthographic projection depends on.
    SetupProjection();
}

void Camera::SetOrthographic(bool orthographic) {
    m_orthographic = orthographic;
    SetupProjection();
}

void Camera::SetStandardView(StandardView view) {
    m_rotation = StandardViewRotation(view);
    m_panX = 0;
    m_panY = 0;
}

void Camera::Pan(double dx, double dy) {
    // The viewport's W - 1 columns span 2 t D across at depth D, its H - 1
    // rows 2 t D / aspect (ToPixel).
    const double width = m_viewport.right - m_viewport.left;
    const double height = m_viewport.bottom - m_viewport.top;
    const double span = 2 * std::tan(kFieldOfView * 0.5) * m_distance;
    if (width > 1 && height > 1) {
        const double x = m_panX + dx * span / (width - 1);
        const double y = m_panY - dy * span * (height / width) / (height - 1);
        // As for the wheel: no pan beyond the range of a double.
        if (std::isfinite(x) && std::isfinite(y)) {
            m_panX = x;
            m_panY = y;
        }
    }
}

void Camera::Rotate(const Vector3& axis, double angle) {
    m_rotation = Rotation(axis, angle) * m_rotation;
    // A whole or a quarter turn leaves entries a few ulps off 0 and 1; made
    // exact, it comes back to the very camera it started from (a turntable's
    // last step, a standard view), and points on the box's planes stay on them.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double& v = m_rotation[i][j];
            for (double exact : {-1.0, 0.0, 1.0}) {
                if (std::fabs(v - exact) < 1e-14) {
                    v = exact;
                }
            }
        }
    }
}

void Camera::SetClippingDistances(double zNear, double zFar) {
    m_zNear = zNear;
    m_zFar = zFar;
}

bool Camera::Turn(CPoint from, CPoint to, double r) {
    // The difference in doubles is the integer difference, without the
    // overflow that far-apart 32-bit points could give.
    Vector2 v = Vector2(to) - Vector2(from);
    v[0] = -v[0];
    const double len = std::sqrt(v.dot(v));
    if (!(len > 0)) {
        return false;
    }
    const Vector3 axis(Vector<2>(v.perpendicular() / len), 0);
    const double angle = (-len) * r;
    // As for the wheel and the pan: a turn beyond the range of a double would
    // leave a rotation of NaN, which draws nothing and is written as no number.
    if (!std::isfinite(angle)) {
        return false;
    }
    m_rotation = Rotation(axis, angle) * m_rotation;
    return true;
}

void Camera::Wheel(short zDelta, double d) {
    const double distance = m_distance - (d * static_cast<double>(zDelta)) / WHEEL_DELTA;
    // Beyond the range of a double the camera would draw nothing and could
    // not be written as a number: such a notch leaves it where it is.
    if (std::isfinite(distance)) {
        m_distance = distance;
    }
    if (m_distance < m_minDistance) {
        m_distance = m_minDistance;
    }
    if (m_orthographic) {
        SetupProjection();
    }
}

Matrix4 Camera::GetSceneMatrix() const {
    const Translation move(Vector3(m_panX, m_panY, -m_distance));
    const Matrix4 scene = (m_projection * move) * m_rotation;
    const double depth = std::max(m_zFar, m_distance);
    if (m_orthographic || AllFinite(scene) || !std::isfinite(m_zFar) ||
        !std::isfinite(m_distance) || depth == 0) {
        return scene;
    }
    // The depth row passes the range of a double: the same matrix times a
    // power of two, which leaves every point where it was (the power goes
    // into w as well) and is exact. The projection at the depths so scaled
    // has its depth offset so scaled already.
    const int e = std::ilogb(depth);
    Matrix4 shrunk = Perspective(kFieldOfView, AspectOf(m_viewport), std::ldexp(-m_zNear, -e),
                                 std::ldexp(-m_zFar, -e));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (r != 2 || c != 3) {
                shrunk[r][c] = std::ldexp(shrunk[r][c], -e);
            }
        }
    }
    return (shrunk * move) * m_rotation;
}

Matrix4 Camera::GetViewMatrix() const {
    return Translation(Vector3(m_panX, m_panY, -m_distance)) * m_rotation;
}

CPoint Camera::ToPixel(const Vector3& p) const {
    const double width = m_viewport.right - m_viewport.left;
    const double height = m_viewport.bottom - m_viewport.top;
    const Vector2 scale(width - 1, height - 1);
    const Vector2 origin(m_viewport.left, m_viewport.top);
    const Vector2 unit = (Vector2(p.x(), -p.y()) + Vector2(1, 1)) * 0.5;
    return Vector2(Vector2(unit.mulComponents(scale)) + origin).toPoint();
}
