// Which way oskelt --output's --turn and --wheel move the camera: the picture
// the program writes is the one the view paints after its own mouse handlers
// were given the same drag and wheel, and not the one of the opposite step.
// Without a display the end-to-end test of the real mouse is skipped; this
// one needs none. The keyboard's camera keys give the pictures of the steps
// they stand for.

#include "platform/draw/CSvgDC.h"
#include "tests/app/ProgramRun.h"
#include "tests/platform/PixelPicture.h"
#include "tests/view/ViewTestSupport.h"

#include <QImage>
#include <QString>
#include <QTest>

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

// The steps through the view's handlers; with sign -1 every step goes the
// other way.
void Apply(COskeltView& view, const std::vector<Step>& steps, int sign) {
    for (const Step& step : steps) {
        if (step.zDelta != 0) {
            view.OnMouseWheel(0, static_cast<short>(sign * step.zDelta), CPoint(50, 50));
        } else {
            const CPoint from(100, 100);
            const CPoint to(from.x + sign * step.dx, from.y + sign * step.dy);
            Drag(view, from, to);
        }
    }
}

// The picture of a view after its paint, in the format of the files read.
QImage PictureOf(ViewFixture& f) {
    f.Paint();
    return f.view.GetPicture().GetImage().convertToFormat(QImage::Format_RGB32);
}

// The example as the view shows it after steps through its handlers.
QImage Painted(const std::vector<Step>& steps, int sign) {
    ViewFixture f;
    f.Load(ReadFile(kExample));
    f.Start();
    Apply(f.view, steps, sign);
    return PictureOf(f);
}

QImage ReadPicture(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

class OutputSteps : public testing::TestWithParam<StepsCase> {};

TEST_P(OutputSteps, MoveTheCameraAsTheViewsHandlersDo) {
    const StepsCase& c = GetParam();
    const std::string out = TestFilePath(".png");
    std::vector<std::string> options;
    for (const Step& step : c.steps) {
        options.push_back(step.option);
        options.push_back(step.value);
    }
    const ProgramRun run = RunOutput(out, options, kExample);
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage written = ReadPicture(out);

    EXPECT_TRUE(pixel::Same(written, Painted(c.steps, 1), "after-the-handlers"));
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

// --scale and --smooth with steps: the picture of the view drawn so after
// the same handlers, the steps still in logical pixels.
struct DrawingCase {
    const char* name;
    std::vector<std::string> args;
    double scale;
    bool smooth;
    std::vector<Step> steps;
};

void PrintTo(const DrawingCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputDrawing : public testing::TestWithParam<DrawingCase> {};

TEST_P(OutputDrawing, GivesThePictureOfTheViewDrawnSo) {
    const DrawingCase& c = GetParam();
    const std::string out = TestFilePath(".png");
    const ProgramRun run = RunOutput(out, c.args, kExample);
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage written = ReadPicture(out);

    ViewFixture f;
    f.Load(ReadFile(kExample));
    f.view.SetScale(c.scale);
    f.view.SetSmoothLines(c.smooth);
    f.Start();
    Apply(f.view, c.steps, 1);
    EXPECT_TRUE(pixel::Same(written, PictureOf(f), "the-views"));
}

INSTANTIATE_TEST_SUITE_P(
    Options, OutputDrawing,
    testing::Values(DrawingCase{"Scale2", {"--scale", "2"}, 2, false, {}},
                    DrawingCase{"Scale1_5Turned",
                                {"--turn", "30,-7", "--scale", "1.5"},
                                1.5,
                                false,
                                {{"--turn", "30,-7", 30, -7}}},
                    DrawingCase{"Smooth", {"--smooth"}, 1, true, {}},
                    DrawingCase{"SmoothScale1_25Wheel",
                                {"--smooth", "--wheel", "1", "--scale", "1.25"},
                                1.25,
                                true,
                                {{"--wheel", "1", 0, 0, 120}}}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

// Each key pressed on the view, or several in order, against the program's
// picture after the steps the keys stand for. The steps of a wrong reading
// (the opposite way, Shift ignored, another order) give another picture, so
// that the comparison tells them apart.
struct KeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct KeysCase {
    const char* name;
    std::vector<KeyPress> keys;
    std::vector<std::string> steps;
    std::vector<std::string> wrongSteps;
};

void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

QImage Written(const std::vector<std::string>& steps, const std::string& suffix) {
    const std::string out = TestFilePath(suffix);
    const ProgramRun run = RunOutput(out, steps, kExample);
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadPicture(out);
}

class KeySteps : public testing::TestWithParam<KeysCase> {};

TEST_P(KeySteps, GiveThePictureOfTheStepsTheyStandFor) {
    const KeysCase& c = GetParam();
    ViewFixture f;
    ASSERT_TRUE(f.view.Create(nullptr));
    f.Load(ReadFile(kExample));
    f.Start();
    for (const KeyPress& press : c.keys) {
        QTest::keyClick(f.view.GetWidget(), press.key, press.modifiers);
    }
    const QImage keyed = PictureOf(f);

    const QImage written = Written(c.steps, ".png");
    EXPECT_TRUE(pixel::Same(keyed, written, "after-the-keys"));
    EXPECT_FALSE(written == Written(c.wrongSteps, ".wrong.png"));
}

const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeySteps,
    testing::Values(
        KeysCase{"Right", {{Qt::Key_Right}}, {"--turn", "10,0"}, {"--turn", "-10,0"}},
        KeysCase{"Left", {{Qt::Key_Left}}, {"--turn", "-10,0"}, {"--turn", "10,0"}},
        KeysCase{"Up", {{Qt::Key_Up}}, {"--turn", "0,-10"}, {"--turn", "0,10"}},
        KeysCase{"Down", {{Qt::Key_Down}}, {"--turn", "0,10"}, {"--turn", "0,-10"}},
        KeysCase{"ShiftRight", {{Qt::Key_Right, kShift}}, {"--turn", "1,0"}, {"--turn", "10,0"}},
        KeysCase{"ShiftLeft", {{Qt::Key_Left, kShift}}, {"--turn", "-1,0"}, {"--turn", "1,0"}},
        KeysCase{"ShiftUp", {{Qt::Key_Up, kShift}}, {"--turn", "0,-1"}, {"--turn", "0,-10"}},
        KeysCase{"ShiftDown", {{Qt::Key_Down, kShift}}, {"--turn", "0,1"}, {"--turn", "0,-1"}},
        KeysCase{"Plus", {{Qt::Key_Plus}}, {"--wheel", "1"}, {"--wheel", "-1"}},
        KeysCase{"ShiftPlus", {{Qt::Key_Plus, kShift}}, {"--wheel", "1"}, {"--wheel", "-1"}},
        KeysCase{"Equal", {{Qt::Key_Equal}}, {"--wheel", "1"}, {"--wheel", "-1"}},
        KeysCase{"Minus", {{Qt::Key_Minus}}, {"--wheel", "-1"}, {"--wheel", "1"}},
        KeysCase{"KeypadPlus", {{Qt::Key_Plus, kKeypad}}, {"--wheel", "1"}, {"--wheel", "-1"}},
        KeysCase{"KeypadMinus", {{Qt::Key_Minus, kKeypad}}, {"--wheel", "-1"}, {"--wheel", "1"}},
        KeysCase{"Home",
                 {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Plus}, {Qt::Key_Home}},
                 {"--turn", "10,0", "--turn", "10,0", "--wheel", "1", "--initialize"},
                 {"--turn", "10,0", "--turn", "10,0", "--wheel", "1"}},
        KeysCase{"InOrder",
                 {{Qt::Key_Right}, {Qt::Key_Plus}, {Qt::Key_Down}, {Qt::Key_Left, kShift}},
                 {"--turn", "10,0", "--wheel", "1", "--turn", "0,10", "--turn", "-1,0"},
                 {"--turn", "0,10", "--wheel", "1", "--turn", "10,0", "--turn", "-1,0"}}),
    [](const testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

// --output OUT.svg: the view's picture after the steps, drawn into an SVG
// context in-process, byte for byte.
TEST(OutputSvg, IsThePictureOfTheViewAfterTheStepsInVectorLines) {
    const std::string out = TestFilePath(".svg");
    const ProgramRun run =
        RunProgram({"--output", out, "--turn", "30,-12", "--wheel", "3", kExample});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    ViewFixture f;
    ASSERT_TRUE(f.doc.OpenDocumentFile(CString::FromUtf8(kExample)));
    f.Start();
    Drag(f.view, CPoint(100, 100), CPoint(130, 88));
    f.view.OnMouseWheel(0, 3 * WHEEL_DELTA, CPoint());
    const std::string expected = TestFilePath(".expected.svg");
    CSvgDC svg;
    CString reason;
    ASSERT_TRUE(
        svg.Create(CString::FromUtf8(expected), f.doc.GetPictureSize(), f.doc.GetTitle(), reason));
    f.view.DrawPictureInto(svg);
    ASSERT_TRUE(svg.Close(reason)) << reason.ToUtf8();
    const std::string written = ReadFile(out);
    EXPECT_NE(written.find("<title>three-spheres.txt</title>"), std::string::npos);
    EXPECT_TRUE(written == ReadFile(expected)) << out << " differs from " << expected;
}

} // namespace
