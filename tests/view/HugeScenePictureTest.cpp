// A scene scaled as a whole by a power of two, with the camera scaled alike,
// is the same picture bit for bit: plain, and with its hidden lines dimmed
// or left out, also where squared lengths and the product of the clipping
// distances pass the range of a double.

#include "tests/scene/SceneTestSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/CameraJson.h"
#include "view/HiddenLineMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

namespace {

// One superquadric (the other two have no lines) of scale 2^power; at 2^1020
// the camera's far distance is near the largest double.
std::string Scene(int power) {
    char scale[40];
    std::snprintf(scale, sizeof scale, "%.17g", std::ldexp(1.0, power));
    const std::string s(scale);
    return Records("96 72", "0.01 0.5", "0.7 1.3 " + s + " " + s + " " + s + " 10 7 2",
                   "1 1 1 1 1 0 0 2", "1 1 1 1 1 0 0 2");
}

// The camera of the scene at scale 1, turned by a drag, scaled by 2^power.
std::string ScaledCamera(const Camera& small, int power, bool orthographic) {
    Camera camera = small;
    camera.SetDistance(std::ldexp(small.GetDistance(), power));
    camera.SetPan(std::ldexp(small.GetPanX(), power), std::ldexp(small.GetPanY(), power));
    camera.SetClippingDistances(std::ldexp(small.GetZNear(), power),
                                std::ldexp(small.GetZFar(), power));
    camera.SetOrthographic(orthographic);
    return CameraJson::Write(camera);
}

QImage Picture(int power, HiddenLineMode mode, bool orthographic) {
    ViewFixture small;
    small.Load(Scene(0));
    small.Start();
    Drag(small.view, CPoint(0, 0), CPoint(23, -11));
    ViewFixture f;
    f.Load(Scene(power));
    f.Start();
    std::string reason;
    EXPECT_TRUE(
        f.view.ApplyCamera(ScaledCamera(small.view.GetCamera(), power, orthographic), reason))
        << reason;
    f.view.SetHiddenLines(mode);
    f.Paint();
    return pixel::Of(f.view.GetPicture().GetImage());
}

int Painted(const QImage& image) {
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            painted += image.pixel(x, y) != 0xFFFFFFFF ? 1 : 0;
        }
    }
    return painted;
}

using Case = std::tuple<int, HiddenLineMode, bool>;

class HugeScenePicture : public testing::TestWithParam<Case> {};

TEST_P(HugeScenePicture, IsThePictureAtScaleOne) {
    const auto [power, mode, orthographic] = GetParam();
    const QImage expected = Picture(0, mode, orthographic);
    const QImage actual = Picture(power, mode, orthographic);
    // Far more than the frame: the superquadric's lines.
    ASSERT_GT(Painted(expected), 600);
    if (actual != expected) {
        const std::string name = testing::TempDir() + "huge-" + std::to_string(power) + "-" +
                                 std::to_string(static_cast<int>(mode)) + "-" +
                                 std::to_string(orthographic ? 1 : 0);
        expected.save(QString::fromStdString(name + "-expected.png"));
        actual.save(QString::fromStdString(name + "-actual.png"));
        FAIL() << "the picture differs from the one at scale 1; both are saved as " << name
               << "-*.png";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, HugeScenePicture,
                         testing::Combine(testing::Values(100, 664, 1020),
                                          testing::Values(HiddenLineMode::showAll,
                                                          HiddenLineMode::dim,
                                                          HiddenLineMode::hide),
                                          testing::Bool()));

} // namespace
