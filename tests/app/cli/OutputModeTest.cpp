// oskelt --output run as a user would, without a display and without telling
// Qt which platform to use: the program picks the offscreen one itself.

#include "tests/app/ProgramRun.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string kExample = OSKELT_EXAMPLES_DIR "/three-spheres.txt";
const std::string kGolden = OSKELT_TEST_DATA_DIR "/../view/golden/three-spheres.png";

// Read by its bytes: a QString cannot name a file whose name is not UTF-8.
QImage Picture(const std::string& path) {
    return QImage::fromData(QByteArray::fromStdString(ReadFile(path)), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

// Renders the example with steps and returns the picture (null on failure).
QImage Render(const std::vector<std::string>& steps, const std::string& name) {
    const std::string out = TestFilePath(name + ".png");
    const ProgramRun run = RunOutput(out, steps, kExample);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return Picture(out);
}

TEST(OutputMode, WritesTheFirstPaintOfTheExample) {
    const QImage picture = Render({}, "plain");
    EXPECT_EQ(picture.size(), QSize(640, 480));
    EXPECT_TRUE(picture == Picture(kGolden)) << "differs from tests/view/golden/three-spheres.png";
}

TEST(OutputMode, CameraStepsGoThroughTheViewsHandlers) {
    const QImage plain = Render({}, "plain");
    const QImage turned = Render({"--turn", "30,0"}, "turned");
    EXPECT_FALSE(turned == plain);
    // View > Initialize puts the camera back as the initial update placed it.
    EXPECT_TRUE(Render({"--turn", "30,0", "--wheel", "2", "--initialize"}, "reset") == plain);
    // The Parameters dialog confirmed with the camera's own values changes nothing.
    EXPECT_TRUE(Render({"--params", "0.01,0.5,9.330127,18.330127"}, "same") == plain);
    // A far plane cut through the scene does.
    EXPECT_FALSE(Render({"--params", "0.01,0.5,9.330127,12"}, "cut") == plain);
    // r of the Parameters step governs the turn after it.
    EXPECT_TRUE(Render({"--params", "0,0.5,9.330127,18.330127", "--turn", "30,7"}, "still") ==
                plain);
    EXPECT_FALSE(Render({"--wheel", "2"}, "nearer") == plain);
}

// --set draws what a file with that number draws, pixel for pixel.
TEST(OutputMode, SetDrawsTheSceneOfAFileWithThatNumber) {
    const std::string edited = WriteTestFile("// edited\n"
                                             "320 200\n"
                                             "0.01 0.5\n"
                                             "1 1 1 1 1 8 5 2\n"
                                             "0.3 1 1 2 1 8 5 2\n"
                                             "1 1 1 1 1 12 5 2\n");
    const std::string fromFile = TestFilePath("-file.png");
    ASSERT_EQ(RunOutput(fromFile, {"--turn", "20,5"}, edited).status, 0);
    const std::string fromSet = TestFilePath("-set.png");
    const ProgramRun run =
        RunOutput(fromSet,
                  {"--set", "2.e1=0.3", "--set", "2.sy=2", "--set", "3.meridians=12", "--set",
                   "picture=320,200", "--turn", "20,5"},
                  kExample);
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage picture = Picture(fromSet);
    EXPECT_EQ(picture.size(), QSize(320, 200));
    EXPECT_TRUE(picture == Picture(fromFile));

    // A value the file would refuse writes nothing.
    const std::string refused = TestFilePath("-refused.png");
    const ProgramRun bad = RunOutput(refused, {"--set", "1.parallels=-1"}, kExample);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "oskelt: --set is refused: line 7: the number of parallels is negative\n");
    EXPECT_FALSE(std::filesystem::exists(refused));
}

// --scale 1 is the plain picture; other ratios write the picture of their
// size, and --smooth changes the lines only.
TEST(OutputMode, ScaleAndSmoothLinesDrawTheWindowsPictureOfThatScreen) {
    const QImage plain = Render({}, "plain");
    EXPECT_TRUE(Render({"--scale", "1"}, "one") == plain);
    const QImage two = Render({"--scale", "2"}, "two");
    EXPECT_EQ(two.size(), QSize(1280, 960));
    // 192 dots per inch: on paper as large as the plain picture at 96.
    EXPECT_EQ(plain.dotsPerMeterX(), 3780);
    EXPECT_EQ(two.dotsPerMeterX(), 7560);
    EXPECT_EQ(two.dotsPerMeterY(), 7560);
    EXPECT_EQ(Render({"--scale", "1.5", "--turn", "30,0"}, "turned").size(), QSize(960, 720));
    const QImage smooth = Render({"--smooth"}, "smooth");
    EXPECT_EQ(smooth.size(), QSize(640, 480));
    EXPECT_FALSE(smooth == plain);
    EXPECT_EQ(smooth.pixel(16, 5), plain.pixel(16, 5)) << "the frame";
}

// --hidden draws the window's picture with View > Hidden Lines: Hide leaves
// lines out, Dim paints them paler; the frame stays.
TEST(OutputMode, HiddenLinesDimOrLeaveOutWhatTheSpheresHide) {
    const QImage plain = Render({"--turn", "30,10"}, "hidden-plain");
    const QImage hide = Render({"--turn", "30,10", "--hidden", "hide"}, "hidden-hide");
    const QImage dim = Render({"--hidden", "dim", "--turn", "30,10"}, "hidden-dim");
    ASSERT_EQ(hide.size(), plain.size());
    ASSERT_EQ(dim.size(), plain.size());
    int painted[3] = {};
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            int k = 0;
            for (const QImage* image : {&plain, &hide, &dim}) {
                painted[k++] += image->pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
            }
        }
    }
    EXPECT_LT(painted[1], painted[0]);
    EXPECT_GT(painted[2], painted[1]);
    EXPECT_EQ(hide.pixel(16, 5), plain.pixel(16, 5)) << "the frame";
}

// --dark draws as a window of a dark desktop: its background, black in its
// text colour and the box lighter, every other pixel as it was. Without it the
// picture stays the light one (WritesTheFirstPaintOfTheExample).
TEST(OutputMode, DarkDrawsTheColoursOfADarkWindow) {
    const QImage plain = Render({}, "plain");
    const QImage dark = Render({"--dark"}, "dark");
    ASSERT_EQ(dark.size(), plain.size());
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb l = plain.pixel(x, y);
            const QRgb expected = l == qRgb(255, 255, 255) ? qRgb(36, 36, 36)
                                  : l == qRgb(0, 0, 0)     ? qRgb(238, 238, 238)
                                  : l == qRgb(0, 0, 128)   ? qRgb(110, 150, 255)
                                                           : l;
            ASSERT_EQ(dark.pixel(x, y), expected) << x << ", " << y;
        }
    }
}

// --thumbnail N: the picture fitted into N x N, its aspect kept, smaller or
// larger, at 96 dots per inch whatever the scale.
TEST(OutputMode, ThumbnailFitsThePictureIntoTheBox) {
    const struct {
        std::vector<std::string> args;
        QSize size;
    } cases[] = {
        {{"--thumbnail", "128"}, QSize(128, 96)},
        {{"--thumbnail=256", "--scale", "2"}, QSize(256, 192)},
        {{"--thumbnail", "1000"}, QSize(1000, 750)},
    };
    for (const auto& c : cases) {
        const QImage thumbnail = Render(c.args, "thumbnail-" + c.args[0]);
        EXPECT_EQ(thumbnail.size(), c.size) << c.args[0];
        EXPECT_EQ(thumbnail.dotsPerMeterX(), 3780);
    }
    const std::string tall = TestFilePath("-tall.txt");
    WriteFile(tall, "100 400\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n");
    const std::string out = TestFilePath("-tall.png");
    const ProgramRun run = RunOutput(out, {"--thumbnail", "128"}, tall);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Picture(out).size(), QSize(32, 128));
}

TEST(OutputMode, AFailedRunLeavesTheOutputAsItWas) {
    struct Case {
        std::string scene;
        std::string message;
        std::vector<std::string> options = {};
    };
    const std::string corrupt = WriteTestFile("640 480\n0.01 0.5\n1 1 1 1 1 8 5 2\n", ".corrupt");
    const std::string huge = WriteTestFile(
        "100000 100000\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n", ".huge");
    const std::string empty = WriteTestFile(
        "0 0\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n", ".empty");
    const std::string wide = WriteTestFile(
        "2100 10\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n", ".wide");
    const Case cases[] = {
        {corrupt, "File is corrupt or has invalid format"},
        {TestFilePath(".missing"), "Cannot open the file"},
        {huge, "the picture of 100000 \u00d7 100000 pixels cannot be made"},
        {empty, "the picture of 0 \u00d7 0 pixels cannot be made"},
        // Made at 1, too wide at the ratio asked for: the size is that of the ratio.
        {wide, "the picture of 16800 \u00d7 80 pixels cannot be made", {"--scale", "8"}},
        // A thumbnail that grows the picture is bound as every picture is.
        {kExample,
         "the thumbnail of 16384 \u00d7 12288 pixels cannot be made",
         {"--thumbnail", "16384"}},
        {kExample,
         "the thumbnail of 16384 \u00d7 12288 pixels cannot be made",
         {"--thumbnail", "16384", "--transparent"}},
    };
    const std::string out = TestFilePath(".png");
    for (const Case& c : cases) {
        std::filesystem::remove(out);
        ProgramRun run = RunOutput(out, c.options, c.scene);
        EXPECT_EQ(run.status, 1) << c.scene;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.scene;

        // An existing picture is replaced only on success.
        WriteTestFile("keep", ".png");
        run = RunOutput(out, c.options, c.scene);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(ReadFile(out), "keep");
    }
    const ProgramRun ok = RunProgram({"--output", out, kExample});
    EXPECT_EQ(ok.status, 0);
    EXPECT_TRUE(Picture(out) == Picture(kGolden));
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(out).parent_path())) {
        const std::string name = entry.path().filename().string();
        files += name.rfind(std::filesystem::path(out).filename().string(), 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(files, 1);
}

TEST(OutputMode, AnUnwritablePlaceIsReported) {
    const ProgramRun run =
        RunProgram({"--output", TestFilePath(".no-such-folder") + "/out.png", kExample});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

// A write that fails part-way, as on a full disk: the old picture stays, and
// nothing is left beside it.
TEST(OutputMode, AWriteThatFailsPartWayKeepsTheOldPicture) {
    const std::string out = TestFilePath(".png");
    WriteTestFile("keep", ".png");
    RunLimits limits;
    limits.fileSize = 4096; // the picture takes about 11 KB
    const ProgramRun run = RunProgram({"--output", out, kExample}, "", limits);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "oskelt: cannot write " + out + ": File too large\n");
    EXPECT_EQ(ReadFile(out), "keep");
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(out).parent_path())) {
        files += entry.path().filename().string().find(
                     std::filesystem::path(out).filename().string()) != std::string::npos;
    }
    EXPECT_EQ(files, 1);
}

// What --output may not write to is refused before anything is loaded, with
// status 2 and nothing written: a device (run as root, writing one would
// replace it; the test's own node stands for the null device), a FIFO, a directory, a link that
// leads nowhere, and the scene file itself under any of its names.
TEST(OutputMode, AnOutputThatIsNoPictureFileIsRefused) {
    namespace fs = std::filesystem;
    const std::string folder = TestFilePath(".d");
    fs::remove_all(folder);
    fs::create_directories(folder + "/sub");
    const std::string scene = folder + "/scene.txt";
    fs::copy_file(kExample, scene);
    ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0600), 0);
    ASSERT_NO_FATAL_FAILURE(MakeDeviceNode(folder + "/null"));
    fs::create_symlink("scene.txt", folder + "/link.txt");
    fs::create_hard_link(scene, folder + "/hard.txt");
    fs::create_symlink("nothing.png", folder + "/dangling.png");
    const struct {
        std::string output;
        std::string reason;
    } cases[] = {
        {folder + "/null", "it is not a regular file"},
        {folder + "/fifo", "it is not a regular file"},
        {folder + "/sub", "it is a directory"},
        {folder + "/dangling.png", "it is a symbolic link to a file that does not exist"},
        {scene, "it is the scene file"},
        {folder + "/link.txt", "it is the scene file"},
        {folder + "/hard.txt", "it is the scene file"},
        {folder + "/sub/../scene.txt", "it is the scene file"},
    };
    const std::string example = ReadFile(kExample);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const ProgramRun run = RunProgram({"--output", c.output, scene});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err,
                  "oskelt: cannot write the picture to \"" + c.output + "\": " + c.reason + "\n");
        EXPECT_EQ(ReadFile(scene), example);
    }
    EXPECT_TRUE(IsDeviceNode(folder + "/null"));
    EXPECT_TRUE(fs::is_fifo(folder + "/fifo"));
    EXPECT_TRUE(fs::is_empty(folder + "/sub"));
    EXPECT_TRUE(fs::is_symlink(folder + "/dangling.png"));
    EXPECT_FALSE(fs::exists(folder + "/nothing.png"));
    fs::remove_all(folder);
}

// An output that is a link to a picture writes the picture it leads to, and
// the link stays a link, as an editor saves through one.
TEST(OutputMode, ALinkToAPictureIsWrittenThrough) {
    namespace fs = std::filesystem;
    const std::string folder = TestFilePath(".d");
    fs::remove_all(folder);
    fs::create_directories(folder + "/pictures");
    std::ofstream(folder + "/pictures/current.png") << "old";
    fs::create_symlink("pictures/current.png", folder + "/out.png");
    const ProgramRun run = RunProgram({"--output", folder + "/out.png", kExample});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(folder + "/out.png"));
    EXPECT_TRUE(Picture(folder + "/pictures/current.png") == Picture(kGolden));
    fs::remove_all(folder);
}

// Names are bytes from the command line to the file system, whatever their
// encoding; a message shows the bytes that are not UTF-8 escaped.
TEST(OutputMode, NamesThatAreNotUtf8AreUsedAsGiven) {
    namespace fs = std::filesystem;
    const std::string folder = TestFilePath(".d");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string scene = folder + "/sc\xe8ne.txt";
    fs::copy_file(kExample, scene);
    const std::string out = folder + "/pic\xe9.png";
    ProgramRun run = RunProgram({"--output", out, scene});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Picture(out) == Picture(kGolden));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().native());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"pic\xe9.png", "sc\xe8ne.txt"}));

    run = RunProgram({"--output", out, folder + "/gone\xe8.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "oskelt: Cannot open the file \"" + folder +
                           "/gone\\xe8.txt\": No such file or directory\n");
    run = RunProgram({"--output", folder + "/no-such/pic\xe9.png", scene});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "oskelt: cannot write " + folder +
                           "/no-such/pic\\xe9.png: No such file or directory\n");
    fs::remove_all(folder);
}

TEST(OutputMode, ParametersTheDialogWouldRefuseAreRefused) {
    const std::string out = TestFilePath(".png");
    std::filesystem::remove(out);
    for (const auto& [params, message] :
         {std::pair<std::string, std::string>{"0.01,1,0,5", "zNear must be positive"},
          {"0.01,1,5,5", "zFar must be greater than zNear"}}) {
        const ProgramRun run = RunProgram({"--output", out, "--params", params, kExample});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
