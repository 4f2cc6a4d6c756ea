// The fast road from wireframes to pixel lines against the straightforward
// one, without Qt: every segment's ends fetched with GetPoint, multiplied and
// divided by |w| afresh, cut by the six planes in order and mapped to pixels.
// The fast road must give the same lines in the same order (lines from a pixel
// to itself, which paint nothing, left out), which is what makes its pictures
// the same bit for bit.

#include "math/IdentityMatrix.h"
#include "math/Vector4.h"
#include "platform/core/CInvalidArgException.h"
#include "scene/Quadric.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/view/PointList.h"
#include "view/Camera.h"
#include "view/ClipSegmentToPlane.h"
#include "view/PixelPolylines.h"
#include "view/SegmentProjector.h"
#include "view/ViewVolume.h"
#include "view/WireframeRenderer.h"
#include "view/WorkerThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct PixelLine {
    CPoint from, to;
    bool operator==(const PixelLine&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PixelLine& l) {
    return os << "(" << l.from.x << "," << l.from.y << ")-(" << l.to.x << "," << l.to.y << ")";
}

using Lines = std::vector<PixelLine>;

// The straightforward lines of one wireframe under matrix m.
Lines Straightforward(const Camera& camera, const Wireframe& w, const Matrix4& m) {
    Lines lines;
    const auto normalize = [&](const Vector3& p) {
        const Vector4 h = m * Vector4(p, 1);
        return Vector3(Vector3(h.x(), h.y(), h.z()) / std::fabs(h.w()));
    };
    const auto finite = [](const Vector3& v) {
        return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
    };
    for (int j = 0; j < w.GetPolylineCount(); ++j) {
        for (int k = 0; k < w.GetPointCount(j) - 1; ++k) {
            Vector3 a = normalize(w.GetPoint(j, k));
            Vector3 b = normalize(w.GetPoint(j, k + 1));
            if (!finite(a) || !finite(b)) {
                continue;
            }
            bool kept = true;
            for (const ViewVolume::Plane& plane : ViewVolume::kPlanes) {
                if (!ClipSegmentToPlane(a, b, Vector3(plane.nx, plane.ny, plane.nz), plane.tol)) {
                    kept = false;
                    break;
                }
            }
            const PixelLine line{camera.ToPixel(a), camera.ToPixel(b)};
            if (kept && !(line.from == line.to)) {
                lines.push_back(line);
            }
        }
    }
    return lines;
}

void Append(const PixelPolylines& polylines, Lines& lines) {
    const std::vector<CPoint>& points = polylines.GetPoints();
    std::size_t at = 0;
    for (DWORD count : polylines.GetCounts()) {
        EXPECT_GE(count, 2u);
        for (DWORD n = 1; n < count; ++n) {
            lines.push_back({points[at + n - 1], points[at + n]});
        }
        at += count;
    }
}

Lines Fast(const Camera& camera, const Wireframe& w, const Matrix4& m) {
    SegmentProjector projector(camera, m);
    PixelPolylines out;
    for (int j = 0; j < w.GetPolylineCount(); ++j) {
        const int segments = w.GetPointCount(j) - 1;
        if (segments > 0) {
            projector.Project(w, j, 0, segments, out);
        }
    }
    Lines lines;
    Append(out, lines);
    return lines;
}

// A camera of a small viewport for a scene of extent (2, 2, 2).
Camera SmallCamera() {
    Camera camera;
    camera.SetViewport(Camera::ComputeViewport(CSize(97, 71)));
    camera.Initialize(Vector3(2, 2, 2));
    return camera;
}

// Matrices under which the points are their own normalized coordinates (w =
// 1), or reach w = 0, or are seen through the camera.
std::vector<Matrix4> Matrices(const Camera& camera) {
    Matrix4 wIsZ = IdentityMatrix<4>();
    wIsZ[3] = Vector<4>(Vector3(0, 0, 1), 0); // w = z: 0 on z = 0, negative in front
    return {IdentityMatrix<4>(), wIsZ, camera.GetSceneMatrix()};
}

// Coordinates on and around the planes and the tolerances, zeros of both
// signs and values that are not finite.
const double kEdgeValues[] = {-1.5,
                              -1.000001,
                              std::nextafter(-1.000001, 0.0),
                              std::nextafter(-1.000001, -2.0),
                              -1,
                              -0.5,
                              -0.0,
                              0.0,
                              0.000001,
                              std::nextafter(0.000001, 1.0),
                              std::nextafter(0.000001, -1.0),
                              0.25,
                              1,
                              1.000001,
                              std::nextafter(1.000001, 2.0),
                              std::nextafter(1.000001, 0.0),
                              3,
                              1e300,
                              kInf,
                              -kInf,
                              kNaN};

TEST(ViewVolume, MasksAgreeWithThePlanesOwnTests) {
    for (double x : kEdgeValues) {
        for (double y : {0.0, -1.000001, 1.000001, 0.5}) {
            for (double z : {-0.5, 0.000001, -1.000001, 2.0, -3.0}) {
                if (!std::isfinite(x)) {
                    continue;
                }
                const Vector3 p(x, y, z);
                const unsigned inside = ViewVolume::InsideMask(x, y, z);
                const unsigned outside = ViewVolume::OutsideMask(x, y, z);
                for (int k = 0; k < ViewVolume::kPlaneCount; ++k) {
                    const ViewVolume::Plane& plane = ViewVolume::kPlanes[k];
                    const double d = Vector3(plane.nx, plane.ny, plane.nz).dot(p);
                    EXPECT_EQ((inside >> k) & 1u, plane.tol >= d ? 1u : 0u) << x << " plane " << k;
                    EXPECT_EQ((outside >> k) & 1u, plane.tol <= d ? 1u : 0u) << x << " plane " << k;
                }
            }
        }
    }
}

// Random polylines of edge values and ordinary points through each matrix.
TEST(SegmentProjector, DrawsTheStraightforwardLinesOfEverySegment) {
    const Camera camera = SmallCamera();
    std::mt19937 random(8);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kEdgeValues) - 1);
    std::uniform_real_distribution<double> ordinary(-2.0, 2.0);
    std::bernoulli_distribution edge(0.4);
    const auto coordinate = [&] {
        return edge(random) ? kEdgeValues[pick(random)] : ordinary(random);
    };
    for (const Matrix4& m : Matrices(camera)) {
        for (int round = 0; round < 20; ++round) {
            std::vector<std::vector<Vector3>> polylines;
            // Lengths around the projector's blocks of 256 segments.
            for (int length : {0, 1, 2, 3, 40, 256, 257, 258, 600}) {
                std::vector<Vector3> points;
                for (int k = 0; k < length; ++k) {
                    points.emplace_back(coordinate(), coordinate(), coordinate());
                }
                polylines.push_back(points);
            }
            const PointList w(polylines);
            ASSERT_EQ(Fast(camera, w, m), Straightforward(camera, w, m)) << "round " << round;
        }
    }
}

// Bits of a coordinate; every NaN alike.
std::uint64_t BitsOf(double v) {
    return std::isnan(v) ? 0x7FF8000000000000u : std::bit_cast<std::uint64_t>(v);
}

// The projector works out two points at a time and the last of an odd number
// alone; both must give the straightforward product, division by |w|, masks
// and pixel to the last bit: under the identity (points inside and on the
// planes), under w = z and the camera, and under random matrices that take
// most points into the view volume with every bit of their sums at stake;
// also for a viewport whose pixels reach beyond 32 bits, clamped as toPoint
// clamps them.
TEST(SegmentProjector, WorksOutEveryPointAsTheStraightforwardMathsDoes) {
    std::mt19937 random(18);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kEdgeValues) - 1);
    std::discrete_distribution<int> kind({3, 5, 2});
    const auto coordinate = [&] {
        switch (kind(random)) {
        case 0:
            return kEdgeValues[pick(random)];
        case 1:
            return unit(random);
        default:
            return std::ldexp(unit(random), static_cast<int>(unit(random) * 40));
        }
    };
    std::vector<Camera> cameras(3, SmallCamera());
    cameras[1].SetViewport(Camera::ComputeViewport(CSize(8192, 6000)));
    cameras[2].SetViewport(
        CRect(0, 0, std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()));
    for (const Camera& camera : cameras) {
        std::vector<Matrix4> matrices = Matrices(camera);
        for (int n = 0; n < 8; ++n) {
            // x and y within about |w|, z from about -|w| to 0.
            Matrix4 m;
            for (int c = 0; c < 4; ++c) {
                m[0][c] = unit(random) * 0.3;
                m[1][c] = unit(random) * 0.3;
                m[2][c] = c < 3 ? unit(random) * 0.3 : -1.5;
                m[3][c] = c < 3 ? unit(random) * 0.1 : -3 + unit(random);
            }
            matrices.push_back(m);
        }
        for (const Matrix4& m : matrices) {
            SegmentProjector projector(camera, m);
            for (int count : {1, 2, 3, 4, SegmentProjector::kBlock, SegmentProjector::kBlock + 1}) {
                std::vector<Vector3> points;
                for (int k = 0; k < count; ++k) {
                    points.emplace_back(coordinate(), coordinate(), -std::fabs(coordinate()));
                }
                const std::vector<SegmentProjector::Projected> got =
                    projector.Inspect(points.data(), count);
                ASSERT_EQ(got.size(), points.size());
                for (int k = 0; k < count; ++k) {
                    const Vector4 h = m * Vector4(points[k], 1);
                    const Vector3 p = Vector3(Vector3(h.x(), h.y(), h.z()) / std::fabs(h.w()));
                    const SegmentProjector::Projected& q = got[static_cast<std::size_t>(k)];
                    for (int c = 0; c < 3; ++c) {
                        ASSERT_EQ(BitsOf(q.normalized[c]), BitsOf(p[c]))
                            << "point " << k << " of " << count << ", coordinate " << c;
                    }
                    const bool finite =
                        std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
                    ASSERT_EQ(q.inside, finite ? ViewVolume::InsideMask(p.x(), p.y(), p.z())
                                               : SegmentProjector::kNotFinite);
                    ASSERT_EQ(q.outside,
                              finite ? ViewVolume::OutsideMask(p.x(), p.y(), p.z()) : 0u);
                    if (q.inside == ViewVolume::kAllPlanes) {
                        ASSERT_EQ(q.pixel, camera.ToPixel(p)) << "point " << k << " of " << count;
                    }
                }
            }
        }
    }
}

TEST(SegmentProjector, CutsEachPlaneAndDropsWhatLiesBeyond) {
    // Normalized coordinates given outright (w = 1).
    const Camera camera = SmallCamera();
    const PointList w({
        {{0, 0, -0.5}, {3, 0, -0.5}},               // cut by the right plane
        {{-3, 0.2, -0.5}, {0.4, 0.1, -0.5}},        // the left one
        {{0, 2, -0.5}, {0, -2, -0.5}},              // both of y
        {{0, 0, 0.5}, {0.5, 0, -0.5}},              // the near plane
        {{0.1, 0, -0.5}, {0.2, 0, -2}},             // the far plane
        {{-3, -3, -0.5}, {3, 3, -1.2}},             // several, in order
        {{1.5, 0, -0.5}, {1.5, 0.5, -0.5}},         // beyond the right plane
        {{1.000001, 0, -0.5}, {1.5, 0, -0.5}},      // on it and beyond
        {{1.000001, 0, -0.5}, {1.000001, 1, -0.5}}, // on it: kept
        {{0, 0, 1}, {0.2, 0, 2}},                   // behind the near plane
        {{2, 0, 1}, {0, 0, -0.5}},                  // cut by x first, then by z
    });
    const Matrix4 m = IdentityMatrix<4>();
    const Lines fast = Fast(camera, w, m);
    EXPECT_EQ(fast, Straightforward(camera, w, m));
    EXPECT_EQ(fast.size(), 8u) << testing::PrintToString(fast);
}

TEST(SegmentProjector, AQuadricThroughTheCameraGivesTheStraightforwardLines) {
    Camera camera = SmallCamera();
    // Into the scene, turned: points behind the camera and cut at the near plane.
    camera.Wheel(120 * 3, 1.0);
    camera.Turn(CPoint(0, 0), CPoint(37, -11), 0.01);
    const double exponents[] = {0, 1e-12, 0.3, 1, 2.5, -0.5};
    for (double e1 : exponents) {
        for (double e2 : exponents) {
            const Quadric q(e1, e2, 9, 7, 3);
            EXPECT_EQ(Fast(camera, q, camera.GetSceneMatrix()),
                      Straightforward(camera, q, camera.GetSceneMatrix()))
                << e1 << ", " << e2;
        }
    }
}

// ---------------------------------------------------------------- threads

struct Drawn {
    std::vector<int> items; // the item of every call, in order
    Lines lines;
    std::vector<Lines> byItem;
};

Drawn Render(WireframeRenderer& renderer, const Camera& camera,
             const std::vector<WireframeRenderer::Item>& items,
             const std::atomic<bool>* cancel = nullptr, bool* finished = nullptr) {
    Drawn drawn;
    drawn.byItem.resize(items.size());
    std::atomic<int> inside{0};
    const bool done = renderer.Render(
        camera, items,
        [&](int item, const PixelPolylines& lines) {
            EXPECT_EQ(inside.fetch_add(1), 0) << "two drawers at once";
            drawn.items.push_back(item);
            Append(lines, drawn.lines);
            Append(lines, drawn.byItem[static_cast<std::size_t>(item)]);
            inside.fetch_sub(1);
        },
        cancel);
    if (finished != nullptr) {
        *finished = done;
    }
    return drawn;
}

class RendererThreads : public testing::TestWithParam<int> {};

TEST_P(RendererThreads, DrawTheLinesInTheStraightforwardOrder) {
    const Camera camera = SmallCamera();
    const Matrix4 scene = camera.GetSceneMatrix();
    const Quadric a(1, 1, 30, 20, 3);
    const Quadric b(0.4, 2, 25, 31, 2);
    const PointList none({{}, {{0, 0, 0}}});
    const Quadric c(2, 0.3, 17, 12, 5);
    const std::vector<WireframeRenderer::Item> items = {
        {&a, scene}, {&none, scene}, {&b, scene}, {&c, scene}};
    Lines expected;
    for (const auto& item : items) {
        const Lines l = Straightforward(camera, *item.wireframe, item.matrix);
        expected.insert(expected.end(), l.begin(), l.end());
    }

    WorkerThreads threads;
    WireframeRenderer renderer(threads);
    renderer.SetThreadCount(GetParam());
    for (int chunk : {1, 7, 100, WireframeRenderer::kChunkSegments}) {
        renderer.SetChunkSegments(chunk);
        const Drawn drawn = Render(renderer, camera, items);
        ASSERT_EQ(drawn.lines, expected) << "chunks of " << chunk;
        // Every item, in order, the one without segments too.
        ASSERT_FALSE(drawn.items.empty());
        EXPECT_EQ(drawn.items.front(), 0);
        EXPECT_EQ(drawn.items.back(), 3);
        for (std::size_t k = 1; k < drawn.items.size(); ++k) {
            EXPECT_GE(drawn.items[k], drawn.items[k - 1]);
            EXPECT_LE(drawn.items[k], drawn.items[k - 1] + 1);
        }
    }
}

TEST_P(RendererThreads, StopWhenCancelledAndPassOnAFailure) {
    const Camera camera = SmallCamera();
    const Quadric q(1, 1, 40, 40, 4);
    const std::vector<WireframeRenderer::Item> items = {{&q, camera.GetSceneMatrix()}};
    WorkerThreads threads;
    WireframeRenderer renderer(threads);
    renderer.SetThreadCount(GetParam());
    renderer.SetChunkSegments(50);

    std::atomic<bool> cancel{false};
    int calls = 0;
    const bool done = renderer.Render(
        camera, items,
        [&](int, const PixelPolylines&) {
            if (++calls == 3) {
                cancel = true;
            }
        },
        &cancel);
    EXPECT_FALSE(done);
    EXPECT_EQ(calls, 3);

    // A failing drawer: its exception comes out of Render, once.
    calls = 0;
    const CString reason = ExpectThrown<CInvalidArgException>([&] {
        renderer.Render(camera, items, [&](int, const PixelPolylines&) {
            if (++calls == 2) {
                throw new CInvalidArgException(L"the drawer failed");
            }
        });
    });
    EXPECT_EQ(reason, CString(L"the drawer failed"));
    EXPECT_EQ(calls, 2);
    // And the renderer works on.
    bool finished = false;
    Render(renderer, camera, items, nullptr, &finished);
    EXPECT_TRUE(finished);
}

INSTANTIATE_TEST_SUITE_P(Counts, RendererThreads, testing::Values(1, 2, 3, 8));

// A wireframe whose points fail from one polyline on, as a bad index would.
class Failing : public Wireframe {
public:
    int GetPolylineCount() const override { return 40; }
    int GetPointCount(int i) const override {
        CheckPolylineIndex(i);
        return 30;
    }
    Vector3 GetPoint(int i, int j) const override {
        CheckPointIndex(i, j);
        if (i >= 25) {
            throw new CInvalidArgException(L"no such point");
        }
        return Vector3(0.01 * j, 0.02 * i, 0);
    }
};

TEST(WireframeRenderer, AWireframeThatFailsStopsEveryThread) {
    const Camera camera = SmallCamera();
    const Failing w;
    WorkerThreads threads;
    WireframeRenderer renderer(threads);
    renderer.SetThreadCount(4);
    renderer.SetChunkSegments(10);
    // Several threads may fail; one exception comes out and the others are
    // deleted (the sanitizer run finds one that is not).
    const CString reason = ExpectThrown<CInvalidArgException>([&] {
        renderer.Render(camera, {{&w, camera.GetSceneMatrix()}}, [](int, const PixelPolylines&) {});
    });
    EXPECT_EQ(reason, CString(L"no such point"));
}

// The threads of this process, as the kernel lists them.
int ProcessThreads() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++n;
    }
    return n;
}

// n threads at once, the caller among them, and no more made than the
// largest request asked for (a thread too many would wait unseen), nor any
// that runs the task after Run returned.
TEST(WorkerThreads, RunTheTaskOnAsManyThreadsAsAsked) {
    WorkerThreads threads;
    EXPECT_GE(WorkerThreads::MachineCount(), 1);
    const int before = ProcessThreads();
    const std::vector<int> counts = {1, 4, 2, 6, 3};
    struct Round {
        std::atomic<int> runs{0};
        std::mutex mutex;
        std::set<std::thread::id> ids;
    };
    // Kept until the end, for a late run to be counted.
    std::vector<Round> rounds(counts.size());
    int most = 1;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int count = counts[i];
        SCOPED_TRACE(count);
        most = std::max(most, count);
        Round& round = rounds[i];
        threads.Run(count, [&round, count] {
            {
                std::lock_guard lock(round.mutex);
                round.ids.insert(std::this_thread::get_id());
            }
            // Each waits until all are running: the threads run it together.
            round.runs.fetch_add(1);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (round.runs.load() < count && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();
            }
        });
        EXPECT_EQ(round.runs.load(), count);
        std::lock_guard lock(round.mutex);
        EXPECT_EQ(round.ids.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(round.ids.count(std::this_thread::get_id()), 1u) << "the caller is one of them";
        EXPECT_EQ(ProcessThreads(), before + most - 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(rounds[i].runs.load(), counts[i]) << "after Run returned";
    }
}

} // namespace
