// The window on screens of high density. Qt's offscreen platform is given
// two screens from a configuration file, the first of the device pixel ratio
// that --screen-ratio names (the program runs once for each ratio it is
// registered with) and a second of another, so that a window shows on the
// first and can move to the second. What the view shows there, device pixel
// for device pixel, is the picture of oskelt --output --scale. With
// QT_QPA_PLATFORM set to another platform (or to offscreen with a
// configuration of its own), the caller's platform is used instead, its
// screen of that ratio (e2e/fits-under-a-window-manager.sh); a bare
// "offscreen", as a shell may export it for every test, has no such screens.

#include "app/common/PictureExport.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/desktop/ShellTestFixture.h"
#include "tests/support/PixelPicture.h"
#include "tests/support/SvgViewBox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

double gRatio = 1;

// The ratio of the second screen.
double OtherRatio() {
    return gRatio == 2 ? 1.5 : 2;
}

std::string RatioText(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", ratio);
    return text;
}

// The names of a test's files at a ratio: "-1.5" and then suffix. Built by
// appending, which GCC 12's -O3 does not mistake for an overlapping copy.
std::string RatioName(double ratio, const std::string& suffix) {
    std::string name = "-";
    name.append(RatioText(ratio)).append(suffix);
    return name;
}

// Two screens side by side, large enough for the windows of the tests.
QString ScreenConfiguration() {
    const auto screen = [](const char* name, int x, double ratio) {
        return QStringLiteral("{\"name\": \"%1\", \"x\": %2, \"y\": 0, \"width\": 6000, "
                              "\"height\": 4000, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, "
                              "\"dpr\": %3}")
            .arg(QString::fromLatin1(name))
            .arg(x)
            .arg(ratio);
    };
    return QStringLiteral("{\"screens\": [%1, %2]}")
        .arg(screen("first", 0, gRatio), screen("second", 6000, OtherRatio()));
}

// A file of the example's scene in a picture of another size.
std::string ExampleOfSize(const std::string& size) {
    const std::string example = ReadFile(kExample);
    return WriteTestFile(std::string(example).replace(example.find("640 480"), 7, size));
}

class HighDensity : public ShellTest {
protected:
    QAbstractScrollArea& Area() { return *static_cast<QAbstractScrollArea*>(View().GetWidget()); }

    // Starts on the scene and waits until the window shows its picture.
    void StartShowing(const std::string& scene) {
        ASSERT_TRUE(Start({scene}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
        ASSERT_EQ(Window().screen(), QGuiApplication::primaryScreen());
        WaitForPicture(gRatio);
    }

    // Waits until the view has drawn its picture at ratio.
    void WaitForPicture(double ratio) {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return View().GetPixelScale().GetRatio() == ratio && View().IsPictureValid() &&
                   View().GetContentScale() == ratio;
        })) << "the view draws at "
            << View().GetPixelScale().GetRatio();
    }

    // What the window shows of its view where the picture is, in the
    // screen's pixels; beyond it the window shows its background.
    QImage Shown() {
        QImage all =
            View().GetClientWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const CSize picture = View().GetPictureSize();
        const QRgb background = all.pixel(0, 0);
        for (int y = 0; y < all.height(); ++y) {
            for (int x = y < picture.cy ? picture.cx : 0; x < all.width(); ++x) {
                EXPECT_EQ(all.pixel(x, y), background) << x << ", " << y;
            }
        }
        QImage shown = all.copy(0, 0, picture.cx, picture.cy);
        shown.setDevicePixelRatio(all.devicePixelRatio());
        return shown;
    }

    // oskelt --output with --scale ratio and the extra arguments.
    QImage Written(const std::string& scene, double ratio,
                   const std::vector<std::string>& extra = {}) {
        std::string name = RatioName(ratio, "");
        for (const std::string& arg : extra) {
            name += arg;
        }
        const std::string out = TestFilePath(name + ".png");
        std::vector<std::string> options = {"--scale", RatioText(ratio)};
        options.insert(options.end(), extra.begin(), extra.end());
        const ProgramRun run = RunOutput(out, options, scene);
        EXPECT_EQ(run.status, 0) << run.err;
        return QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
    }
};

// Equal pictures, or both saved in the test's output folder under a name
// that tells the ratio too.
testing::AssertionResult SamePicture(const QImage& actual, const QImage& expected,
                                     const std::string& what) {
    return pixel::Same(actual, expected, std::string(what).append(RatioName(gRatio, "")));
}

// The example, and scenes whose sizes times 1.25, 1.5 or 1.75 fall between
// two device pixels.
struct SceneCase {
    const char* name;
    const char* size;
};

void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

class HighDensityScene : public HighDensity, public testing::WithParamInterface<SceneCase> {
protected:
    std::string Scene() { return ExampleOfSize(GetParam().size); }
};

// A window manager sizes the window after it has been shown, in steps of
// its own: the window is watched until it has the viewport of its picture,
// and then a while longer.
TEST_P(HighDensityScene, TheWindowFitsItsPictureWithoutScrollBars) {
    const std::string scene = Scene();
    StartShowing(scene);
    const CSize size = Doc().GetPictureSize();
    const auto fits = [&] {
        return !Area().horizontalScrollBar()->isVisible() &&
               !Area().verticalScrollBar()->isVisible() &&
               Area().viewport()->size() == QSize(size.cx, size.cy);
    };
    (void)QTest::qWaitFor(fits, 2000);
    QTest::qWait(100);
    EXPECT_FALSE(Area().horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Area().verticalScrollBar()->isVisible());
    EXPECT_EQ(Area().viewport()->size(), QSize(size.cx, size.cy));
}

TEST_P(HighDensityScene, TheWindowShowsThePictureOfOutputScale) {
    const std::string scene = Scene();
    StartShowing(scene);
    const QImage shown = Shown();
    EXPECT_EQ(shown.devicePixelRatio(), gRatio);
    EXPECT_TRUE(SamePicture(shown, Written(scene, gRatio), "crisp"));

    Choose(ID_VIEW_SMOOTH_LINES);
    WaitForPicture(gRatio);
    EXPECT_TRUE(SamePicture(Shown(), Written(scene, gRatio, {"--smooth"}), "smooth"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HighDensityScene,
                         testing::Values(SceneCase{"even", "640 480"}, SceneCase{"odd", "641 481"},
                                         SceneCase{"small", "333 277"}),
                         [](const testing::TestParamInfo<SceneCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HighDensity, AMoveToAScreenOfAnotherRatioDrawsThePictureAgain) {
    StartShowing(kExample);
    const Matrix4 rotation = View().GetRotation();
    QScreen* second = QGuiApplication::screens().at(1);
    Window().move(second->geometry().topLeft() + QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window().screen() == second; }));
    WaitForPicture(OtherRatio());
    EXPECT_TRUE(SamePicture(Shown(), Written(kExample, OtherRatio()), "second"));
    EXPECT_EQ(View().GetRotation(), rotation) << "the camera stays";

    Window().move(QPoint(20, 20));
    WaitForPicture(gRatio);
    EXPECT_TRUE(SamePicture(Shown(), Written(kExample, gRatio), "first again"));
}

// File > Export Picture writes the picture the screen shows, in its pixels,
// with the resolution that gives it the size of a plain screen's on paper.
TEST_F(HighDensity, ExportPictureWritesThePictureTheScreenShows) {
    StartShowing(kExample);
    const std::string png = TestFilePath(RatioName(gRatio, "-export.png"));
    const std::string svg = TestFilePath(RatioName(gRatio, "-export.svg"));
    for (const std::string& path : {png, svg}) {
        CString reason;
        ASSERT_TRUE(PictureExport::Write(View(), CString::FromUtf8(path), reason))
            << reason.ToUtf8();
    }
    const QImage exported(QString::fromStdString(png));
    EXPECT_TRUE(SamePicture(exported.convertToFormat(QImage::Format_RGB32),
                            Written(kExample, gRatio), "exported"));
    EXPECT_EQ(exported.dotsPerMeterX(), std::lround(3780 * gRatio));
    const QSize device = Shown().size();
    std::string error;
    EXPECT_EQ(SvgViewBox(svg, error), QRect(QPoint(0, 0), device)) << error;
    // On paper the SVG is as large as the PNG: 640 x 480 at 96 dots an inch.
    QFile file(QString::fromStdString(svg));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const double pngWidthMm = exported.width() * 1000.0 / exported.dotsPerMeterX();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("<svg [^>]*width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""))
            .match(text);
    ASSERT_TRUE(size.hasMatch()) << text.left(400).toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), 640 * 25.4 / 96, 0.01);
    EXPECT_NEAR(size.captured(2).toDouble(), 480 * 25.4 / 96, 0.01);
    EXPECT_NEAR(size.captured(1).toDouble(), pngWidthMm, 0.05);
}

// A picture as wide as a bitmap may be cannot be made at a ratio above 1: the
// view draws it at 1, which Qt scales, rather than show nothing.
TEST_F(HighDensity, APictureTooLargeForTheRatioIsDrawnAtOne) {
    ASSERT_TRUE(Start({ExampleOfSize("16000 40")}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().IsPictureValid(); }));
    EXPECT_TRUE(View().HasPicture());
    EXPECT_EQ(View().GetPixelScale().GetRatio(), 1.0);
    EXPECT_EQ(View().GetPicture().GetSize(), CSize(16000, 40));
    EXPECT_EQ(View().GetContentScale(), 1.0);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        constexpr const char* kOption = "--screen-ratio=";
        if (std::strncmp(argv[i], kOption, std::strlen(kOption)) == 0) {
            gRatio = std::strtod(argv[i] + std::strlen(kOption), nullptr);
            continue;
        }
        args.push_back(argv[i]);
    }
    // As argv, a null after the last.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    testing::InitGoogleTest(&count, args.data());
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") {
        QApplication app(count, args.data());
        return RUN_ALL_TESTS();
    }
    const QTemporaryDir dir;
    const QString configuration = dir.filePath(QStringLiteral("screens.json"));
    QFile file(configuration);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(ScreenConfiguration().toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write the screens' configuration\n");
        return 1;
    }
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + configuration).toLocal8Bit());
    QApplication app(count, args.data());
    return RUN_ALL_TESTS();
}
