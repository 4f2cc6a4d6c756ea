// The command `oskelt` runs its modes without a window on the drawing core
// alone: the dynamic loader brings in no library of Qt's, only the C and C++
// runtimes and the picture libraries. The window is the window program's,
// which the command starts beside it.

#include "app/common/CameraFile.h"
#include "app/desktop/PictureThumbnail.h"
#include "platform/draw/QtPixels.h"
#include "platform/draw/ThumbnailFit.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/TestFiles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kExample = std::string(OSKELT_EXAMPLES_DIR) + "/three-spheres.txt";

// The libraries the loader's log of a run names, each file once.
std::string LoaderLog(const std::vector<std::string>& args, int& status,
                      const std::string& environment = "", const RunLimits& limits = {}) {
    const std::string log = TestFilePath(".ld");
    const auto logs = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(fs::path(log).parent_path())) {
            if (entry.path().native().rfind(log, 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    };
    for (const fs::path& old : logs()) {
        fs::remove(old);
    }
    const ProgramRun run =
        RunProgram(args, "LD_DEBUG=libs LD_DEBUG_OUTPUT=" + log + " " + environment, limits);
    status = run.status;
    std::string loaded;
    for (const fs::path& file : logs()) {
        loaded += ReadFile(file);
    }
    return loaded;
}

TEST(QtFreeStart, TheModesWithoutAWindowLoadNoLibraryOfQt) {
    const std::string png = TestFilePath(".png");
    const std::string bmp = TestFilePath(".bmp");
    const std::string svg = TestFilePath(".svg");
    const std::string jpg = TestFilePath(".jpg");
    const std::vector<std::vector<std::string>> runs = {
        {"--help"},
        {"--version"},
        {"--info", kExample},
        {"--output", png, kExample},
        {"--output", bmp, "--smooth", "--scale", "2", kExample},
        {"--output", jpg, "--dark", "--hidden", "dim", kExample},
        {"--output", svg, "--transparent", kExample},
        {"--output", png, "--turn", "30,-12", "--wheel", "2", "--pan", "5,7", "--params",
         "0.02,1,0.5,50", "--view", "iso", "--ortho", "--rotate", "x,15", "--initialize",
         "--turntable", "3", kExample},
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args[0] + " " + args[args.size() / 2]);
        int status = -1;
        const std::string loaded = LoaderLog(args, status);
        EXPECT_EQ(status, 0);
        EXPECT_NE(loaded.find("libstdc++"), std::string::npos) << "no loader log";
        EXPECT_EQ(loaded.find("libQt"), std::string::npos) << loaded;
    }
}

// The words of a picture file as the program would scale them: a picture
// with alpha keeps it.
PixelBuffer Decoded(const std::string& path) {
    return QtPixels::CopyOf(QImage::fromData(QByteArray::fromStdString(ReadFile(path))));
}

// The command makes the file manager's thumbnails itself, the pixels those
// the window program's Qt makes of the same picture, those Qt paints (a
// picture with alpha scaled by no more than half, or grown) included; only
// a thumbnail ThumbnailFit does not fit (a painted one on a processor whose
// Qt takes other paths) is the window program's.
TEST(QtFreeStart, ThumbnailsAreTheCommandsWithTheWindowProgramsPixels) {
    const struct {
        std::vector<std::string> options;
        const char* extension;
    } cases[] = {
        {{"--thumbnail", "128"}, ".png"},
        {{"--thumbnail", "1000"}, ".png"},
        {{"--thumbnail", "256", "--scale", "2", "--smooth"}, ".bmp"},
        {{"--thumbnail", "77", "--dark", "--hidden", "dim"}, ".ppm"},
        {{"--thumbnail", "128", "--transparent"}, ".png"},
        {{"--thumbnail", "319", "--transparent", "--turn", "20,5"}, ".png"},
        {{"--thumbnail", "320", "--transparent"}, ".png"},
        {{"--thumbnail", "480", "--transparent", "--smooth"}, ".png"},
        {{"--thumbnail", "1000", "--transparent"}, ".png"},
        {{"--thumbnail", "1000", "--transparent", "--size", "3,2"}, ".png"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> drawing(c.options.begin() + 2, c.options.end());
        const int box = std::stoi(c.options[1]);
        SCOPED_TRACE(c.options[1] + c.extension + (drawing.empty() ? "" : " " + drawing[0]));
        const std::string thumbnail = TestFilePath(std::string("-thumbnail") + c.extension);
        const std::string full = TestFilePath(std::string("-full") + c.extension);
        const ProgramRun run = RunOutput(full, drawing, kExample);
        ASSERT_EQ(run.status, 0) << run.err;
        const PixelBuffer picture = Decoded(full);
        const bool alpha =
            std::string(c.extension) == ".png" &&
            std::find(drawing.begin(), drawing.end(), "--transparent") != drawing.end();
        const bool windowProgram =
            !ThumbnailFit::Fits(CSize(picture.Width(), picture.Height()), box, alpha);

        std::vector<std::string> args = {"--output", thumbnail};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(kExample);
        int status = -1;
        const std::string loaded = LoaderLog(args, status);
        ASSERT_EQ(status, 0);
        EXPECT_NE(loaded.find("libstdc++"), std::string::npos) << "no loader log";
        EXPECT_EQ(loaded.find("libQt") != std::string::npos, windowProgram);

        const PixelBuffer expected = PictureThumbnail::Fit(picture, box);
        const PixelBuffer made = Decoded(thumbnail);
        EXPECT_EQ(made.Width(), expected.Width());
        EXPECT_EQ(made.Height(), expected.Height());
        EXPECT_TRUE(made == expected);
    }
}

// Where Qt is told to leave out a processor feature, its painting takes other
// paths than the command knows: such a thumbnail is the window program's,
// which paints it with that Qt.
TEST(QtFreeStart, APaintedThumbnailIsTheWindowProgramsWhereQtLeavesOutAFeature) {
    const std::string thumbnail = TestFilePath("-painted.png");
    int status = -1;
    const std::string loaded =
        LoaderLog({"--output", thumbnail, "--thumbnail", "320", "--transparent", kExample}, status,
                  "QT_NO_CPU_FEATURE=avx2");
    ASSERT_EQ(status, 0);
    EXPECT_NE(loaded.find("libQt"), std::string::npos);
    EXPECT_EQ(Decoded(thumbnail).Width(), 320);
}

// A camera from standard input can be read only once: a thumbnail that may
// be the window program's is left to it before anything is read, where not
// every size fits here; and where Qt leaves out a processor feature.
TEST(QtFreeStart, AThumbnailThatMayBeTheWindowProgramsReadsStandardInputThere) {
    const std::string turned = TestFilePath("-turned.png");
    ASSERT_EQ(RunOutput(turned, {"--turn", "40,-10"}, kExample).status, 0);
    const std::string camera = WriteTestFile(CameraFile::PictureText(turned), ".camera");
    RunLimits limits;
    limits.standardInput = camera;
    for (const bool leftOut : {false, true}) {
        for (const char* box : {"320", "128"}) {
            SCOPED_TRACE(std::string(box) + (leftOut ? " without AVX2" : ""));
            const std::string thumbnail = TestFilePath("-camera.png");
            int status = -1;
            const std::string loaded =
                LoaderLog({"--output", thumbnail, "--camera", "-", "--thumbnail", box,
                           "--transparent", kExample},
                          status, leftOut ? "QT_NO_CPU_FEATURE=avx2" : "", limits);
            ASSERT_EQ(status, 0);
            EXPECT_NE(loaded.find("libstdc++"), std::string::npos) << "no loader log";
            EXPECT_EQ(loaded.find("libQt") != std::string::npos,
                      leftOut || !ThumbnailFit::FitsEverySize(true));
            const std::string full = TestFilePath("-camera-full.png");
            ASSERT_EQ(RunProgram({"--output", full, "--camera", "-", "--transparent", kExample}, "",
                                 limits)
                          .status,
                      0);
            EXPECT_TRUE(Decoded(thumbnail) == PictureThumbnail::Fit(Decoded(full), std::stoi(box)));
        }
    }
}

// A sanitized build (the tests' and the program's alike) also links the
// sanitizers' own runtimes.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(QtFreeStart, TheCommandNeedsOnlyTheRuntimesAndThePictureLibraries) {
    const ProgramRun run = RunProgram({"--version"}, "LD_TRACE_LOADED_OBJECTS=1");
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> allowed = {"linux-vdso.so.1", "libc.so.6",     "libstdc++.so.6",
                                     "libm.so.6",       "libgcc_s.so.1", "libpng16.so.16",
                                     "libz.so.1",       "libjpeg.so.62"};
    if (kSanitized) {
        allowed.insert({"libasan.so.8", "libubsan.so.1"});
    }
    std::istringstream lines(run.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name.empty() || name.find("ld-linux") != std::string::npos) {
            continue;
        }
        ++count;
        EXPECT_TRUE(allowed.count(name) == 1) << line;
    }
    EXPECT_GT(count, 3) << run.out;
}

TEST(QtFreeStart, TheWindowIsTheWindowProgramsFoundBesideTheCommand) {
    const fs::path command(OSKELT_EXECUTABLE);
    EXPECT_TRUE(fs::is_regular_file(command.parent_path() / "../libexec/oskelt/oskelt-window"));
    // Found from the command's own file, not through PATH: without a display
    // the window program says so, with Qt loaded. The platform is X11's
    // whatever the caller exported: offscreen would open a window and wait.
    int status = -1;
    const ProgramRun run = RunProgram({}, "PATH=/nonexistent QT_QPA_PLATFORM=xcb");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("there is no display"), std::string::npos) << run.err;
    const std::string loaded = LoaderLog({}, status, "QT_QPA_PLATFORM=xcb");
    EXPECT_EQ(status, 1);
    EXPECT_NE(loaded.find("libQt6Widgets"), std::string::npos);
}

} // namespace
