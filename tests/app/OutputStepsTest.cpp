// Which way oskelt --output's --turn and --wheel move the camera: the picture
// the program writes is the one the view paints after its own mouse handlers
// were given the same drag and wheel, and not the one of the opposite step.
// Without a display the end-to-end test of the real mouse is skipped; this
// one needs none.

#include "tests/app/ProgramRun.h"
#include "tests/view/ViewTestSupport.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string kExample = OSKELT_EXAMPLES_DIR "/three-spheres.txt";

// One step as the command line writes it and as the mouse gives it to the
// view: a drag of (dx, dy) pixels for --turn, one wheel message for --wheel.
struct Step {
    const char* option;
    const char* value;
    int dx = 0;
    int dy = 0;
    short zDelta = 0;
};

struct StepsCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const StepsCase& c, std::ostream* os) {
    *os << c.name;
}

// The example as the view shows it after steps through its handlers; with
// sign -1 every step goes the other way.
QImage Painted(const std::vector<Step>& steps, int sign) {
    ViewFixture f;
    f.Load(ReadAll(kExample));
    f.Start();
    for (const Step& step : steps) {
        if (step.zDelta != 0) {
            f.view.OnMouseWheel(0, static_cast<short>(sign * step.zDelta), CPoint(50, 50));
        } else {
            const CPoint from(100, 100);
            const CPoint to(from.x + sign * step.dx, from.y + sign * step.dy);
            f.view.OnLButtonDown(MK_LBUTTON, from);
            f.view.OnMouseMove(MK_LBUTTON, to);
            f.view.OnLButtonUp(0, to);
        }
    }
    f.Paint();
    return f.view.GetPicture().GetImage().convertToFormat(QImage::Format_RGB32);
}

class OutputSteps : public testing::TestWithParam<StepsCase> {};

TEST_P(OutputSteps, MoveTheCameraAsTheViewsHandlersDo) {
    const StepsCase& c = GetParam();
    const std::string out = OutputPath(".png");
    std::vector<std::string> args = {"--output", out};
    for (const Step& step : c.steps) {
        args.push_back(step.option);
        args.push_back(step.value);
    }
    args.push_back(kExample);
    const ProgramRun run = RunProgram(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage written =
        QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);

    const QImage expected = Painted(c.steps, 1);
    if (written != expected) {
        expected.save(QString::fromStdString(OutputPath(".expected.png")));
        ADD_FAILURE() << "the picture written (" << out << ") differs from the view's after "
                      << "its handlers (saved next to it as .expected.png)";
    }
    // The check tells the direction: the opposite steps give another picture.
    EXPECT_FALSE(written == Painted(c.steps, -1));
}

// The example's r is 0.01 and d 0.5: a notch moves the camera half a unit.
INSTANTIATE_TEST_SUITE_P(
    Steps, OutputSteps,
    testing::Values(StepsCase{"Right", {{"--turn", "30,0", 30, 0}}},
                    StepsCase{"Up", {{"--turn", "0,-25", 0, -25}}},
                    StepsCase{"LeftAndDown", {{"--turn", "-12,9", -12, 9}}},
                    StepsCase{"WheelAway", {{"--wheel", "2", 0, 0, 240}}},
                    StepsCase{"WheelTowards", {{"--wheel", "-1.5", 0, 0, -180}}},
                    StepsCase{"InOrder",
                              {{"--turn", "20,0", 20, 0},
                               {"--wheel", "1", 0, 0, 120},
                               {"--turn", "0,20", 0, 20}}}),
    [](const testing::TestParamInfo<StepsCase>& info) { return std::string(info.param.name); });

} // namespace
