#include "app/cli/CommandLine.h"
#include "app/cli/CommandLineOptions.h"
#include "app/cli/FramePattern.h"
#include "platform/core/CString.h"
#include "platform/draw/PictureFormat.h"
#include "platform/window/DDX_Text.h"
#include "scene/SceneLineScanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

using Mode = CommandLine::Mode;
using Kind = CameraStep::Kind;

CameraStep Turn(int dx, int dy) {
    CameraStep s;
    s.kind = Kind::turn;
    s.dx = dx;
    s.dy = dy;
    return s;
}

CameraStep Wheel(int zDelta) {
    CameraStep s;
    s.kind = Kind::wheel;
    s.zDelta = zDelta;
    return s;
}

CameraStep Params(double r, double d, double zNear, double zFar) {
    CameraStep s;
    s.kind = Kind::params;
    s.r = r;
    s.d = d;
    s.zNear = zNear;
    s.zFar = zFar;
    return s;
}

CameraStep Initialize() {
    return CameraStep{};
}

CameraStep ViewStep(Kind kind) {
    CameraStep s;
    s.kind = kind;
    return s;
}

CameraStep View(StandardView view) {
    CameraStep s = ViewStep(Kind::view);
    s.view = view;
    return s;
}

CameraStep Pan(int dx, int dy) {
    CameraStep s = ViewStep(Kind::pan);
    s.dx = dx;
    s.dy = dy;
    return s;
}

CameraStep Rotate(int axis, double degrees) {
    CameraStep s = ViewStep(Kind::rotate);
    s.axis = axis;
    s.degrees = degrees;
    return s;
}

CameraStep Turntable(int frames) {
    CameraStep s = ViewStep(Kind::turntable);
    s.frames = frames;
    s.times = frames - 1;
    return s;
}

CameraStep CameraFrom(const std::string& file) {
    CameraStep s = ViewStep(Kind::camera);
    s.file = file;
    return s;
}

CameraStep Times(CameraStep step, int times) {
    step.times = times;
    return step;
}

// The text a line of the manual page's font macros shows: '.BI \-\-set " NAME" =
// VALUE' shows "--set NAME=VALUE"; a line of another kind is empty.
std::string ManShown(const std::string& line) {
    const std::string macro = line.substr(0, line.find(' '));
    if (macro.size() < 2 || macro.size() > 3 || macro[0] != '.' || line.size() <= macro.size()) {
        return {};
    }
    std::vector<std::string> args(1);
    bool quoted = false;
    for (const char ch : line.substr(macro.size() + 1)) {
        if (ch == '"') {
            quoted = !quoted;
        } else if (ch == ' ' && !quoted) {
            args.emplace_back();
        } else {
            args.back() += ch;
        }
    }
    // .B and .I show their words apart, the others alternate fonts without a space.
    std::string shown;
    for (const std::string& arg : args) {
        shown += macro.size() == 2 && !shown.empty() ? " " : "";
        shown += arg;
    }
    for (std::size_t dash = shown.find("\\-"); dash != std::string::npos;
         dash = shown.find("\\-", dash)) {
        shown.erase(dash, 1);
    }
    return shown;
}

struct Valid {
    std::vector<std::string> args;
    Mode mode;
    std::string scene;
    std::string output;
    std::vector<CameraStep> steps;
};

TEST(CommandLine, ReadsEveryMode) {
    const Valid cases[] = {
        {{}, Mode::window, "", "", {}},
        {{"scene.txt"}, Mode::window, "scene.txt", "", {}},
        {{"--info", "a.txt"}, Mode::info, "a.txt", "", {}},
        {{"a.txt", "--info"}, Mode::info, "a.txt", "", {}},
        {{"--info", "--", "-odd name"}, Mode::info, "-odd name", "", {}},
        {{"--output", "out.png", "a.txt"}, Mode::output, "a.txt", "out.png", {}},
        {{"--output", "out.png", "--turn", "10,-5", "--wheel", "1.5", "--initialize", "--params",
          "0.02,2,1.5,20", "--turn", "+3,0", "--wheel", "-0.004", "a.txt", "--wheel", "0.005"},
         Mode::output,
         "a.txt",
         "out.png",
         {Turn(10, -5), Wheel(180), Initialize(), Params(0.02, 2, 1.5, 20), Turn(3, 0), Wheel(0),
          Wheel(1)}},
        {{"--wheel", "-2", "a.txt", "--output", "o.png"},
         Mode::output,
         "a.txt",
         "o.png",
         {Wheel(-240)}},
        {{"--output", "spin-%03d.png", "--turn", "10,0", "--repeat", "36", "a.txt"},
         Mode::output,
         "a.txt",
         "spin-%03d.png",
         {Times(Turn(10, 0), 36)}},
        {{"--output", "o.png", "--wheel", "1", "--repeat", "1", "--initialize", "--repeat", "3",
          "--turn", "1,1", "a.txt"},
         Mode::output,
         "a.txt",
         "o.png",
         {Wheel(120), Times(Initialize(), 3), Turn(1, 1)}},
        {{"--output", "o.png", "--turn", "1,0", "--repeat", "100000", "a.txt"},
         Mode::output,
         "a.txt",
         "o.png",
         {Times(Turn(1, 0), 100000)}},
        {{"--output", "o.png", "--view", "top", "--ortho", "--pan", "-3,+4", "--rotate", "z,-7.5",
          "--view", "iso", "--repeat", "2", "--rotate", "x,1e1", "--turntable", "36", "a.txt"},
         Mode::output,
         "a.txt",
         "o.png",
         {View(StandardView::top), ViewStep(Kind::ortho), Pan(-3, 4), Rotate(2, -7.5),
          Times(View(StandardView::isometric), 2), Rotate(0, 10), Turntable(36)}},
        {{"--output", "f%d.png", "--ortho", "--repeat", "3", "--turntable", "1", "a.txt"},
         Mode::output,
         "a.txt",
         "f%d.png",
         {Times(ViewStep(Kind::ortho), 3), Turntable(1)}},
        {{"--output", "o.png", "--camera", "-", "--camera", "a.png", "--repeat", "2", "s.txt"},
         Mode::output,
         "s.txt",
         "o.png",
         {CameraFrom("-"), Times(CameraFrom("a.png"), 2)}},
        {{"--help"}, Mode::help, "", "", {}},
        {{"-h"}, Mode::help, "", "", {}},
        {{"--info", "a.txt", "--version"}, Mode::version, "", "", {}},
        // An option's value after "=", which may itself hold one.
        {{"--output=o=1.png", "--turn=10,-5", "--repeat=2", "--wheel=-1", "a.txt"},
         Mode::output,
         "a.txt",
         "o=1.png",
         {Times(Turn(10, -5), 2), Wheel(-120)}},
        {{"--", "--output=o.png"}, Mode::window, "--output=o.png", "", {}},
    };
    for (const Valid& c : cases) {
        std::ostringstream name;
        for (const std::string& a : c.args) {
            name << a << ' ';
        }
        CommandLine line;
        std::string error;
        ASSERT_TRUE(line.Parse(c.args, error)) << name.str() << ": " << error;
        EXPECT_EQ(line.GetMode(), c.mode) << name.str();
        EXPECT_EQ(line.GetScenePath(), c.scene) << name.str();
        EXPECT_EQ(line.GetOutputPath(), c.output) << name.str();
        EXPECT_EQ(line.GetSteps(), c.steps) << name.str();
    }
}

// The ways of drawing go anywhere among the steps and change none of them.
TEST(CommandLine, ReadsTheScaleAndSmoothLines) {
    const struct {
        std::vector<std::string> args;
        double scale;
        bool smooth;
    } cases[] = {
        {{"--output", "o.png", "a.txt"}, 1, false},
        {{"--output", "o.png", "--scale", "2", "a.txt"}, 2, false},
        {{"--output", "o.png", "--turn", "1,0", "--scale", "1.5", "--smooth", "a.txt"}, 1.5, true},
        {{"--smooth", "a.txt", "--output", "o.png"}, 1, true},
        {{"--output", "o.png", "--scale", "0.5", "a.txt"}, 0.5, false},
        {{"--output", "o.png", "--scale", "8", "a.txt"}, 8, false},
        {{"--output", "o.png", "--scale", "1.25e0", "a.txt"}, 1.25, false},
    };
    for (const auto& c : cases) {
        CommandLine line;
        std::string error;
        ASSERT_TRUE(line.Parse(c.args, error)) << error;
        EXPECT_EQ(line.GetMode(), Mode::output);
        EXPECT_EQ(line.GetScale(), c.scale);
        EXPECT_EQ(line.IsSmooth(), c.smooth);
    }
    CommandLine line;
    std::string error;
    ASSERT_TRUE(line.Parse(
        {"--output", "o.png", "--turn", "1,0", "--scale", "2", "--turn", "0,1", "a.txt"}, error));
    EXPECT_EQ(line.GetSteps(), (std::vector<CameraStep>{Turn(1, 0), Turn(0, 1)}));
}

TEST(CommandLine, ReadsHiddenLines) {
    const struct {
        std::vector<std::string> args;
        HiddenLineMode mode;
    } cases[] = {
        {{"--output", "o.png", "a.txt"}, HiddenLineMode::showAll},
        {{"--output", "o.png", "--hidden", "dim", "a.txt"}, HiddenLineMode::dim},
        {{"--hidden=hide", "--turn", "1,0", "--output", "o.svg", "a.txt"}, HiddenLineMode::hide},
    };
    for (const auto& c : cases) {
        CommandLine line;
        std::string error;
        ASSERT_TRUE(line.Parse(c.args, error)) << error;
        EXPECT_EQ(line.GetHiddenLines(), c.mode);
    }
}

TEST(CommandLine, RefusesBadArgumentsWithAReason) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=1"}, "unknown option --bogus"},
        {{"--dark", "a.txt"}, "--dark needs --output"},
        {{"--thumbnail", "128", "a.txt"}, "--thumbnail needs --output"},
        {{"--output", "o.svg", "--thumbnail", "128", "a.txt"},
         "--thumbnail makes a raster picture, not an SVG"},
        {{"--output", "o.png", "--thumbnail", "0", "a.txt"},
         "--thumbnail wants a size in pixels from 1 to 16384, not \"0\""},
        {{"--output", "o.png", "--thumbnail", "12.5", "a.txt"},
         "--thumbnail wants a size in pixels from 1 to 16384, not \"12.5\""},
        {{"--output", "o.png", "--dark", "--dark", "a.txt"}, "--dark is given twice"},
        {{"--version", "--bogus"}, "nothing may follow --version, not even --bogus"},
        {{"--help", "a.txt"}, "nothing may follow --help, not even a.txt"},
        {{"-h", "-h"}, "nothing may follow -h, not even -h"},
        {{"--help=all"}, "--help takes no value"},
        {{"--output", "o.png", "--smooth=yes", "a.txt"}, "--smooth takes no value"},
        {{"--info=a.txt"}, "--info takes no value"},
        {{"--output=", "a.txt"}, "--output needs a file name"},
        {{"--output=o.png", "--scale=", "a.txt"},
         "--scale wants a device pixel ratio from 0.5 to 8, not \"\""},
        {{"-i", "a.txt"}, "unknown option -i"},
        {{"--info"}, "--info needs a scene file"},
        {{"--info", "a.txt", "b.txt"}, "more than one scene file: a.txt, b.txt"},
        {{"a.txt", "b.txt"}, "more than one scene file: a.txt, b.txt"},
        {{"--info", "a.txt", "--info", "a.txt"}, "--info is given twice"},
        {{"--output"}, "--output needs a value"},
        {{"--output", "o.png"}, "--output needs a scene file"},
        {{"--output", "", "a.txt"}, "--output needs a file name"},
        {{"--output", "o.png", "--output", "p.png", "a.txt"}, "--output is given twice"},
        {{"--info", "a.txt", "--output", "o.png"}, "--info and --output cannot be combined"},
        {{"--info", "a.txt", "--initialize"},
         "camera steps (--turn, --wheel, --params, --initialize) need --output"},
        {{"--turn", "1,2", "a.txt"},
         "camera steps (--turn, --wheel, --params, --initialize) need --output"},
        {{"--output", "o.png", "a.txt", "--turn"}, "--turn needs a value"},
        {{"--output", "o.png", "a.txt", "--turn", "1"},
         "--turn wants two whole numbers of pixels, DX,DY, not \"1\""},
        {{"--output", "o.png", "a.txt", "--turn", "1.5,2"},
         "--turn wants two whole numbers of pixels, DX,DY, not \"1.5,2\""},
        {{"--output", "o.png", "a.txt", "--turn", "1,2,3"},
         "--turn wants two whole numbers of pixels, DX,DY, not \"1,2,3\""},
        {{"--output", "o.png", "a.txt", "--turn", "1,99999999999"},
         "--turn wants two whole numbers of pixels, DX,DY, not \"1,99999999999\""},
        {{"--output", "o.png", "a.txt", "--wheel", "x"},
         "--wheel wants a number of notches, not \"x\""},
        {{"--output", "o.png", "a.txt", "--wheel", "inf"},
         "--wheel wants a number of notches, not \"inf\""},
        {{"--output", "o.png", "a.txt", "--wheel", "1e"},
         "--wheel wants a number of notches, not \"1e\""},
        {{"--output", "o.png", "a.txt", "--wheel", "20000000"},
         "--wheel wants a number of notches, not \"20000000\""},
        {{"--output", "o.png", "a.txt", "--params", "1,2,3"},
         "--params wants four numbers, R,D,ZNEAR,ZFAR, not \"1,2,3\""},
        {{"--output", "o.png", "a.txt", "--params", "1,2,,4"},
         "--params wants four numbers, R,D,ZNEAR,ZFAR, not \"1,2,,4\""},
        {{"--output", "o.png", "a.txt", "--params", "0.01,1,0,4"},
         "--params: zNear must be positive"},
        {{"--output", "o.png", "a.txt", "--params", "0.01,1,4,4"},
         "--params: zFar must be greater than zNear"},
        {{"--output", "o.png", "a.txt", "--scale"}, "--scale needs a value"},
        {{"--output", "o.png", "a.txt", "--scale", "0.49"},
         "--scale wants a device pixel ratio from 0.5 to 8, not \"0.49\""},
        {{"--output", "o.png", "a.txt", "--scale", "8.01"},
         "--scale wants a device pixel ratio from 0.5 to 8, not \"8.01\""},
        {{"--output", "o.png", "a.txt", "--scale", "-2"},
         "--scale wants a device pixel ratio from 0.5 to 8, not \"-2\""},
        {{"--output", "o.png", "a.txt", "--scale", "2x"},
         "--scale wants a device pixel ratio from 0.5 to 8, not \"2x\""},
        {{"--output", "o.png", "a.txt", "--scale", "nan"},
         "--scale wants a device pixel ratio from 0.5 to 8, not \"nan\""},
        {{"--output", "o.png", "--scale", "2", "--scale", "2", "a.txt"}, "--scale is given twice"},
        {{"--output", "o.png", "--smooth", "--smooth", "a.txt"}, "--smooth is given twice"},
        {{"--scale", "2", "a.txt"}, "--scale needs --output"},
        {{"--info", "a.txt", "--smooth"}, "--smooth needs --output"},
        {{"--hidden", "hide", "a.txt"}, "--hidden needs --output"},
        {{"--output", "o.png", "--hidden", "all", "a.txt"},
         "--hidden wants dim or hide, not \"all\""},
        {{"--output", "o.png", "--hidden", "dim", "--hidden", "dim", "a.txt"},
         "--hidden is given twice"},
        {{"--output", "o.png", "--scale", "2", "--repeat", "2", "a.txt"},
         "--repeat must follow a camera step (--turn, --wheel, --params or --initialize)"},
        {{""}, "the scene file name is empty"},
        {{"--view", "top", "a.txt"}, "--view is a camera step and needs --output"},
        {{"--output", "o.jpg", "--transparent", "a.txt"},
         "--transparent needs a PNG or SVG picture: JPEG, BMP and PPM have no transparency"},
        {{"--output", "f-%d.bmp", "--transparent", "a.txt"},
         "--transparent needs a PNG or SVG picture: JPEG, BMP and PPM have no transparency"},
        {{"--transparent", "a.txt"}, "--transparent needs --output"},
        {{"--output", "o.png", "--transparent", "--transparent", "a.txt"},
         "--transparent is given twice"},
        {{"--output", "o.png", "--size", "200", "a.txt"},
         "--size wants two whole numbers of pixels, W,H, not \"200\""},
        {{"--output", "o.png", "--size", "2.5,3", "a.txt"},
         "--size wants two whole numbers of pixels, W,H, not \"2.5,3\""},
        {{"--size", "20,30", "a.txt"}, "--size needs --info or --output"},
        {{"--output", "o.png", "a.txt", "--camera", ""},
         "--camera needs a file name, or - for standard input"},
        {{"--info", "a.txt", "--turntable", "3"},
         "--turntable is a camera step and needs --output"},
        {{"--output", "o.png", "a.txt", "--view", "Front"},
         "--view wants front, back, left, right, top, bottom or iso, not \"Front\""},
        {{"--output", "o.png", "a.txt", "--view"}, "--view needs a value"},
        {{"--output", "o.png", "a.txt", "--pan", "1"},
         "--pan wants two whole numbers of pixels, DX,DY, not \"1\""},
        {{"--output", "o.png", "a.txt", "--pan", "0.5,1"},
         "--pan wants two whole numbers of pixels, DX,DY, not \"0.5,1\""},
        {{"--output", "o.png", "a.txt", "--rotate", "w,10"},
         "--rotate wants an axis and an angle in degrees, x|y|z,DEGREES, not \"w,10\""},
        {{"--output", "o.png", "a.txt", "--rotate", "xy,10"},
         "--rotate wants an axis and an angle in degrees, x|y|z,DEGREES, not \"xy,10\""},
        {{"--output", "o.png", "a.txt", "--rotate", "y"},
         "--rotate wants an axis and an angle in degrees, x|y|z,DEGREES, not \"y\""},
        {{"--output", "o.png", "a.txt", "--rotate", "y,inf"},
         "--rotate wants an axis and an angle in degrees, x|y|z,DEGREES, not \"y,inf\""},
        {{"--output", "o.png", "a.txt", "--turntable", "0"},
         "--turntable wants a whole number of frames from 1 to 100000, not \"0\""},
        {{"--output", "o.png", "a.txt", "--turntable", "100001"},
         "--turntable wants a whole number of frames from 1 to 100000, not \"100001\""},
        {{"--output", "o.png", "a.txt", "--turntable", "36", "--repeat", "2"},
         "--repeat cannot follow --turntable, which makes its frames itself"},
        {{"--output", "o.png", "a.txt", "--turn", "1,0", "--repeat", "60000", "--turntable",
          "40002"},
         "more than 100000 camera steps in all, --repeat included"},
        {{"--output", "o.png", "--repeat", "2", "a.txt"},
         "--repeat must follow a camera step (--turn, --wheel, --params or --initialize)"},
        {{"--output", "o.png", "--turn", "1,0", "a.txt", "--repeat", "2"},
         "--repeat must follow a camera step (--turn, --wheel, --params or --initialize)"},
        {{"--output", "o.png", "--turn", "1,0", "--repeat", "2", "--repeat", "3", "a.txt"},
         "--repeat must follow a camera step (--turn, --wheel, --params or --initialize)"},
        {{"--output", "o.png", "--initialize", "--", "--repeat", "a.txt"},
         "more than one scene file: --repeat, a.txt"},
        {{"--output", "o.png", "a.txt", "--turn", "1,0", "--repeat"}, "--repeat needs a value"},
        {{"--output", "o.png", "a.txt", "--turn", "1,0", "--repeat", "0"},
         "--repeat wants a whole number of times from 1 to 100000, not \"0\""},
        {{"--output", "o.png", "a.txt", "--turn", "1,0", "--repeat", "-3"},
         "--repeat wants a whole number of times from 1 to 100000, not \"-3\""},
        {{"--output", "o.png", "a.txt", "--turn", "1,0", "--repeat", "100001"},
         "--repeat wants a whole number of times from 1 to 100000, not \"100001\""},
        {{"--output", "o.png", "a.txt", "--turn", "1,0", "--repeat", "99999999999"},
         "--repeat wants a whole number of times from 1 to 100000, not \"99999999999\""},
        {{"--output", "o.png", "a.txt", "--turn", "1,0", "--repeat", "2.5"},
         "--repeat wants a whole number of times from 1 to 100000, not \"2.5\""},
        {{"--output", "o.png", "a.txt", "--turn", "1,0", "--repeat", "60000", "--wheel", "1",
          "--repeat", "40000", "--initialize"},
         "more than 100000 camera steps in all, --repeat included"},
        {{"--info", "a.txt", "--turn", "1,0", "--repeat", "2"},
         "camera steps (--turn, --wheel, --params, --initialize) need --output"},
        {{"--output", "a%d-%d.png", "a.txt"},
         "--output \"a%d-%d.png\": more than one frame number (%d or %0Nd)"},
        {{"--output", "spin-%03d.gif", "a.txt"},
         "--output \"spin-%03d.gif\": the frames' names must end in .png, .bmp, .ppm, .jpg, "
         ".jpeg or .svg"},
        {{"--output", "100%-%d.png", "a.txt"},
         "--output \"100%-%d.png\": a % begins %d or %0Nd (the frame number, N from 1 to 9) or %% "
         "(one %)"},
    };
    for (const auto& c : cases) {
        CommandLine line;
        std::string error;
        EXPECT_FALSE(line.Parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// Every format of the table is one --output writes, alone or as frames, that
// its help names and whose transparency and kind the checks of --transparent
// and --thumbnail know.
TEST(CommandLine, TakesEveryPictureFormat) {
    const std::string help = CommandLine::Help();
    const std::string output = help.substr(help.find("\n  --output OUT.png "));
    const std::string outputHelp = output.substr(0, output.find("\n  --output OUT-%03d.png"));
    const std::string transparency = "--transparent needs a PNG or SVG picture: JPEG, BMP and PPM "
                                     "have no transparency";
    for (const PictureFormat& format : PictureFormat::All()) {
        for (std::string_view extension : format.extensions) {
            if (extension.empty()) {
                continue;
            }
            SCOPED_TRACE(std::string(extension));
            std::string frames = "f-%02d.";
            frames += extension;
            CommandLine line;
            std::string error;
            ASSERT_TRUE(line.Parse({"--output", frames, "a.txt"}, error)) << error;
            EXPECT_EQ(line.GetOutput().GetFormat().id, format.id);
            EXPECT_EQ(line.Parse({"--output", frames, "--transparent", "a.txt"}, error),
                      format.transparency);
            // The message names each format on its side of the colon.
            const std::size_t named = transparency.find(std::string(" ") += format.name);
            EXPECT_EQ(named < transparency.find(':'), format.transparency);
            EXPECT_EQ(line.Parse({"--output", frames, "--thumbnail", "9", "a.txt"}, error),
                      !format.IsVector());
        }
        EXPECT_NE(outputHelp.find(std::string(".") += format.extensions[0]), std::string::npos)
            << format.name;
    }
}

// One reading of numbers for the scene file, the Parameters dialog and the
// command line. The scene and the dialog skip white space before a number and
// ignore what follows it; an argument of the command line must be the number
// and nothing else.
TEST(CommandLine, ReadsNumbersAsTheSceneFileAndTheDialogDo) {
    const struct {
        const char* text;
        bool number;      // in a scene file and in the dialog
        double value;     // then
        bool wholeNumber; // nothing before or after it: the command line takes it too
    } cases[] = {
        {"0.25", true, 0.25, true},
        {"-1.5e3", true, -1500, true},
        {"+.5", true, 0.5, true},
        {"7.", true, 7, true},
        {"1e-400", true, 0, true},
        {"4.9406564584124654e-324", true, 4.9406564584124654e-324, true},
        {"1.7976931348623157e308", true, 1.7976931348623157e308, true},
        {"2e", true, 2, false},
        {"2.5cm", true, 2.5, false},
        {"1,5", true, 1, false},
        {"0x10", true, 0, false},
        {" 3", true, 3, false},
        {"1e999", false, 0, false},
        {"-1e400", false, 0, false},
        {"inf", false, 0, false},
        {"nan", false, 0, false},
        {".", false, 0, false},
        {"", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const CString text = CString::FromUtf8(c.text);

        double scene = -12345;
        SceneLineScanner scanner(text.GetString());
        EXPECT_EQ(scanner.ScanReal(scene) == SceneLineScanner::matched, c.number);
        double dialog = -12345;
        EXPECT_EQ(ParseDoubleFromEdit(text, dialog), c.number);
        if (c.number) {
            EXPECT_EQ(scene, c.value);
            EXPECT_EQ(dialog, c.value);
        }

        CommandLine line;
        std::string error;
        const bool parsed = line.Parse(
            {"--output", "o.png", "--params", std::string(c.text) + ",1,1,2", "a.txt"}, error);
        EXPECT_EQ(parsed, c.wholeNumber) << error;
        if (parsed) {
            ASSERT_EQ(line.GetSteps().size(), 1u);
            EXPECT_EQ(line.GetSteps()[0].r, c.value);
        }
    }
}

// What a % of --output's name stands for, and which names are refused.
TEST(CommandLine, ReadsTheFrameNumberOfTheOutputsName) {
    using Format = PictureFormat::Id;
    const struct {
        const char* text;
        bool valid;
        bool sequence = false;
        const char* frame0 = "";
        const char* frame12 = "";
        Format format = Format::png;
        bool vector = false;
    } cases[] = {
        {"spin-%d.png", true, true, "spin-0.png", "spin-12.png", Format::png},
        {"spin-%03d.png", true, true, "spin-000.png", "spin-012.png", Format::png},
        {"%01d.bmp", true, true, "0.bmp", "12.bmp", Format::bmp},
        {"f%09d.ppm", true, true, "f000000000.ppm", "f000000012.ppm", Format::ppm},
        {"dir-%d/f.JPG", true, true, "dir-0/f.JPG", "dir-12/f.JPG", Format::jpeg},
        {"100%%-%02d.jpeg", true, true, "100%-00.jpeg", "100%-12.jpeg", Format::jpeg},
        {"p\xe9-%d.png", true, true, "p\xe9-0.png", "p\xe9-12.png", Format::png},
        {"spin-%02d.svg", true, true, "spin-00.svg", "spin-12.svg", Format::svg, true},
        // No frame number: one picture, the name as it stands.
        {"out.png", true, false, "out.png", "out.png", Format::png},
        {"100%%.bmp", true, false, "100%%.bmp", "100%%.bmp", Format::bmp},
        {"%%d.png", true, false, "%%d.png", "%%d.png", Format::png},
        {"100%.png", true, false, "100%.png", "100%.png", Format::png},
        {"a%", true, false, "a%", "a%", Format::png},
        {"a%%%.png", true, false, "a%%%.png", "a%%%.png", Format::png},
        {"a%.png", true, false, "a%.png", "a%.png", Format::png},
        {"out", true, false, "out", "out", Format::png},
        {"tmp.Xy12Ab", true, false, "tmp.Xy12Ab", "tmp.Xy12Ab", Format::png},
        {"out.gif", true, false, "out.gif", "out.gif", Format::png},
        {"out.SVG", true, false, "out.SVG", "out.SVG", Format::svg, true},
        {"out.svgz", true, false, "out.svgz", "out.svgz", Format::png},
        // Refused.
        {"a%d%d.png", false},
        {"a%d-%03d.png", false},
        {"a%d.gif", false},
        {"a%d", false},
        {"a-%d.png.tmp", false},
        {"a%3d.png", false},
        {"a%00d.png", false},
        {"a%010d.png", false},
        {"a%0d.png", false},
        {"a%-3d.png", false},
        {"a%ld.png", false},
        {"a%.3d.png", false},
        {"a% d.png", false},
        {"a%'d.png", false},
        {"a%1$d.png", false},
        {"a%5.3d.png", false},
        {"a%s.png", false},
        {"a%s-%d.png", false},
        {"a%-%d.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FramePattern pattern;
        std::string error;
        ASSERT_EQ(pattern.Parse(c.text, error), c.valid) << error;
        if (!c.valid) {
            EXPECT_EQ(error.rfind(std::string("--output \"") + c.text + "\": ", 0), 0u) << error;
            continue;
        }
        EXPECT_EQ(pattern.IsSequence(), c.sequence);
        EXPECT_EQ(pattern.NameOf(0), c.frame0);
        EXPECT_EQ(pattern.NameOf(12), c.frame12);
        EXPECT_EQ(pattern.GetFormat().id, c.format);
        EXPECT_EQ(pattern.GetFormat().IsVector(), c.vector);
    }
    FramePattern wide;
    std::string error;
    ASSERT_TRUE(wide.Parse("f-%02d.png", error));
    EXPECT_EQ(wide.NameOf(100000), "f-100000.png");
}

TEST(CommandLine, SetChangesTheNumbersOfTheScene) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(
        line.Parse({"--set", "2.e1=0.3", "--info", "--set", "picture=1024,768", "s.txt"}, error))
        << error;
    ASSERT_EQ(line.GetSettings().size(), 3U);
    EXPECT_EQ(line.GetSettings()[0].field, SceneField::Of(1, SceneField::e1));
    EXPECT_EQ(line.GetSettings()[0].value, 0.3);
    EXPECT_EQ(line.GetSettings()[2].field, SceneField::kHeight);
    EXPECT_EQ(line.GetSettings()[2].value, 768);
    ASSERT_TRUE(line.Parse({"--output", "a.png", "--set", "1.meridians=3", "s.txt"}, error));
    EXPECT_EQ(line.GetSettings().size(), 1U);

    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--set", "2.e1=0.3", "s.txt"},
                                               {"--info", "--set", "2.e1", "s.txt"},
                                               {"--info", "--set", "7.e1=1", "s.txt"},
                                               {"--info", "s.txt", "--set"}}) {
        EXPECT_FALSE(line.Parse(args, error)) << args[1];
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(line.Parse({"--set", "r=1", "s.txt"}, error));
    EXPECT_EQ(error, "--set needs --info or --output");
}

TEST(CommandLine, HelpHasALineForEveryOption) {
    const std::string help = CommandLine::Help();
    for (const char* option : {"--info SCENE",
                               "--output OUT.png",
                               "--output OUT-%03d.png",
                               "--turn DX,DY",
                               "--wheel NOTCHES",
                               "--params R,D,ZNEAR,ZFAR",
                               "--initialize",
                               "--repeat N",
                               "--scale S",
                               "--smooth",
                               "--hidden dim|hide",
                               "--set NAME=VALUE",
                               "--view VIEW",
                               "--ortho",
                               "--pan DX,DY",
                               "--rotate AXIS,DEGREES",
                               "--turntable N",
                               "--camera FILE",
                               "--dark",
                               "--thumbnail N",
                               "--transparent",
                               "--size W,H",
                               "-h, --help",
                               "--version"}) {
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
    // A terminal of 80 columns shows every line whole.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
    }
    EXPECT_EQ(help.rfind(CommandLine::Usage(), 0), 0u);
    EXPECT_EQ(CommandLine::Version(), "oskelt " OSKELT_PROJECT_VERSION);
}

// Every row of the table is an option that parsing knows, with or without a
// value as the row says, and that the usage and --help show.
TEST(CommandLine, ReadsAndShowsEveryOptionOfTheTable) {
    const std::string usage = CommandLine::Usage();
    const std::string help = CommandLine::Help();
    for (const CommandLineOption& option : CommandLineOptions::All()) {
        const std::string name(option.name);
        SCOPED_TRACE(name);
        CommandLine line;
        std::string error;
        line.Parse({name}, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
        EXPECT_EQ(error == name + " needs a value", option.value) << error;
        if (!option.value) {
            EXPECT_FALSE(line.Parse({name + "=1"}, error));
            EXPECT_EQ(error, name + " takes no value");
        }
        if (!option.alias.empty()) {
            EXPECT_TRUE(line.Parse({std::string(option.alias)}, error)) << error;
        }
        EXPECT_NE(help.find((std::string("\n  ") += option.Shown()) += ' '), std::string::npos);
        const std::string inUsage = option.synopsis == CommandLineOption::Synopsis::mode ||
                                            option.synopsis == CommandLineOption::Synopsis::alone
                                        ? std::string(" ") += name
                                        : (std::string("[") += option.Shown()) += ']';
        EXPECT_NE(usage.find(inUsage), std::string::npos) << inUsage;
    }
}

// The manual page has an entry for every option, as --help shows it, and
// names no long option that is not one.
TEST(CommandLine, TheManualPageHasEveryOptionAndNoOther) {
    std::ifstream page(OSKELT_MAN_PAGE);
    ASSERT_TRUE(page.is_open()) << OSKELT_MAN_PAGE;
    std::set<std::string> tags;
    std::set<std::string> named;
    bool options = false;
    bool tag = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH ", 0) == 0) {
            options = line == ".SH OPTIONS";
        }
        if (options && tag) {
            tags.insert(ManShown(line));
        }
        tag = line == ".TP";
        for (std::size_t at = line.find("\\-\\-"); at != std::string::npos;
             at = line.find("\\-\\-", at + 1)) {
            std::size_t end = at + 4;
            while (end < line.size() && (std::islower(static_cast<unsigned char>(line[end])) != 0 ||
                                         line.compare(end, 2, "\\-") == 0)) {
                end += line[end] == '\\' ? 2 : 1;
            }
            named.insert(ManShown(std::string(".B ") += line.substr(at, end - at)));
        }
    }
    std::set<std::string> names;
    for (const CommandLineOption& option : CommandLineOptions::All()) {
        EXPECT_EQ(tags.count(option.Shown()), 1u) << option.Shown();
        names.insert(std::string(option.name));
    }
    for (const std::string& name : named) {
        EXPECT_EQ(names.count(name), 1u) << name << " is no option";
    }
    EXPECT_GE(named.size(), names.size());
}

// The README's account of the command line names every option.
TEST(CommandLine, TheReadmeNamesEveryOption) {
    std::ifstream file(OSKELT_README);
    ASSERT_TRUE(file.is_open()) << OSKELT_README;
    const std::string readme((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    for (const CommandLineOption& option : CommandLineOptions::All()) {
        const std::string name(option.name);
        bool named = false;
        // As a word: "--turn" is not named by "--turntable".
        for (std::size_t at = readme.find(name); at != std::string::npos && !named;
             at = readme.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            named =
                end == readme.size() ||
                (std::islower(static_cast<unsigned char>(readme[end])) == 0 && readme[end] != '-');
        }
        EXPECT_TRUE(named) << name;
    }
}

} // namespace
