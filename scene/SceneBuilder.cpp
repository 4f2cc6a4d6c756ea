#include "scene/SceneBuilder.h"

#include "math/Scaling.h"
#include "math/Translation.h"
#include "scene/SceneBounds.h"
#include "scene/SceneReader.h"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

// Why polyline i of q has a point without a finite position.
std::string WhyNotFinite(const Quadric& q, int i, int j) {
    if (i >= q.GetMeridianCount() && q.GetParallelCount() == 1) {
        return "a single parallel has no latitude (it needs at least 2 parallels)";
    }
    if (i < q.GetMeridianCount() && std::int64_t{q.GetSubdivision()} * q.GetParallelCount() == 2) {
        return "a meridian of a single point (subdivision times parallels is 2) has no latitude";
    }
    return "point " + std::to_string(j) + " of polyline " + std::to_string(i) +
           " is not finite (a negative exponent makes one)";
}

// Below this many points a thread costs more than it saves.
constexpr std::int64_t kPointsForThreads = 200000;

// Each superquadric's bounds on its own, on a thread each when they are many.
struct QuadricBounds {
    SceneBounds bounds;
    bool finite = true;
    int polyline = 0;
    int point = 0;
};

// The bounds of a superquadric from its extreme points where they will do,
// which is nearly always; false when every point must be walked.
bool AddExtremes(const Quadric& quadric, QuadricBounds& part) {
    std::vector<Vector3> extremes;
    return quadric.GetExtremePoints(extremes) &&
           part.bounds.AddExtremes(quadric, extremes.data(), extremes.size());
}

// Add walks only indices it takes from the wireframe itself, so it throws
// nothing a thread would have to carry over.
void AddEach(const CArray<Quadric, const Quadric&>& quadrics,
             QuadricBounds (&parts)[SceneField::kQuadrics]) {
    std::int64_t points = 0;
    std::vector<int> walked;
    for (int k = 0; k < SceneField::kQuadrics; ++k) {
        if (!AddExtremes(quadrics[k], parts[k])) {
            walked.push_back(k);
            points += quadrics[k].CountPoints();
        }
    }
    const auto add = [&](int k) {
        parts[k].finite = parts[k].bounds.Add(quadrics[k], parts[k].polyline, parts[k].point);
    };
    if (walked.size() < 2 || points < kPointsForThreads ||
        std::thread::hardware_concurrency() < 2) {
        for (const int k : walked) {
            add(k);
        }
        return;
    }
    std::vector<std::thread> others;
    for (std::size_t n = 1; n < walked.size(); ++n) {
        others.emplace_back(add, walked[n]);
    }
    add(walked[0]);
    for (std::thread& other : others) {
        other.join();
    }
}

} // namespace

Vector3 SceneBuilder::Build(const SceneDescription& scene) {
    constexpr int kQuadrics = SceneField::kQuadrics;
    const Vector3 places[kQuadrics] = {{1, 0, 3}, {-1, 1, 1}, {2, 0, -1}};
    for (int k = 0; k < kQuadrics; ++k) {
        m_quadrics.Add(scene.quadrics[k].quadric);
        m_quadrics[k].ApplyTransform(Scaling(scene.quadrics[k].scale));
    }
    for (int k = 0; k < kQuadrics; ++k) {
        m_quadrics[k].ApplyTransform(Translation(places[k]));
    }
    for (int k = 0; k < kQuadrics; ++k) {
        m_list.Add(&m_quadrics[k]);
    }
    const Vector3 size = Centre(scene);
    AddAxesAndBox(size);
    return size;
}

Vector3 SceneBuilder::Centre(const SceneDescription& scene) {
    // No point at all (every superquadric without meridians and parallels):
    // an empty scene of size 0 at the origin.
    QuadricBounds parts[SceneField::kQuadrics];
    AddEach(m_quadrics, parts);
    SceneBounds bounds;
    Vector3 centre(0, 0, 0);
    Vector3 size(0, 0, 0);
    for (int k = 0; k < SceneField::kQuadrics; ++k) {
        const QuadricBounds& part = parts[k];
        if (!part.finite) {
            SceneReader::RefuseAt(scene.quadrics[k].line,
                                  WhyNotFinite(m_quadrics[k], part.polyline, part.point));
        }
        bounds.Merge(part.bounds);
        if (bounds.IsEmpty()) {
            continue;
        }
        // Finite points can still span more than a double holds; the record
        // that makes them do so is the one to name.
        centre = (bounds.GetMin() + bounds.GetMax()) * 0.5;
        size = bounds.GetMax() - bounds.GetMin();
        if (!centre.isFinite() || !size.isFinite()) {
            SceneReader::RefuseAt(
                scene.quadrics[k].line,
                "the scene is too large: its bounding box goes beyond the range of a double");
        }
    }
    for (int k = 0; k < m_list.GetSize(); ++k) {
        m_list[k]->ApplyTransform(Translation(-1 * centre));
    }
    return size;
}

void SceneBuilder::AddAxesAndBox(const Vector3& size) {
    m_lines.Add(Line(Vector3(0, 0, 0), Vector3(size.x() * 0.5 * 1.125, 0, 0)));
    m_lines.Add(Line(Vector3(0, 0, 0), Vector3(0, size.y() * 0.5 * 1.125, 0)));
    m_lines.Add(Line(Vector3(0, 0, 0), Vector3(0, 0, size.z() * 0.5 * 1.125)));
    // One axis of each of x, y and z.
    constexpr int kAxes = 3;
    const COLORREF axisColors[kAxes] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int k = 0; k < kAxes; ++k) {
        m_lines[k].SetColor(axisColors[k]);
        m_lines[k].SetPenWidth(3);
    }

    m_box.ApplyTransform(Scaling(size * 0.5));
    m_box.SetColor(RGB(0, 0, 128));
    m_box.SetPenWidth(2);

    for (int k = 0; k < kAxes; ++k) {
        m_list.Add(&m_lines[k]);
    }
    m_list.Add(&m_box);
}
