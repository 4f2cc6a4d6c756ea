// Which way oskelt --output's --turn and --wheel move the camera: the picture
// the program writes is the one the view paints after its own mouse handlers
// were given the same drag and wheel, and not the one of the opposite step.
// Without a display the end-to-end test of the real mouse is skipped; this
// one needs none. The keyboard's camera keys give the pictures of the steps
// they stand for.

#include "platform/draw/CSvgDC.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/cli/OutputPictures.h"
#include "tests/support/PixelPicture.h"
#include "tests/view/ViewTestSupport.h"

#include <QImage>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One step as the command line writes it and as the mouse gives it to the
// view: a drag of (dx, dy) pixels for --turn, wheel messages for --wheel
// (messages of them, as a wheel turned notch by notch sends them).
struct Step {
    const char* option;
    const char* value;
    int dx = 0;
    int dy = 0;
    short zDelta = 0;
    int messages = 1;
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
            for (int i = 0; i < step.messages; ++i) {
                view.OnMouseWheel(0, static_cast<short>(sign * step.zDelta), CPoint(50, 50));
            }
        } else {
            const CPoint from(100, 100);
            const CPoint to(from.x + sign * step.dx, from.y + sign * step.dy);
            Drag(view, from, to);
        }
    }
}

// The scene as the view shows it after steps through its handlers.
QImage PaintedScene(const std::string& scene, const std::vector<Step>& steps, int sign) {
    ViewFixture f;
    f.Load(scene);
    f.Start();
    Apply(f.view, steps, sign);
    return PictureOf(f);
}

// The example as the view shows it after steps through its handlers.
QImage Painted(const std::vector<Step>& steps, int sign) {
    return PaintedScene(ReadFile(kExample), steps, sign);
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

// A turn of more notches than one 16-bit wheel message carries (273) is the
// turn of a wheel that sends them notch by notch, and not the 273 notches of
// one message clamped.
TEST(OutputWheel, ATurnBeyondOneMessageIsTheTurnOfEveryNotch) {
    // A notch moves the camera 0.005 units: 600 stay within the view volume.
    std::string scene = ReadFile(kExample);
    const std::size_t at = scene.find("0.01 0.5");
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, 8, "0.01 0.005");
    const std::string path = WriteTestFile(scene);
    const std::string out = TestFilePath(".png");
    for (const int notches : {-600, 600}) {
        SCOPED_TRACE(notches);
        const ProgramRun run = RunOutput(out, {"--wheel", std::to_string(notches)}, path);
        ASSERT_EQ(run.status, 0) << run.err;
        const QImage written = ReadPicture(out);
        const short notch = notches < 0 ? -120 : 120;
        EXPECT_TRUE(pixel::Same(written, PaintedScene(scene, {{"", "", 0, 0, notch, 600}}, 1),
                                "every-notch"));
        EXPECT_FALSE(written == PaintedScene(scene, {{"", "", 0, 0, notch, 273}}, 1));
    }
}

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
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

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
        // The standard views and Orthographic, on the top row and the keypad.
        KeysCase{"One",
                 {{Qt::Key_Right}, {Qt::Key_1}},
                 {"--turn", "10,0", "--view", "front"},
                 {"--turn", "10,0"}},
        KeysCase{"CtrlOne", {{Qt::Key_1, kCtrl}}, {"--view", "back"}, {"--view", "front"}},
        KeysCase{"Three", {{Qt::Key_3}}, {"--view", "right"}, {"--view", "left"}},
        KeysCase{"KeypadCtrlThree",
                 {{Qt::Key_3, kKeypad | kCtrl}},
                 {"--view", "left"},
                 {"--view", "right"}},
        KeysCase{"KeypadSeven", {{Qt::Key_7, kKeypad}}, {"--view", "top"}, {"--view", "bottom"}},
        KeysCase{"CtrlSeven", {{Qt::Key_7, kCtrl}}, {"--view", "bottom"}, {"--view", "top"}},
        KeysCase{"Nine", {{Qt::Key_9}}, {"--view", "iso"}, {"--view", "front"}},
        KeysCase{"Five",
                 {{Qt::Key_Right}, {Qt::Key_5}, {Qt::Key_Minus}},
                 {"--turn", "10,0", "--ortho", "--wheel", "-1"},
                 {"--turn", "10,0", "--wheel", "-1"}},
        KeysCase{"KeypadFiveTwice",
                 {{Qt::Key_5, kKeypad}, {Qt::Key_5, kKeypad}, {Qt::Key_Right}},
                 {"--ortho", "--ortho", "--turn", "10,0"},
                 {"--ortho", "--turn", "10,0"}},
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

// --pan against a middle-button drag and a Shift + left drag of the same
// pixels, --rotate against the view's turn by an angle, --view against the
// menu's standard view; the opposite step gives another picture.
struct ViewStepCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> opposite;
    void (*apply)(COskeltView& view);
};

void PrintTo(const ViewStepCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewSteps : public testing::TestWithParam<ViewStepCase> {};

TEST_P(ViewSteps, MoveTheCameraAsTheViewsHandlersDo) {
    const ViewStepCase& c = GetParam();
    const QImage written = Written(c.args, ".png");
    ViewFixture f;
    f.Load(ReadFile(kExample));
    f.Start();
    c.apply(f.view);
    EXPECT_TRUE(pixel::Same(written, PictureOf(f), "after-the-handlers"));
    EXPECT_FALSE(written == Written(c.opposite, ".opposite.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ViewSteps,
    testing::Values(ViewStepCase{"PanMiddle",
                                 {"--turn", "20,5", "--pan", "40,-25"},
                                 {"--turn", "20,5", "--pan", "-40,25"},
                                 [](COskeltView& view) {
                                     Drag(view, CPoint(0, 0), CPoint(20, 5));
                                     view.OnMButtonDown(MK_MBUTTON, CPoint(300, 200));
                                     view.OnMouseMove(MK_MBUTTON, CPoint(320, 190));
                                     view.OnMouseMove(MK_MBUTTON, CPoint(340, 175));
                                     view.OnMButtonUp(0, CPoint(340, 175));
                                 }},
                    ViewStepCase{"PanShiftLeft",
                                 {"--pan", "-30,12", "--wheel", "2"},
                                 {"--pan", "30,-12", "--wheel", "2"},
                                 [](COskeltView& view) {
                                     view.OnLButtonDown(MK_LBUTTON | MK_SHIFT, CPoint(100, 100));
                                     view.OnMouseMove(MK_LBUTTON, CPoint(70, 112));
                                     view.OnLButtonUp(0, CPoint(70, 112));
                                     view.OnMouseWheel(0, 2 * WHEEL_DELTA, CPoint());
                                 }},
                    ViewStepCase{"OrthoPan",
                                 {"--ortho", "--pan", "15,15"},
                                 {"--ortho", "--pan", "-15,-15"},
                                 [](COskeltView& view) {
                                     view.OnCmdMsg(COskeltView::ID_VIEW_ORTHOGRAPHIC);
                                     view.OnMButtonDown(MK_MBUTTON, CPoint(0, 0));
                                     view.OnMouseMove(MK_MBUTTON, CPoint(15, 15));
                                     view.OnMButtonUp(0, CPoint(15, 15));
                                 }},
                    ViewStepCase{"RotateX",
                                 {"--rotate", "x,25"},
                                 {"--rotate", "x,-25"},
                                 [](COskeltView& view) { view.Rotate(0, 25); }},
                    ViewStepCase{"RotateZAfterY",
                                 {"--rotate", "y,40", "--rotate", "z,-15.5"},
                                 {"--rotate", "y,-40", "--rotate", "z,15.5"},
                                 [](COskeltView& view) {
                                     view.Rotate(1, 40);
                                     view.Rotate(2, -15.5);
                                 }},
                    ViewStepCase{
                        "ViewTopAfterPan",
                        {"--pan", "30,30", "--view", "top"},
                        {"--pan", "30,30", "--view", "bottom"},
                        [](COskeltView& view) { view.OnCmdMsg(COskeltView::ID_VIEW_TOP); }}),
    [](const testing::TestParamInfo<ViewStepCase>& info) { return std::string(info.param.name); });

} // namespace
