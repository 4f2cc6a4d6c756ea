// The view's rebuild against the straightforward one, pixel for pixel: every
// segment's two points fetched with GetPoint and transformed afresh, divided
// by |w| and drawn through DrawSegment, wireframe by wireframe with its pen.
// Scenes and camera steps are generated; a picture that differs is saved with
// the straightforward one next to it.

#include "math/Translation.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "reference/StraightforwardRebuild.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/PixelPicture.h"
#include "tests/view/PointList.h"
#include "tests/view/ViewTestSupport.h"
#include "view/ParametersEditor.h"
#include "view/PixelPolylines.h"
#include "view/WireframeRenderer.h"
#include "view/WorkerThreads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Answers at once with IDOK and the values set beforehand, so that OnParameters needs nobody at a
// dialog.
class PresetEditor : public ParametersEditor {
public:
    ViewParameters values;
    int Edit(ViewParameters& shown) override {
        shown = values;
        return IDOK;
    }
};

// A scene file and camera steps made from a seed.
struct Generated {
    std::string scene;
    // Starts as the scene text; ApplySteps appends each step, so that a failure message tells what
    // was done to the view.
    std::string description;
};

// Writes a picture size, a line of two numbers and three records of two exponents, three scales
// and three counts. Every choice comes from random, so a seed gives the same scene again, and a
// draw added anywhere shifts the later ones. The loader may refuse the scene; the caller then asks
// for another.
Generated Generate(std::mt19937& random) {
    const auto pick = [&](std::initializer_list<double> values) {
        std::uniform_int_distribution<std::size_t> at(0, values.size() - 1);
        return values.begin()[at(random)];
    };
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    std::ostringstream text;
    // Seventeen digits bring a double back unchanged when the text is read.
    text.precision(17);
    const int sizes[][2] = {{1, 1},     {20, 20},   {33, 40},   {64, 48},   {97, 71},
                            {200, 150}, {320, 240}, {640, 480}, {800, 600}, {1900, 1100}};
    // The bounds 0 and 9 stand for the ten rows of sizes and must follow them if rows are added.
    const auto& size = sizes[std::uniform_int_distribution<int>(0, 9)(random)];
    text << size[0] << " " << size[1] << "\n";
    text << uniform(-0.03, 0.03) << " " << uniform(0.1, 3) << "\n";
    for (int q = 0; q < 3; ++q) {
        const auto exponent = [&] {
            return pick({0.0, 1e-12, 1e-3, 0.3, 0.5, 1.0, 2.0, 3.7, uniform(0, 4)});
        };
        const auto scale = [&] { return pick({1.0, 0.5, 2.0, 0.0, uniform(0.1, 3)}); };
        const auto count = [&] {
            // The floor of a draw from 3 up to 40 gives 3 to 39; the fixed values add the small
            // counts, 0 among them.
            return static_cast<int>(pick({0, 1, 2, 3, 5, 8, std::floor(uniform(3, 40))}));
        };
        text << exponent() << " " << exponent() << " " << scale() << " " << scale() << " "
             << scale() << " " << count() << " " << count() << " " << count() << "\n";
    }
    return {text.str(), text.str()};
}

void ApplySteps(std::mt19937& random, COskeltView& view, PresetEditor& editor,
                std::string& description) {
    const int steps = std::uniform_int_distribution<int>(0, 4)(random);
    for (int s = 0; s < steps; ++s) {
        const CRect v = view.GetViewport();
        const CPoint centre((v.left + v.right) / 2, (v.top + v.bottom) / 2);
        // A turn holds two of the five numbers, so it comes twice as often as each other step.
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
        case 0:
        case 1: {
            const CPoint to(centre.x + std::uniform_int_distribution<int>(-200, 200)(random),
                            centre.y + std::uniform_int_distribution<int>(-200, 200)(random));
            Drag(view, centre, to);
            description += "turn " + std::to_string(to.x - centre.x) + "," +
                           std::to_string(to.y - centre.y) + "; ";
            break;
        }
        case 2: {
            // Towards the scene as far as the bound, into it, or away.
            const int notches = std::uniform_int_distribution<int>(-4, 12)(random);
            view.OnMouseWheel(0, static_cast<short>(120 * notches), centre);
            description += "wheel " + std::to_string(notches) + "; ";
            break;
        }
        case 3: {
            // Near and far planes that cut the scene.
            const double zNear = std::uniform_real_distribution<double>(0.01, 4)(random);
            // At least 0.2 beyond the near plane, so the two never meet or change places.
            const double zFar = zNear + std::uniform_real_distribution<double>(0.2, 8)(random);
            editor.values = {0.01, 1, zNear, zFar};
            view.OnParameters();
            description += "params " + std::to_string(zNear) + "," + std::to_string(zFar) + "; ";
            break;
        }
        default:
            view.OnInitialize();
            description += "initialize; ";
            break;
        }
    }
}

// The first generated scene that loads, drawn at ratio after its steps,
// crisp or smooth, against the straightforward picture. The work goes in
// chunks small enough for a small scene to be drawn in bands by several
// threads.
void ExpectTheStraightforwardPicture(int seed, double ratio, bool smooth = false) {
    // One generator drives the scene, the threads, the chunk and the steps, in this order. The
    // ratio and the smoothness take no draws, so seed 3 means the same scene and steps at each
    // ratio, crisp or smooth.
    std::mt19937 random(static_cast<unsigned>(seed));
    for (int attempt = 0; attempt < 20; ++attempt) {
        // A refused scene leaves the generator further on, so the next attempt makes a different
        // one.
        Generated g = Generate(random);
        ViewFixture f;
        f.Load(g.scene);
        if (f.doc.GetWireframeCount() == 0) {
            continue; // a scene the loader refuses (a lone parallel, say)
        }
        PresetEditor editor;
        f.view.SetParametersEditor(&editor);
        const int threadCounts[] = {1, 2, 3, 7};
        const int threads = threadCounts[std::uniform_int_distribution<int>(0, 3)(random)];
        const int chunkSizes[] = {WireframeRenderer::kChunkSegments, 5, 37};
        const int chunk = chunkSizes[std::uniform_int_distribution<int>(0, 2)(random)];
        f.view.SetRenderThreadCount(threads);
        f.view.SetRenderChunkSegments(chunk);
        // At 1 SetScale is not called, so a view whose scale was never set is tested too.
        if (ratio != 1) {
            f.view.SetScale(ratio);
        }
        f.view.SetSmoothLines(smooth);
        f.Start();
        ApplySteps(random, f.view, editor, g.description);
        // Without a picture there is nothing to compare, and the seed ends here.
        if (!f.view.HasPicture()) {
            return;
        }
        // The view paints first; the reference is then made from the view as the steps left it,
        // with the same smoothness and chunk size.
        f.Paint();
        const QImage expected = StraightforwardPicture(f.view, f.doc, smooth, chunk);
        EXPECT_TRUE(pixel::Same(pixel::Of(f.view.GetPicture().GetImage()), expected, "generated"))
            << g.description << threads << " threads, chunks of " << chunk;
        return;
    }
    FAIL() << "no generated scene loaded";
}

// The plain tests below share this name but not this class. GoogleTest puts the prefix Seeds/
// before the parameterized suite, so the two remain separate suites.
class FastPath : public testing::TestWithParam<int> {};

TEST_P(FastPath, GivesTheStraightforwardPictureForGeneratedScenesAndSteps) {
    ExpectTheStraightforwardPicture(GetParam(), 1);
}

// Seeds 1 to 40: the end of Range is left out.
INSTANTIATE_TEST_SUITE_P(Seeds, FastPath, testing::Range(1, 41));

// At a device pixel ratio: the picture, the margin and the pens scaled; and
// with smooth lines, whose wide pens blend each joint once.
class FastPathAtAScale : public testing::TestWithParam<std::tuple<int, double, bool>> {};

TEST_P(FastPathAtAScale, GivesTheStraightforwardPictureForGeneratedScenesAndSteps) {
    ExpectTheStraightforwardPicture(std::get<0>(GetParam()), std::get<1>(GetParam()),
                                    std::get<2>(GetParam()));
}

// Ten seeds at six ratios, crisp and smooth, make 120 cases.
INSTANTIATE_TEST_SUITE_P(Seeds, FastPathAtAScale,
                         testing::Combine(testing::Range(1, 11),
                                          testing::Values(0.5, 1.0, 1.25, 1.5, 2.0, 3.0),
                                          testing::Bool()));

// The dense scene turned and moved into: many chunks drawn in bands by
// several threads, at ratios of 1, 1.5 and 2, crisp and smooth.
TEST(FastPath, GivesTheStraightforwardPictureOfADenseSceneOnEveryThreadCount) {
    for (const auto& [threads, ratio, smooth] :
         {std::tuple{1, 1.0, false}, std::tuple{2, 1.0, false}, std::tuple{7, 1.0, false},
          std::tuple{3, 1.5, false}, std::tuple{2, 2.0, false}, std::tuple{1, 2.0, true},
          std::tuple{2, 1.5, true}, std::tuple{3, 2.0, true}, std::tuple{7, 1.0, true}}) {
        ViewFixture f;
        f.Load(Records("400 300", "0.01 0.5", "1 1 1 1 1 60 60 4", "0.5 2 1 1 1 60 60 4",
                       "2 0.3 1 1 1 60 60 4"));
        f.view.SetRenderThreadCount(threads);
        if (ratio != 1) {
            f.view.SetScale(ratio);
        }
        f.view.SetSmoothLines(smooth);
        f.Start();
        // The button stays down: a turn by (33, -21), then four notches of the wheel.
        f.view.OnLButtonDown(MK_LBUTTON, CPoint(0, 0));
        f.view.OnMouseMove(MK_LBUTTON, CPoint(33, -21));
        f.view.OnMouseWheel(0, 120 * 4, CPoint());
        f.Paint();
        const QImage expected = StraightforwardPicture(f.view, f.doc, smooth);
        // The name keeps the combinations apart, as in dense-2-1.500000-smooth.
        EXPECT_TRUE(pixel::Same(pixel::Of(f.view.GetPicture().GetImage()), expected,
                                "dense-" + std::to_string(threads) + "-" + std::to_string(ratio) +
                                    (smooth ? "-smooth" : "")));
    }
}

// A pan (Shift and the left button) moves the camera sideways: the oracle
// must draw it too, in perspective and in orthographic.
TEST(FastPath, GivesTheStraightforwardPictureWhenPanned) {
    for (const bool orthographic : {false, true}) {
        ViewFixture f;
        f.Load(Records("200 150", "0.01 0.5", "1 1 1 1 1 12 12 2", "0.5 2 1 1 1 12 12 2",
                       "2 0.3 1 1 1 12 12 2"));
        f.Start();
        if (orthographic) {
            f.view.OnViewOrthographic();
        }
        Drag(f.view, CPoint(10, 10), CPoint(40, -5));
        // Shift makes this drag a pan, by (37, -19) pixels, on a scene already turned.
        f.view.OnLButtonDown(MK_LBUTTON | MK_SHIFT, CPoint(50, 50));
        f.view.OnMouseMove(MK_LBUTTON | MK_SHIFT, CPoint(87, 31));
        f.view.OnLButtonUp(MK_SHIFT, CPoint(87, 31));
        f.Paint();
        // Without this check a pan that did nothing would pass, since both pictures would still
        // agree.
        ASSERT_NE(f.view.GetCamera().GetPanX(), 0);
        EXPECT_TRUE(pixel::Same(pixel::Of(f.view.GetPicture().GetImage()),
                                StraightforwardPicture(f.view, f.doc),
                                orthographic ? "panned-orthographic" : "panned"));
    }
}

// Every pen width, later wireframes over earlier ones, and points in the
// camera's own plane (w = 0), which draw nothing.
TEST(FastPath, DrawsEveryPenAndLeavesOutPointsAtWZero) {
    // Drives WireframeRenderer directly, with a device context and pens made here, in place of the
    // view's own rebuild. The view supplies the camera and the rectangle of the frame.
    RecordingHost host;
    SizedDoc doc({2, 2, 2});
    COskeltView view;
    view.SetDocument(&doc);
    view.OnInitialUpdate();
    const double d = view.GetDistance(); // a point at z = d lies at w = 0
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-1.5, 1.5);
    const auto polyline = [&](int n) {
        std::vector<Vector3> points;
        for (int k = 0; k < n; ++k) {
            // Points 3, 8, 13 and so on get w = 0: six of a polyline of 30, and none in those of
            // two points or one.
            const double z = k % 5 == 3 ? d : coordinate(random);
            points.emplace_back(coordinate(random), coordinate(random), z);
        }
        return points;
    };
    std::vector<PointList> lists;
    const int widths[] = {0, 1, 2, 3, 1, 2};
    const COLORREF colors[] = {RGB(200, 0, 0), RGB(0, 150, 0), RGB(0, 0, 220),
                               RGB(90, 90, 0), RGB(0, 90, 90), RGB(255, 128, 0)};
    for (int k = 0; k < 6; ++k) {
        // Polylines of 29, 1, 0 and 60 segments make 90 a wireframe, far more than the chunks of
        // nine set below.
        lists.emplace_back(
            std::vector<std::vector<Vector3>>{polyline(30), polyline(2), polyline(1), polyline(61)},
            widths[k], colors[k]);
    }
    // One wireframe is shifted, so the product of camera and transform below is tested with a
    // transform that matters.
    lists[3].ApplyTransform(Translation(Vector3(0.2, -0.1, 0.3)));
    std::vector<const Wireframe*> wireframes;
    // Addresses are taken only now that lists is complete: a further emplace_back could move its
    // elements and leave the pointers dangling.
    for (const PointList& l : lists) {
        wireframes.push_back(&l);
    }
    const QImage expected = StraightforwardPicture(view, doc.GetPictureSize(), wireframes);

    const Matrix4 camera = view.GetCamera().GetSceneMatrix();
    std::vector<WireframeRenderer::Item> items;
    for (const Wireframe* w : wireframes) {
        // Points are multiplied from the right, so the wireframe's own transform acts first and
        // the camera's after it.
        items.push_back({w, camera * w->GetTransform()});
    }
    WorkerThreads threads;
    for (int count : {1, 3}) {
        CDC dc;
        CBitmap picture;
        dc.CreateCompatibleDC(nullptr);
        picture.CreateCompatibleBitmap(&dc, 800, 600);
        dc.SelectObject(&picture);
        // The comparison covers the whole picture, so background and frame are painted here too.
        // The null brush keeps Rectangle from filling the inside.
        dc.FillRect(CRect(0, 0, 800, 600), GetSysColorBrush(COLOR_WINDOW));
        CGdiObject* brush = dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(view.GetViewport());
        dc.SelectObject(brush);
        WireframeRenderer renderer(threads);
        renderer.SetThreadCount(count);
        renderer.SetChunkSegments(9);
        // Held by pointer, so that the selected pen keeps its address while the vector grows.
        std::vector<std::unique_ptr<CPen>> pens;
        CPen* previous = nullptr;
        renderer.Render(view.GetCamera(), items, [&](int item, const PixelPolylines& lines) {
            // True on the first call for an item only: items come in order with none left out, so
            // the first call for item 2 finds two pens and its later calls find three. Those later
            // calls draw with the pen already selected.
            if (static_cast<int>(pens.size()) == item) {
                const Wireframe* w = wireframes[static_cast<std::size_t>(item)];
                pens.push_back(std::make_unique<CPen>(PS_SOLID, w->GetPenWidth(), w->GetColor()));
                CPen* before = dc.SelectObject(pens.back().get());
                if (item == 0) {
                    previous = before;
                }
            }
            dc.PolyPolyline(lines.GetPoints().data(), lines.GetCounts().data(),
                            static_cast<int>(lines.GetCounts().size()));
        });
        // The pens are destroyed before dc is, so its first pen is selected again while they still
        // exist.
        dc.SelectObject(previous);
        EXPECT_TRUE(
            pixel::Same(pixel::Of(picture.GetImage()), expected, "pens-" + std::to_string(count)));
    }
}

} // namespace
