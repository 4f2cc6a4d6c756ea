// oskelt --output with a frame number in the name, the formats the names'
// extensions choose, and the headless run that needs no platform of Qt's.

#include "tests/app/ProgramRun.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kExample = OSKELT_EXAMPLES_DIR "/three-spheres.txt";
const std::string kGolden = OSKELT_TEST_DATA_DIR "/../view/golden/three-spheres.png";
const std::string kReadmePicture = OSKELT_EXAMPLES_DIR "/../docs/three-spheres.png";

// Read by its bytes, in whatever format they are.
QImage Picture(const std::string& path) {
    return QImage::fromData(QByteArray::fromStdString(ReadFile(path)))
        .convertToFormat(QImage::Format_RGB32);
}

// A new empty folder for the test.
std::string Folder() {
    const std::string folder = TestFilePath(".d");
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The names in folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().native());
    }
    std::sort(names.begin(), names.end());
    return names;
}

ProgramRun Output(const std::string& out, const std::vector<std::string>& steps,
                  const std::string& scene = kExample) {
    return RunOutput(out, steps, scene);
}

// Frame k is the picture that --output writes after the first k steps, a
// step of --repeat n counting n times; frame 0 is the one before any.
TEST(OutputFrames, FrameKIsThePictureAfterTheFirstKSteps) {
    const std::string folder = Folder();
    const ProgramRun run = Output(
        folder + "/f-%02d.png", {"--turn", "10,0", "--wheel", "1", "--turn", "0,-7", "--repeat",
                                 "2", "--params", "0.02,0.5,9.330127,18.330127", "--turn", "5,5"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{"f-00.png", "f-01.png", "f-02.png", "f-03.png", "f-04.png",
                                        "f-05.png", "f-06.png"}));
    const std::vector<std::vector<std::string>> applied = {
        {"--turn", "10,0"},
        {"--wheel", "1"},
        {"--turn", "0,-7"},
        {"--turn", "0,-7"},
        {"--params", "0.02,0.5,9.330127,18.330127"},
        {"--turn", "5,5"}};
    std::vector<std::string> steps;
    for (std::size_t k = 0; k <= applied.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        const std::string single = TestFilePath(".single.png");
        const ProgramRun one = Output(single, steps);
        ASSERT_EQ(one.status, 0) << one.err;
        char name[16];
        std::snprintf(name, sizeof name, "/f-%02zu.png", k);
        EXPECT_TRUE(Picture(folder + name) == Picture(single));
        if (k < applied.size()) {
            steps.insert(steps.end(), applied[k].begin(), applied[k].end());
        }
    }
    EXPECT_TRUE(Picture(folder + "/f-00.png") == Picture(kGolden));
    fs::remove_all(folder);
}

// --turn 10,0 --repeat 36: a turntable of 37 frames. Without a frame number
// the same steps write the last picture only.
TEST(OutputFrames, ARepeatedStepWritesAFrameEachTime) {
    const std::string folder = Folder();
    ProgramRun run = Output(folder + "/spin-%03d.png", {"--turn", "10,0", "--repeat", "36"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> names = Names(folder);
    ASSERT_EQ(names.size(), 37u);
    EXPECT_EQ(names.front(), "spin-000.png");
    EXPECT_EQ(names.back(), "spin-036.png");

    const std::string single = TestFilePath(".single.png");
    run = Output(single, {"--turn", "10,0", "--repeat", "36"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Picture(single) == Picture(folder + "/spin-036.png"));
    EXPECT_FALSE(Picture(single) == Picture(folder + "/spin-035.png"));

    const std::string three = TestFilePath(".three.png");
    run = Output(three, {"--turn", "10,0", "--turn", "10,0", "--turn", "10,0"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Picture(three) == Picture(folder + "/spin-003.png"));
    fs::remove_all(folder);
}

// Every frame's name is checked before the scene is loaded: one that may not
// be written stops the run with status 2 and nothing written.
TEST(OutputFrames, AFrameThatMayNotBeWrittenIsRefusedBeforeAnyIsWritten) {
    const std::string folder = Folder();
    fs::create_directory(folder + "/f-3.png");
    ASSERT_EQ(::mkfifo((folder + "/f-2.png").c_str(), 0600), 0);
    fs::create_symlink("nothing.png", folder + "/f-1.png");
    const std::string scene = folder + "/g-4.png";
    fs::copy_file(kExample, scene);
    const std::vector<std::string> before = Names(folder);
    const struct {
        std::string pattern;
        std::string refused;
        std::string reason;
    } cases[] = {
        {folder + "/f-%d.png", folder + "/f-1.png",
         "it is a symbolic link to a file that does not exist"},
        {folder + "/%d.png", "", ""},
        {folder + "/f-%d.png.png", "", ""},
        {folder + "/g-%d.png", folder + "/g-4.png", "it is the scene file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const ProgramRun run = Output(c.pattern, {"--turn", "1,0", "--repeat", "5"}, scene);
        if (c.refused.empty()) {
            EXPECT_EQ(run.status, 0) << run.err;
            for (const std::string& name : Names(folder)) {
                if (std::find(before.begin(), before.end(), name) == before.end()) {
                    fs::remove(folder + "/" + name);
                }
            }
            continue;
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err,
                  "oskelt: cannot write the picture to \"" + c.refused + "\": " + c.reason + "\n");
        EXPECT_EQ(Names(folder), before);
    }
    // The directory and the FIFO, once the link before them is gone.
    fs::remove(folder + "/f-1.png");
    ProgramRun run = Output(folder + "/f-%d.png", {"--turn", "1,0", "--repeat", "5"}, scene);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "oskelt: cannot write the picture to \"" + folder +
                           "/f-2.png\": it is not a regular file\n");
    fs::remove(folder + "/f-2.png");
    run = Output(folder + "/f-%d.png", {"--turn", "1,0", "--repeat", "5"}, scene);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "oskelt: cannot write the picture to \"" + folder +
                           "/f-3.png\": it is a directory\n");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"f-3.png", "g-4.png"}));
    EXPECT_TRUE(fs::is_empty(folder + "/f-3.png"));
    EXPECT_EQ(ReadFile(scene), ReadFile(kExample));
    fs::remove_all(folder);
}

// A frame that cannot be written ends the run: the frames before it are
// written whole, it and those after it are as they were.
TEST(OutputFrames, AFrameThatCannotBeWrittenEndsTheRun) {
    const std::string folder = Folder();
    for (const char* sub : {"/d0", "/d1", "/d3"}) {
        fs::create_directory(folder + sub);
    }
    std::ofstream(folder + "/d3/f.png") << "keep";
    const ProgramRun run = Output(folder + "/d%d/f.png", {"--turn", "1,0", "--repeat", "4"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "oskelt: cannot write " + folder + "/d2/f.png: No such file or directory\n");
    EXPECT_TRUE(Picture(folder + "/d0/f.png") == Picture(kGolden));
    EXPECT_EQ(Picture(folder + "/d1/f.png").size(), QSize(640, 480));
    EXPECT_EQ(ReadFile(folder + "/d3/f.png"), "keep");
    for (const char* sub : {"/d0", "/d1", "/d3"}) {
        EXPECT_EQ(Names(folder + sub), std::vector<std::string>{"f.png"}) << sub;
    }
    EXPECT_FALSE(fs::exists(folder + "/d4"));
    fs::remove_all(folder);
}

// The last frame is written while nothing is drawn any more: that it could
// not be is the run's failure all the same.
TEST(OutputFrames, ALastFrameThatCannotBeWrittenFailsTheRun) {
    const std::string folder = Folder();
    fs::create_directory(folder + "/d0");
    const ProgramRun run = Output(folder + "/d%d/f.png", {"--turn", "1,0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "oskelt: cannot write " + folder + "/d1/f.png: No such file or directory\n");
    EXPECT_TRUE(Picture(folder + "/d0/f.png") == Picture(kGolden));
    EXPECT_FALSE(fs::exists(folder + "/d1"));
    fs::remove_all(folder);
}

// Each frame is written as one picture is: a write that fails part-way, as
// on a full disk, leaves the file as it was and nothing beside it.
TEST(OutputFrames, AFrameIsWrittenWholeOrNotAtAll) {
    const std::string folder = Folder();
    std::ofstream(folder + "/f-0.png") << "keep";
    RunLimits limits;
    limits.fileSize = 4096; // a frame takes about 11 KB
    const ProgramRun run =
        RunProgram({"--output", folder + "/f-%d.png", "--turn", "1,0", kExample}, "", limits);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "oskelt: cannot write " + folder + "/f-0.png: File too large\n");
    EXPECT_EQ(ReadFile(folder + "/f-0.png"), "keep");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"f-0.png"});
    fs::remove_all(folder);
}

// The extension chooses the format, in any case; a single picture with
// another extension or none is a PNG.
TEST(OutputFrames, TheExtensionChoosesTheFormat) {
    const std::string folder = Folder();
    const struct {
        std::string name;    // as given
        std::string written; // the file
        std::string signature;
        bool lossless;
    } cases[] = {
        {"a.png", "a.png", "\x89PNG", true},
        {"b.PNG", "b.PNG", "\x89PNG", true},
        {"c.bmp", "c.bmp", "BM", true},
        {"d.ppm", "d.ppm", "P6\n640 480\n255\n", true},
        {"e.jpg", "e.jpg", "\xff\xd8\xff", false},
        {"f.Jpeg", "f.Jpeg", "\xff\xd8\xff", false},
        {"g", "g", "\x89PNG", true},
        {"h.tmp", "h.tmp", "\x89PNG", true},
        {"i.gif", "i.gif", "\x89PNG", true},
        {"j-%d.bmp", "j-0.bmp", "BM", true},
        {"k-%d.jpg", "k-0.jpg", "\xff\xd8\xff", false},
        {"100%.ppm", "100%.ppm", "P6", true},
        {"l-%d-100%%.ppm", "l-0-100%.ppm", "P6", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Output(folder + "/" + c.name, {});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string bytes = ReadFile(folder + "/" + c.written);
        EXPECT_EQ(bytes.substr(0, c.signature.size()), c.signature);
        const QImage picture = Picture(folder + "/" + c.written);
        EXPECT_EQ(picture.size(), QSize(640, 480));
        if (c.lossless) {
            EXPECT_TRUE(picture == Picture(kGolden));
        }
    }
    EXPECT_EQ(Names(folder).size(), std::size(cases));
    fs::remove_all(folder);
}

// What is refused on the command line writes nothing.
TEST(OutputFrames, ABadNameOrRepeatWritesNothing) {
    const std::string folder = Folder();
    const std::vector<std::vector<std::string>> cases = {
        {"--output", folder + "/f-%d.gif", "--turn", "1,0", kExample},
        {"--output", folder + "/f-%d-%d.png", "--turn", "1,0", kExample},
        {"--output", folder + "/f-%s.png", kExample},
        {"--output", folder + "/f-%d.png", "--repeat", "3", kExample},
        {"--output", folder + "/f-%d.png", "--turn", "1,0", "--repeat", "0", kExample},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[1] + " " + args[2]);
        const ProgramRun run = RunProgram(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("oskelt: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("Usage: oskelt"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

// Names are bytes, whatever their encoding, frames' too.
TEST(OutputFrames, FrameNamesThatAreNotUtf8AreUsedAsGiven) {
    const std::string folder = Folder();
    const ProgramRun run = Output(folder + "/pic\xe9-%d.png", {"--turn", "3,0"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"pic\xe9-0.png", "pic\xe9-1.png"}));
    EXPECT_TRUE(Picture(folder + "/pic\xe9-0.png") == Picture(kGolden));
    fs::remove_all(folder);
}

// The picture at the top of the README is this command's, pixel for pixel,
// resolution included. Its text chunk holds the camera and the scene's path as the
// command was given it (examples/three-spheres.txt from the source folder),
// this run's the path given here.
TEST(OutputFrames, TheExampleIsWrittenAsTheReadmeShowsIt) {
    const std::string out = TestFilePath(".png");
    const ProgramRun run = Output(out, {});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage written(QString::fromStdString(out));
    const QImage readme(QString::fromStdString(kReadmePicture));
    EXPECT_TRUE(written == readme);
    EXPECT_EQ(written.dotsPerMeterX(), readme.dotsPerMeterX());
    EXPECT_EQ(written.dotsPerMeterY(), readme.dotsPerMeterY());
    const std::string camera =
        "\"camera\": {\"rotation\": [[1, 0, 0], [0, 1, 0], [0, 0, 1]], \"distance\": "
        "12.330127, \"pan\": [0, 0], \"projection\": \"perspective\", \"zNear\": 9.330127, "
        "\"zFar\": 18.330127}}";
    EXPECT_EQ(readme.text("Oskelt").toStdString(),
              "{\"scene\": \"examples/three-spheres.txt\", " + camera);
    EXPECT_EQ(written.text("Oskelt").toStdString(), "{\"scene\": \"" + kExample + "\", " + camera);
}

// The headless modes make no GUI application and so load no platform
// plugin: a platform chosen for a display that is not there changes nothing.
// The dynamic loader's log tells what was loaded.
TEST(OutputFrames, TheHeadlessModesLoadNoPlatformOfQts) {
    const std::string out = TestFilePath(".png");
    const std::string log = TestFilePath(".ld");
    for (const char* platform : {"xcb", "wayland", "offscreen", "eglfs", "no-such-platform"}) {
        for (const bool info : {false, true}) {
            SCOPED_TRACE(testing::Message() << platform << (info ? " --info" : " --output"));
            for (const auto& entry : fs::directory_iterator(fs::path(log).parent_path())) {
                if (entry.path().native().rfind(log, 0) == 0) {
                    fs::remove(entry.path());
                }
            }
            fs::remove(out);
            const std::vector<std::string> args =
                info ? std::vector<std::string>{"--info", kExample}
                     : std::vector<std::string>{"--output", out, kExample};
            const ProgramRun run = RunProgram(args, std::string("QT_QPA_PLATFORM=") + platform +
                                                        " LD_DEBUG=files LD_DEBUG_OUTPUT=" + log);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            if (!info) {
                EXPECT_TRUE(Picture(out) == Picture(kGolden));
            }
            std::string loaded;
            for (const auto& entry : fs::directory_iterator(fs::path(log).parent_path())) {
                if (entry.path().native().rfind(log, 0) == 0) {
                    loaded += ReadFile(entry.path());
                }
            }
            EXPECT_NE(loaded.find("libstdc++"), std::string::npos) << "no loader log";
            EXPECT_EQ(loaded.find("/platforms/"), std::string::npos);
        }
    }
}

} // namespace
