#include "scene/Quadric.h"

#include "scene/SignedPow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLatitudeOffset = 0.5;

// The counts wrap as 32-bit arithmetic would; the loader refuses counts that
// would wrap, so a scene never sees it.
int Wrapped(std::int64_t n) {
    return static_cast<int>(static_cast<std::uint32_t>(n));
}

// The angles of the points, their factors and the point made of them.
// GetPoint, GetPoints and the factor tables all use these, so that a tabulated
// factor has the bits of the one GetPoint computes.
double MeridianLongitude(int i, int meridians) {
    return static_cast<double>(i) / static_cast<double>(meridians) * kPi * 2;
}

// n == 1 gives 0 / 0: a NaN latitude, which the loader refuses.
double MeridianLatitude(int j, int n) {
    return (static_cast<double>(j) / static_cast<double>(n - 1) - kLatitudeOffset) * kPi;
}

// A parallel of a single point (c == 0) has no remainder to take; it lies at
// longitude 0.
double ParallelLongitude(int r, int c) {
    return c == 0 ? 0.0 : static_cast<double>(r) / static_cast<double>(c) * kPi * 2;
}

// P == 1 gives 0 / 0 likewise.
double ParallelLatitude(std::int64_t k, int parallels) {
    const auto last = std::int64_t{parallels} - 1;
    return (static_cast<double>(k) / static_cast<double>(last) - kLatitudeOffset) * kPi;
}

struct Factors {
    double cosine; // SignedPow(cos angle, e)
    double sine;   // SignedPow(sin angle, e)
};

Factors FactorsOf(double angle, double e) {
    return {SignedPow(std::cos(angle), e), SignedPow(std::sin(angle), e)};
}

// The point of latitude factors a and longitude factors c.
Vector3 PointOf(const Factors& a, const Factors& c) {
    return Vector3(a.cosine * c.cosine, a.cosine * c.sine, a.sine);
}

// Exponents from this one on bend the surface so sharply where the cosine or
// the sine of the angle is below kEdge (at 2 and above: an edge or an apex,
// with no tangent plane) that no normal is given there.
constexpr double kEdgeExponent = 1.5;
constexpr double kEdge = 0.05;

// SignedPow(cos angle, 2 - e) and SignedPow(sin angle, 2 - e): the gradient
// of the inside-outside function at the point of factors FactorsOf(angle, e)
// is, up to a positive factor, the point of these.
struct NormalFactors {
    Factors factors;
    bool edge;
};

NormalFactors NormalFactorsOf(double angle, double e) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    if (e >= kEdgeExponent && !(std::fabs(c) >= kEdge && std::fabs(s) >= kEdge)) {
        return {{0, 0}, true};
    }
    return {{SignedPow(c, 2 - e), SignedPow(s, 2 - e)}, !std::isfinite(e)};
}

Vector3 NormalOf(const NormalFactors& a, const NormalFactors& c) {
    if (a.edge || c.edge) {
        return Vector3(0, 0, 0);
    }
    return PointOf(a.factors, c.factors);
}

// Within [-1, 1], and so not NaN either: products of such factors are finite.
bool IsUnit(const Factors& f) {
    return std::fabs(f.cosine) <= 1.0 && std::fabs(f.sine) <= 1.0;
}

// The distinct indices of the smallest and largest cosine and sine of the
// table, sorted, and how many there are; 0 when a factor is not IsUnit.
int FindExtremes(const std::vector<Factors>& table, int (&extremes)[4]) {
    std::fill(std::begin(extremes), std::end(extremes), 0);
    const auto at = [&table](int k) -> const Factors& {
        return table[static_cast<std::size_t>(k)];
    };
    for (int k = 0; k < static_cast<int>(table.size()); ++k) {
        const Factors& f = at(k);
        if (!IsUnit(f)) {
            return 0;
        }
        extremes[0] = f.cosine < at(extremes[0]).cosine ? k : extremes[0];
        extremes[1] = f.cosine > at(extremes[1]).cosine ? k : extremes[1];
        extremes[2] = f.sine < at(extremes[2]).sine ? k : extremes[2];
        extremes[3] = f.sine > at(extremes[3]).sine ? k : extremes[3];
    }
    std::sort(std::begin(extremes), std::end(extremes));
    return static_cast<int>(std::unique(std::begin(extremes), std::end(extremes)) -
                            std::begin(extremes));
}

} // namespace

// The latitude factors of the meridians' points j and the longitude factors of
// the parallels' remainders r; either is empty when it is not made.
struct Quadric::FactorTables {
    std::vector<Factors> meridianLatitudes;
    std::vector<Factors> parallelLongitudes;
    // The same for the normals, made with the others.
    std::vector<NormalFactors> meridianLatitudeNormals;
    std::vector<NormalFactors> parallelLongitudeNormals;
};

Quadric::Quadric(double latitudeExponent, double longitudeExponent, int meridianCount,
                 int parallelCount, int subdivision)
    : m_meridianCount(meridianCount), m_parallelCount(parallelCount), m_subdivision(subdivision),
      m_latitudeExponent(latitudeExponent), m_longitudeExponent(longitudeExponent) {
    auto tables = std::make_shared<FactorTables>();
    const std::int64_t n = std::int64_t{subdivision} * parallelCount - 1;
    if (meridianCount > 0 && n > 0 && n <= kMaxFactorTable) {
        tables->meridianLatitudes.reserve(static_cast<std::size_t>(n));
        tables->meridianLatitudeNormals.reserve(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) {
            const double phi = MeridianLatitude(j, static_cast<int>(n));
            tables->meridianLatitudes.push_back(FactorsOf(phi, latitudeExponent));
            tables->meridianLatitudeNormals.push_back(NormalFactorsOf(phi, latitudeExponent));
        }
    }
    const std::int64_t c = std::int64_t{subdivision} * meridianCount;
    if (parallelCount > 0 && c > 0 && c <= kMaxFactorTable) {
        tables->parallelLongitudes.reserve(static_cast<std::size_t>(c));
        tables->parallelLongitudeNormals.reserve(static_cast<std::size_t>(c));
        for (int r = 0; r < c; ++r) {
            const double theta = ParallelLongitude(r, static_cast<int>(c));
            tables->parallelLongitudes.push_back(FactorsOf(theta, longitudeExponent));
            tables->parallelLongitudeNormals.push_back(NormalFactorsOf(theta, longitudeExponent));
        }
    }
    m_tables = std::move(tables);
}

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

std::int64_t Quadric::CountPoints(std::int64_t stopAbove) const {
    // Negative counts, or more polylines than an int holds, number their
    // polylines in ways only the walk follows.
    if (m_meridianCount < 0 || m_parallelCount < 0 || GetPolylineCount() < 0) {
        return Wireframe::CountPoints(stopAbove);
    }
    const auto none = [](int n) { return std::int64_t{n > 0 ? n : 0}; };
    const int meridianPoints = Wrapped(std::int64_t{m_subdivision} * m_parallelCount - 1);
    const int parallelPoints = Wrapped(std::int64_t{m_subdivision} * m_meridianCount + 1);
    return m_meridianCount * none(meridianPoints) + m_parallelCount * none(parallelPoints);
}

int Quadric::GetFactorTableSize() const {
    if (m_tables == nullptr) {
        return 0;
    }
    return static_cast<int>(m_tables->meridianLatitudes.size() +
                            m_tables->parallelLongitudes.size());
}

Vector3 Quadric::GetPoint(int i, int j) const {
    CheckPointIndex(i, j);
    double theta = 0;
    double phi = 0;
    if (i < m_meridianCount) {
        theta = MeridianLongitude(i, m_meridianCount);
        phi = MeridianLatitude(j, GetPointCount(i));
    } else {
        const int c = GetPointCount(i) - 1;
        const int r = c == 0 ? 0 : j % c;
        theta = ParallelLongitude(r, c);
        phi = ParallelLatitude(std::int64_t{i} - m_meridianCount, m_parallelCount);
    }
    return PointOf(FactorsOf(phi, m_latitudeExponent), FactorsOf(theta, m_longitudeExponent));
}

Vector3 Quadric::GetSurfacePoint(int i, double j) const {
    CheckPolylineIndex(i);
    const int n = GetPointCount(i);
    j = std::clamp(j, 0.0, static_cast<double>(std::max(n - 1, 0)));
    double theta = 0;
    double phi = 0;
    if (i < m_meridianCount) {
        theta = MeridianLongitude(i, m_meridianCount);
        phi = (j / static_cast<double>(n - 1) - kLatitudeOffset) * kPi;
    } else {
        const int c = n - 1;
        // The remainder of the whole part, so that the last segment of a
        // parallel runs up to 2 pi as its chord runs back to the first point.
        const double whole = std::floor(j);
        const double r = c == 0 ? 0.0 : std::fmod(whole, static_cast<double>(c)) + (j - whole);
        theta = c == 0 ? 0.0 : r / static_cast<double>(c) * kPi * 2;
        phi = ParallelLatitude(std::int64_t{i} - m_meridianCount, m_parallelCount);
    }
    return PointOf(FactorsOf(phi, m_latitudeExponent), FactorsOf(theta, m_longitudeExponent));
}

void Quadric::GetPoints(int i, int first, int count, Vector3* points) const {
    CheckPointRange(i, first, count);
    const int n = GetPointCount(i);
    if (i < m_meridianCount) {
        const Factors longitude =
            FactorsOf(MeridianLongitude(i, m_meridianCount), m_longitudeExponent);
        const Factors* table = m_tables != nullptr && !m_tables->meridianLatitudes.empty()
                                   ? m_tables->meridianLatitudes.data()
                                   : nullptr;
        for (int k = 0; k < count; ++k) {
            const int j = first + k;
            const Factors latitude =
                table != nullptr ? table[j] : FactorsOf(MeridianLatitude(j, n), m_latitudeExponent);
            points[k] = PointOf(latitude, longitude);
        }
        return;
    }
    const int c = n - 1;
    const Factors latitude = FactorsOf(
        ParallelLatitude(std::int64_t{i} - m_meridianCount, m_parallelCount), m_latitudeExponent);
    const Factors* table = m_tables != nullptr && !m_tables->parallelLongitudes.empty()
                               ? m_tables->parallelLongitudes.data()
                               : nullptr;
    // The remainder j mod c, kept from one point to the next.
    int r = c == 0 ? 0 : first % c;
    for (int k = 0; k < count; ++k) {
        const Factors longitude =
            table != nullptr ? table[r] : FactorsOf(ParallelLongitude(r, c), m_longitudeExponent);
        points[k] = PointOf(latitude, longitude);
        if (++r >= c) {
            r = 0;
        }
    }
}

void Quadric::GetNormals(int i, int first, int count, Vector3* normals) const {
    CheckPointRange(i, first, count);
    const int n = GetPointCount(i);
    if (i < m_meridianCount) {
        const NormalFactors longitude =
            NormalFactorsOf(MeridianLongitude(i, m_meridianCount), m_longitudeExponent);
        const NormalFactors* table =
            m_tables != nullptr && !m_tables->meridianLatitudeNormals.empty()
                ? m_tables->meridianLatitudeNormals.data()
                : nullptr;
        for (int k = 0; k < count; ++k) {
            const int j = first + k;
            const NormalFactors latitude =
                table != nullptr ? table[j]
                                 : NormalFactorsOf(MeridianLatitude(j, n), m_latitudeExponent);
            normals[k] = NormalOf(latitude, longitude);
        }
        return;
    }
    const int c = n - 1;
    const NormalFactors latitude = NormalFactorsOf(
        ParallelLatitude(std::int64_t{i} - m_meridianCount, m_parallelCount), m_latitudeExponent);
    const NormalFactors* table = m_tables != nullptr && !m_tables->parallelLongitudeNormals.empty()
                                     ? m_tables->parallelLongitudeNormals.data()
                                     : nullptr;
    int r = c == 0 ? 0 : first % c;
    for (int k = 0; k < count; ++k) {
        const NormalFactors longitude =
            table != nullptr ? table[r]
                             : NormalFactorsOf(ParallelLongitude(r, c), m_longitudeExponent);
        normals[k] = NormalOf(latitude, longitude);
        if (++r >= c) {
            r = 0;
        }
    }
}

bool Quadric::GetExtremePoints(std::vector<Vector3>& points) const {
    points.clear();
    if (m_tables == nullptr || m_meridianCount <= 0 || m_parallelCount <= 0 ||
        GetPolylineCount() < 0) {
        return false;
    }
    const std::vector<Factors>& latitudes = m_tables->meridianLatitudes;
    const std::vector<Factors>& longitudes = m_tables->parallelLongitudes;
    int latitude[4];
    int longitude[4];
    const int latitudeCount = latitudes.empty() ? 0 : FindExtremes(latitudes, latitude);
    const int longitudeCount = longitudes.empty() ? 0 : FindExtremes(longitudes, longitude);
    if (latitudeCount == 0 || longitudeCount == 0) {
        return false;
    }
    points.reserve(static_cast<std::size_t>(latitudeCount) * m_meridianCount +
                   static_cast<std::size_t>(longitudeCount) * m_parallelCount);
    for (int i = 0; i < m_meridianCount; ++i) {
        const Factors c = FactorsOf(MeridianLongitude(i, m_meridianCount), m_longitudeExponent);
        if (!IsUnit(c)) {
            points.clear();
            return false;
        }
        for (int n = 0; n < latitudeCount; ++n) {
            points.push_back(PointOf(latitudes[static_cast<std::size_t>(latitude[n])], c));
        }
    }
    for (int k = 0; k < m_parallelCount; ++k) {
        const Factors a = FactorsOf(ParallelLatitude(k, m_parallelCount), m_latitudeExponent);
        if (!IsUnit(a)) {
            points.clear();
            return false;
        }
        for (int n = 0; n < longitudeCount; ++n) {
            points.push_back(PointOf(a, longitudes[static_cast<std::size_t>(longitude[n])]));
        }
    }
    return true;
}
