/*
 * Checks that command lines which must be accepted turn into the right mode, scene, output, camera
 * steps and drawing options. Small builders make the expected camera steps. Each table row is
 * parsed by a fresh CommandLine, and its getters are then compared with the row. Steps are
 * compared as whole values, in order, so a field that a builder leaves at its default must also be
 * at its default after parsing.
 */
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

// A default-constructed step is already the initialize step, so a change to the defaults of
// CameraStep changes what this expects.
CameraStep Initialize() {
    return CameraStep{};
}

// Serves the kinds that carry no values, such as ortho, and is the starting point of the builders
// below that fill in more fields.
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

// The axis is an index: the cases expect x to be read as 0 and z as 2.
CameraStep Rotate(int axis, double degrees) {
    CameraStep s = ViewStep(Kind::rotate);
    s.axis = axis;
    s.degrees = degrees;
    return s;
}

// The first frame is taken before any movement, so the step is repeated once less than there are
// frames: 36 frames expect 35 times, and a single frame expects 0.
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

// Takes the step by value and returns the changed copy. It stands for a --repeat, which applies
// only to the step just before it; a --repeat of 1 must equal the step without one.
CameraStep Times(CameraStep step, int times) {
    step.times = times;
    return step;
}

// One accepted command line and all that it must yield. Strings and steps that the arguments do
// not set are expected to be empty.
struct Valid {
    std::vector<std::string> args;
    Mode mode;
    std::string scene;
    std::string output;
    std::vector<CameraStep> steps;
};

// The rows also fix how arguments combine: the scene may stand before, between or after the
// options, "--" makes the next argument a scene even if it begins with a dash, and --version after
// --info a.txt wins and leaves the scene empty.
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
        // The arguments joined by spaces, so that a failure tells which row it belongs to.
        std::ostringstream name;
        for (const std::string& a : c.args) {
            name << a << ' ';
        }
        CommandLine line;
        std::string error;
        // A refused row ends the test here, as the getters are meant to be read only after a
        // successful parse.
        ASSERT_TRUE(line.Parse(c.args, error)) << name.str() << ": " << error;
        EXPECT_EQ(line.GetMode(), c.mode) << name.str();
        EXPECT_EQ(line.GetScenePath(), c.scene) << name.str();
        EXPECT_EQ(line.GetOutputPath(), c.output) << name.str();
        EXPECT_EQ(line.GetSteps(), c.steps) << name.str();
    }
}

// The ways of drawing go anywhere among the steps and change none of them.
TEST(CommandLine, ReadsTheScaleAndSmoothLines) {
    // Without the options the scale is 1 and the lines are not smooth.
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
        // Exact comparison is sound here because each scale in the table, such as 1.25 or 0.5, has
        // an exact binary value.
        EXPECT_EQ(line.GetScale(), c.scale);
        EXPECT_EQ(line.IsSmooth(), c.smooth);
    }
    // A --scale between two turns must neither become a step nor join the turns: two separate
    // steps remain, in their order.
    CommandLine line;
    std::string error;
    ASSERT_TRUE(line.Parse(
        {"--output", "o.png", "--turn", "1,0", "--scale", "2", "--turn", "0,1", "a.txt"}, error));
    EXPECT_EQ(line.GetSteps(), (std::vector<CameraStep>{Turn(1, 0), Turn(0, 1)}));
}

// Without --hidden, all lines are shown. The last row gives the value after "=" and puts the
// option first, to show that neither the form nor the place matters.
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

} // namespace
