#include "scene/Quadric.h"

#include "scene/SignedPow.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLatitudeOffset = 0.5;

// The counts wrap as 32-bit arithmetic would; the loader refuses counts that
// would wrap, so a scene never sees it.
int Wrapped(std::int64_t n) {
    return static_cast<int>(static_cast<std::uint32_t>(n));
}

} // namespace

Quadric::Quadric(double latitudeExponent, double longitudeExponent, int meridianCount,
                 int parallelCount, int subdivision)
    : m_meridianCount(meridianCount), m_parallelCount(parallelCount), m_subdivision(subdivision),
      m_latitudeExponent(latitudeExponent), m_longitudeExponent(longitudeExponent) {}

int Quadric::GetPolylineCount() const {
    return Wrapped(std::int64_t{m_meridianCount} + m_parallelCount);
}

int Quadric::GetPointCount(int i) const {
    CheckPolylineIndex(i);
    if (i < m_meridianCount) {
        return Wrapped(std::int64_t{m_subdivision} * m_parallelCount - 1);
    }
    return Wrapped(std::int64_t{m_subdivision} * m_meridianCount + 1);
}

Vector3 Quadric::GetPoint(int i, int j) const {
    CheckPointIndex(i, j);
    double theta = 0;
    double phi = 0;
    if (i < m_meridianCount) {
        const int n = GetPointCount(i);
        theta = static_cast<double>(i) / static_cast<double>(m_meridianCount) * kPi * 2;
        // n == 1 gives 0 / 0: a NaN latitude, which the loader refuses.
        phi = (static_cast<double>(j) / static_cast<double>(n - 1) - kLatitudeOffset) * kPi;
    } else {
        const int c = GetPointCount(i) - 1;
        // A parallel of a single point (c == 0) has no remainder to take; it
        // lies at longitude 0.
        const int r = c == 0 ? 0 : j % c;
        theta = c == 0 ? 0.0 : static_cast<double>(r) / static_cast<double>(c) * kPi * 2;
        // P == 1 gives 0 / 0 likewise.
        const auto k = std::int64_t{i} - m_meridianCount;
        const auto last = std::int64_t{m_parallelCount} - 1;
        phi = (static_cast<double>(k) / static_cast<double>(last) - kLatitudeOffset) * kPi;
    }
    const double a = SignedPow(std::cos(phi), m_latitudeExponent);
    const double b = SignedPow(std::sin(phi), m_latitudeExponent);
    const double c = SignedPow(std::cos(theta), m_longitudeExponent);
    const double d = SignedPow(std::sin(theta), m_longitudeExponent);
    return Vector3(a * c, a * d, b);
}
