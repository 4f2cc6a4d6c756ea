// oskelt --output run as a user would, without a display and without telling
// Qt which platform to use: the program picks the offscreen one itself.

#include "tests/app/ProgramRun.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kExample = OSKELT_EXAMPLES_DIR "/three-spheres.txt";
const std::string kGolden = OSKELT_TEST_DATA_DIR "/../view/golden/three-spheres.png";

QImage Picture(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// Renders the example with steps and returns the picture (null on failure).
QImage Render(const std::vector<std::string>& steps, const std::string& name) {
    const std::string out = OutputPath(name + ".png");
    std::vector<std::string> args = {"--output", out};
    args.insert(args.end(), steps.begin(), steps.end());
    args.push_back(kExample);
    const ProgramRun run = RunProgram(args);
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

TEST(OutputMode, AFailedRunLeavesTheOutputAsItWas) {
    struct Case {
        std::string scene;
        std::string message;
    };
    const std::string corrupt = WriteScene("640 480\n0.01 0.5\n1 1 1 1 1 8 5 2\n", ".corrupt");
    const std::string huge = WriteScene(
        "100000 100000\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n", ".huge");
    const std::string empty =
        WriteScene("0 0\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n", ".empty");
    const Case cases[] = {
        {corrupt, "File is corrupt or has invalid format"},
        {OutputPath(".missing"), "Cannot open the file"},
        {huge, "the picture of 100000 \u00d7 100000 pixels cannot be made"},
        {empty, "the picture of 0 \u00d7 0 pixels cannot be made"},
    };
    const std::string out = OutputPath(".png");
    for (const Case& c : cases) {
        std::filesystem::remove(out);
        ProgramRun run = RunProgram({"--output", out, c.scene});
        EXPECT_EQ(run.status, 1) << c.scene;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.scene;

        // An existing picture is replaced only on success.
        WriteScene("keep", ".png");
        run = RunProgram({"--output", out, c.scene});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(ReadAll(out), "keep");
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
        RunProgram({"--output", OutputPath(".no-such-folder") + "/out.png", kExample});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

TEST(OutputMode, ParametersTheDialogWouldRefuseAreRefused) {
    const std::string out = OutputPath(".png");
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
