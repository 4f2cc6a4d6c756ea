/*
 * Checks the command line parser by tables: accepted arguments with the mode, paths and camera
 * steps they yield, and refused ones with their exact messages. A further table feeds the same
 * number texts to the scene scanner, the dialog reader and the parser, to show where they agree
 * and where the parser is stricter. Each row parses into a fresh CommandLine, so no state passes
 * from one row to the next. The last test ties the help and version texts to the options.
 */
#include "app/CommandLine.h"
#include "platform/core/CString.h"
#include "platform/window/DDX_Text.h"
#include "scene/SceneLineScanner.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Mode = CommandLine::Mode;
using Kind = CameraStep::Kind;

// Sets only what a turn uses; the other members keep the defaults of CameraStep, and the same
// holds for the helpers below.
CameraStep Turn(int dx, int dy) {
    CameraStep s;
    s.kind = Kind::turn;
    s.dx = dx;
    s.dy = dy;
    return s;
}

// zDelta is in wheel units, 120 to a notch, while the option takes notches.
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

// A default-made step must equal what --initialize yields, so changing the defaults of CameraStep
// affects this expectation too.
CameraStep Initialize() {
    return CameraStep{};
}

// One accepted command line and everything it must yield, with the steps in the order of the
// arguments.
struct Valid {
    std::vector<std::string> args;
    Mode mode;
    std::string scene;
    std::string output;
    std::vector<CameraStep> steps;
};

TEST(CommandLine, ReadsEveryMode) {
    // Notches become wheel units rounded to a whole number: 1.5 gives 180, -0.004 gives -0.48 and
    // so 0, 0.005 gives 0.6 and so 1. After "--" a name may start with a dash. Help and version
    // leave the scene path empty even when a file was named, and --version wins over an unknown
    // option that follows it.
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
        {{"--help"}, Mode::help, "", "", {}},
        {{"--info", "a.txt", "--version"}, Mode::version, "", "", {}},
        {{"--version", "--bogus"}, Mode::version, "", "", {}},
    };
    for (const Valid& c : cases) {
        std::ostringstream name;
        for (const std::string& a : c.args) {
            name << a << ' ';
        }
        CommandLine line;
        std::string error;
        // A refused row ends the whole test here, as the getters would have nothing meaningful to
        // compare.
        ASSERT_TRUE(line.Parse(c.args, error)) << name.str() << ": " << error;
        EXPECT_EQ(line.GetMode(), c.mode) << name.str();
        EXPECT_EQ(line.GetScenePath(), c.scene) << name.str();
        EXPECT_EQ(line.GetOutputPath(), c.output) << name.str();
        EXPECT_EQ(line.GetSteps(), c.steps) << name.str();
    }
}

TEST(CommandLine, RefusesBadArgumentsWithAReason) {
    // Some rows sit on a limit: 20000000 notches reads as a number, but times 120 it is
    // 2400000000, beyond the largest int, 2147483647. "1,2,,4" has four parts, yet the third is
    // empty. A zNear of 0 and a zFar equal to zNear are both refused.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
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
        {{""}, "the scene file name is empty"},
    };
    for (const auto& c : cases) {
        CommandLine line;
        std::string error;
        // The expected message doubles as the label of the row.
        EXPECT_FALSE(line.Parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// One reading of numbers for the scene file, the Parameters dialog and the
// command line. The scene and the dialog skip white space before a number and
// ignore what follows it; an argument of the command line must be the number
// and nothing else.
TEST(CommandLine, ReadsNumbersAsTheSceneFileAndTheDialogDo) {
    // A value too small for a double reads as 0 and is accepted, while one too large is refused.
    // "2e" reads as 2 with the e left over, and "0x10" as 0 with the rest left over, so the
    // command line takes neither. "1,5" fails there for another reason: its comma makes five parts
    // where four are wanted.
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

        // No row has this value, so a reader that reports a match without storing a number is
        // caught below.
        double scene = -12345;
        SceneLineScanner scanner(text.GetString());
        EXPECT_EQ(scanner.ScanReal(scene) == SceneLineScanner::matched, c.number);
        double dialog = -12345;
        EXPECT_EQ(ParseDoubleFromEdit(text, dialog), c.number);
        if (c.number) {
            // Compared exactly, without a tolerance: the table includes the smallest positive
            // double and the largest finite one, which must come back unchanged.
            EXPECT_EQ(scene, c.value);
            EXPECT_EQ(dialog, c.value);
        }

        CommandLine line;
        std::string error;
        // The text under test stands as R. The 1,1,2 after it are valid, with zNear 1 below zFar
        // 2, so R alone decides whether the row parses.
        const bool parsed = line.Parse(
            {"--output", "o.png", "--params", std::string(c.text) + ",1,1,2", "a.txt"}, error);
        EXPECT_EQ(parsed, c.wholeNumber) << error;
        if (parsed) {
            // Must stop the test on a wrong size, since the next line indexes the first step.
            ASSERT_EQ(line.GetSteps().size(), 1u);
            EXPECT_EQ(line.GetSteps()[0].r, c.value);
        }
    }
}

TEST(CommandLine, HelpHasALineForEveryOption) {
    const std::string help = CommandLine::Help();
    for (const char* option :
         {"--info SCENE", "--output OUT.png", "--turn DX,DY", "--wheel NOTCHES",
          "--params R,D,ZNEAR,ZFAR", "--initialize", "--help", "--version"}) {
        // The line break and two spaces before the option, and the space after it, demand an entry
        // of its own; a mention inside another line does not count.
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
    // Searching backwards from position 0 can match only there, so this tests that the help begins
    // with the usage text.
    EXPECT_EQ(help.rfind(CommandLine::Usage(), 0), 0u);
    // The macro must expand to a string literal, which the compiler joins to the one before it.
    EXPECT_EQ(CommandLine::Version(), "oskelt " OSKELT_PROJECT_VERSION);
}

} // namespace
