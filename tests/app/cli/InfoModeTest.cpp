// Runs the built program as a user would, without a display.

#include "tests/app/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// With no display and Qt told to use X11, any Qt GUI object would abort the
// program: --info must not make one.
ProgramRun RunOskelt(const std::vector<std::string>& args) {
    return RunProgram(args, "QT_QPA_PLATFORM=xcb");
}

// The numbers hang together, so a changed scene means reworking them jointly. Unit spheres around
// the three translations span x -2.5 to 2.5, y -1.5 to 1.5 and z -3 to 3, which is the sceneSize
// 5, 3, 6; the box's scales are half of that. A sphere's 13 polylines are 8 meridians and 5
// parallels, and its 157 points fit 8 * 9 + 5 * 17 at subdivision 2. The axis lines are 0.5625 of
// their sides, as 5 * 0.5625 = 2.8125.
const char kExampleJson[] =
    R"({"pictureSize": [640, 480], "r": 0.01, "d": 0.5, "sceneSize": [5, 3, 6],
 "camera": {"rotation": [[1, 0, 0], [0, 1, 0], [0, 0, 1]], "distance": 12.330127, "pan": [0, 0], "projection": "perspective", "zNear": 9.330127, "zFar": 18.330127},
 "wireframes": [
   {"kind": "quadric", "latitudeExponent": 1, "longitudeExponent": 1, "meridians": 8, "parallels": 5, "subdivision": 2, "color": "#000000", "penWidth": 1, "polylines": 13, "points": 157, "transform": [[1,0,0,0.5],[0,1,0,-0.5],[0,0,1,2],[0,0,0,1]]},
   {"kind": "quadric", "latitudeExponent": 1, "longitudeExponent": 1, "meridians": 8, "parallels": 5, "subdivision": 2, "color": "#000000", "penWidth": 1, "polylines": 13, "points": 157, "transform": [[1,0,0,-1.5],[0,1,0,0.5],[0,0,1,0],[0,0,0,1]]},
   {"kind": "quadric", "latitudeExponent": 1, "longitudeExponent": 1, "meridians": 8, "parallels": 5, "subdivision": 2, "color": "#000000", "penWidth": 1, "polylines": 13, "points": 157, "transform": [[1,0,0,1.5],[0,1,0,-0.5],[0,0,1,-2],[0,0,0,1]]},
   {"kind": "line", "from": [0,0,0], "to": [2.8125,0,0], "color": "#ff0000", "penWidth": 3, "polylines": 1, "points": 2, "transform": [[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]]},
   {"kind": "line", "from": [0,0,0], "to": [0,1.6875,0], "color": "#00ff00", "penWidth": 3, "polylines": 1, "points": 2, "transform": [[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]]},
   {"kind": "line", "from": [0,0,0], "to": [0,0,3.375], "color": "#0000ff", "penWidth": 3, "polylines": 1, "points": 2, "transform": [[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]]},
   {"kind": "box", "color": "#000080", "penWidth": 2, "polylines": 12, "points": 24, "transform": [[2.5,0,0,0],[0,1.5,0,0],[0,0,3,0],[0,0,0,1]]}
 ]}
)";

TEST(InfoMode, DescribesTheExampleScene) {
    const ProgramRun run = RunOskelt({"--info", OSKELT_EXAMPLES_DIR "/three-spheres.txt"});
    EXPECT_EQ(run.status, 0);
    // Compared byte for byte, so the order of keys, the number formatting, the line breaks and the
    // final newline are all part of what is promised to readers of the JSON.
    EXPECT_EQ(run.out, kExampleJson);
    EXPECT_EQ(run.err, "");
}

TEST(InfoMode, SetChangesTheNumbersBeforeTheSceneIsDescribed) {
    const ProgramRun run = RunOskelt({"--info", "--set", "picture=1024,768", "--set", "r=0.25",
                                      OSKELT_EXAMPLES_DIR "/three-spheres.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    // A plain search is enough: neither "1024" nor "0.25" occurs in the description of the
    // unchanged example.
    EXPECT_NE(run.out.find("1024"), std::string::npos);
    EXPECT_NE(run.out.find("0.25"), std::string::npos);
    const ProgramRun bad =
        RunOskelt({"--info", "--set", "width=-1", OSKELT_EXAMPLES_DIR "/three-spheres.txt"});
    // Status 1, not the 2 of a bad command line: the option is well formed, and it is the scene
    // with the new value that is refused. Hence the message also names a line, as it does for a
    // corrupt file.
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "oskelt: --set is refused: line 3: picture width is negative\n");
}

// The message lists the options in the order they first appear, one mention per option: --set,
// --size, --set gives "--set and --size". A harmless --set r=0.25 is named along with the --size
// at fault, and two names turn "is" into "are".
TEST(InfoMode, ARefusedSizeIsToldByTheOptionsThatGaveIt) {
    const struct {
        std::vector<std::string> options;
        std::string refusal;
    } cases[] = {
        {{"--size", "-1,5"}, "--size is refused"},
        {{"--size", "-1,5", "--set", "r=0.25"}, "--size and --set are refused"},
        {{"--set", "r=0.25", "--size", "-1,5", "--set", "d=0.5"}, "--set and --size are refused"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--info"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(OSKELT_EXAMPLES_DIR "/three-spheres.txt");
        const ProgramRun run = RunOskelt(args);
        EXPECT_EQ(run.status, 1) << c.refusal;
        EXPECT_EQ(run.err, "oskelt: " + c.refusal + ": line 3: picture width is negative\n");
    }
}

// Comments and blank lines count towards the line number: in the first case the short row is the
// seventh line, after two comments and a blank one. The second case has CRLF line ends, which must
// upset neither the numbers nor the count. 2147483648 is one more than a 32-bit int holds.
TEST(InfoMode, ACorruptFileGivesTheMessageAndTheLine) {
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {"// three\n640 480\n0.01 0.5\n\n// q\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5\n1 1 1 1 1 8 5 2\n",
         "line 7: expected 8 numbers, found 7"},
        {"640 480\r\n0.01 0.5\r\n1 1 1 1 1 8 -5 2\r\n",
         "line 3: the number of parallels is negative"},
        {"640 -1\n", "line 1: picture height is negative"},
        {"// only a comment\n", "end of file before the picture size"},
        {"640 480\n0.01 0.5\n1 1 1 1 1 2147483648 5 2\n",
         "line 3: 2147483648 does not fit in an integer"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunOskelt({"--info", WriteTestFile(c.file)});
        EXPECT_EQ(run.status, 1) << c.reason;
        // Nothing may be printed even when rows before the bad one were good, so a reader of the
        // output never gets half a description.
        EXPECT_EQ(run.out, "") << c.reason;
        EXPECT_EQ(run.err, "oskelt: File is corrupt or has invalid format: " + c.reason + "\n");
    }
}

// A directory needs its own case because on Linux opening one for reading succeeds and just the
// read fails. Its reason is the program's own wording, while the missing file's is the system's.
TEST(InfoMode, AFileThatCannotBeOpenedGivesOneLineNamingIt) {
    const std::string missing = TestFilePath(".missing");
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {missing, "No such file or directory"},
        {OSKELT_TEST_OUTPUT_DIR, "it is a directory"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunOskelt({"--info", c.path});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "oskelt: Cannot open the file \"" + c.path + "\": " + c.reason + "\n");
    }
}

// Told apart from a file holding just a comment, which is reported as ending before the picture
// size.
TEST(InfoMode, AnEmptyFileIsACorruptOne) {
    const ProgramRun run = RunOskelt({"--info", WriteTestFile("")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "oskelt: File is corrupt or has invalid format: the file is empty\n");
}

TEST(CommandLineProgram, BadArgumentsPrintTheUsage) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"--info"},
                                               {"--info", "a", "b"},
                                               {"--wheel", "1", "a.txt"},
                                               {"--version", "extra"},
                                               {"--help", "extra"}}) {
        const ProgramRun run = RunOskelt(args);
        // Status 2 marks a command line that is refused, against 1 for a scene or an output that
        // fails.
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.out, "");
        // The leading newline requires the usage to start a line of its own, below the message.
        EXPECT_NE(run.err.find("\nUsage: oskelt [FILE]\n"), std::string::npos) << run.err;
    }
}

TEST(CommandLineProgram, HelpAndVersionGoToStandardOutput) {
    const ProgramRun version = RunOskelt({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "oskelt " OSKELT_PROJECT_VERSION "\n");
    const ProgramRun help = RunOskelt({"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind from position 0 can match only at the start, so this asks that the help begins with
    // the usage line.
    EXPECT_EQ(help.out.rfind("Usage: oskelt [FILE]\n", 0), 0u);
    EXPECT_NE(help.out.find("  --params R,D,ZNEAR,ZFAR "), std::string::npos);
    EXPECT_EQ(help.err, "");
}

// Every mode that writes to standard output says so when it cannot, with
// status 1, instead of ending as though it had.
TEST(CommandLineProgram, AStandardOutputThatCannotBeWrittenIsReported) {
    const std::string full = TestFilePath(".full");
    // A fatal failure inside a helper returns from the helper alone; the macro ends this test too,
    // so the program is not run without its device.
    ASSERT_NO_FATAL_FAILURE(MakeDeviceNode(full, kFullDevice));
    RunLimits limits;
    limits.standardOutput = full;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--info", OSKELT_EXAMPLES_DIR "/three-spheres.txt"}, {"--help"}, {"--version"}}) {
        // Called directly since RunOskelt takes no limits; the platform setting is repeated to
        // keep the run without a display.
        const ProgramRun run = RunProgram(args, "QT_QPA_PLATFORM=xcb", limits);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(run.err, "oskelt: cannot write to standard output: No space left on device\n")
            << args[0];
    }
    // The node must still be a device afterwards: the program has to write into its standard
    // output, not put a regular file in its place.
    EXPECT_TRUE(IsDeviceNode(full, kFullDevice));
    ::unlink(full.c_str());
}

} // namespace
