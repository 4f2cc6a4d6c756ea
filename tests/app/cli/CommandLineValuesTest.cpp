// The values the command line takes: picture formats, numbers, the frame
// number in --output's name and --set's numbers of the scene.

#include "app/cli/CommandLine.h"
#include "app/cli/FramePattern.h"
#include "platform/core/CString.h"
#include "platform/draw/PictureFormat.h"
#include "platform/window/DDX_Text.h"
#include "scene/SceneLineScanner.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every format of the table is one --output writes, alone or as frames, that
// its help names and whose transparency and kind the checks of --transparent
// and --thumbnail know.
TEST(CommandLine, TakesEveryPictureFormat) {
    const std::string help = CommandLine::Help();
    // Narrows the help to the entry of --output, so that an extension mentioned under another
    // option does not count. substr throws when the first search finds nothing, which fails the
    // test if that help line is reworded.
    const std::string output = help.substr(help.find("\n  --output OUT.png "));
    const std::string outputHelp = output.substr(0, output.find("\n  --output OUT-%03d.png"));
    // The colon divides the formats: those with transparency are named before it, those without
    // after it. The check below relies on this order.
    const std::string transparency = "--transparent needs a PNG or SVG picture: JPEG, BMP and PPM "
                                     "have no transparency";
    for (const PictureFormat& format : PictureFormat::All()) {
        for (std::string_view extension : format.extensions) {
            // An empty entry names no extension and would only make the name "f-%02d.", so it is
            // passed over.
            if (extension.empty()) {
                continue;
            }
            SCOPED_TRACE(std::string(extension));
            // A name with a frame number makes the check strict: with an unknown extension it is
            // refused, as "a%d.gif" is, while a single picture such as "out.gif" is accepted as
            // PNG and would hide the gap.
            std::string frames = "f-%02d.";
            frames += extension;
            CommandLine line;
            std::string error;
            ASSERT_TRUE(line.Parse({"--output", frames, "a.txt"}, error)) << error;
            EXPECT_EQ(line.GetOutput().GetFormat().id, format.id);
            // The same object parses again; the expected result is success exactly for the formats
            // whose table row has transparency.
            EXPECT_EQ(line.Parse({"--output", frames, "--transparent", "a.txt"}, error),
                      format.transparency);
            // The message names each format on its side of the colon.
            const std::size_t named = transparency.find(std::string(" ") += format.name);
            // The position of the name is compared with that of the colon, so a format moved to
            // the other side of the message, or a changed flag in the table, fails here.
            EXPECT_EQ(named < transparency.find(':'), format.transparency);
            // A thumbnail is for pixel formats only, so the vector formats must be refused.
            EXPECT_EQ(line.Parse({"--output", frames, "--thumbnail", "9", "a.txt"}, error),
                      !format.IsVector());
        }
        // Only the first extension of a format has to be in the help; further spellings need not
        // be listed.
        EXPECT_NE(outputHelp.find(std::string(".") += format.extensions[0]), std::string::npos)
            << format.name;
    }
}

// One reading of numbers for the scene file, the Parameters dialog and the
// command line. The scene and the dialog skip white space before a number and
// ignore what follows it; an argument of the command line must be the number
// and nothing else.
TEST(CommandLine, ReadsNumbersAsTheSceneFileAndTheDialogDo) {
    // Each text is read in three ways. Overflow is no number, but underflow is: 1e999 is refused
    // and 1e-400 reads as 0. Reading stops where the number ends, so "2e" gives 2, "0x10" gives 0
    // and "1,5" gives 1.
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

        // A value that no row expects, so that a reading which reports success without storing a
        // number is noticed.
        double scene = -12345;
        SceneLineScanner scanner(text.GetString());
        EXPECT_EQ(scanner.ScanReal(scene) == SceneLineScanner::matched, c.number);
        double dialog = -12345;
        EXPECT_EQ(ParseDoubleFromEdit(text, dialog), c.number);
        if (c.number) {
            // Compared exactly, as both readers must arrive at the same double, even for the
            // smallest and the largest one in the table.
            EXPECT_EQ(scene, c.value);
            EXPECT_EQ(dialog, c.value);
        }

        CommandLine line;
        std::string error;
        // The text becomes the first of the four values of --params. For "1,5" the argument is
        // "1,5,1,1,2", which has five values and is refused. The rows with -1.5e3 and 1e-400 are
        // accepted, so parsing sets no lower bound on this value.
        const bool parsed = line.Parse(
            {"--output", "o.png", "--params", std::string(c.text) + ",1,1,2", "a.txt"}, error);
        EXPECT_EQ(parsed, c.wholeNumber) << error;
        if (parsed) {
            // Stops before the index below could reach into an empty list.
            ASSERT_EQ(line.GetSteps().size(), 1u);
            EXPECT_EQ(line.GetSteps()[0].r, c.value);
        }
    }
}

// What a % of --output's name stands for, and which names are refused.
TEST(CommandLine, ReadsTheFrameNumberOfTheOutputsName) {
    using Format = PictureFormat::Id;
    // The defaults let a refused row give only its text and false. frame0 and frame12 are the
    // names expected for frames 0 and 12.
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
    // With a frame number, "%%" stands for one percent sign, so "100%%-%02d.jpeg" gives
    // "100%-12.jpeg" for frame 12. Without one, the name is kept to the letter and "100%%.bmp"
    // keeps both signs. A width needs a leading zero and one digit from 1 to 9: %03d and %09d
    // pass, %3d, %00d and %010d do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FramePattern pattern;
        std::string error;
        ASSERT_EQ(pattern.Parse(c.text, error), c.valid) << error;
        if (!c.valid) {
            // Only the start of the message is fixed: it must quote the refused name. The reason
            // after it may be worded freely.
            EXPECT_EQ(error.rfind(std::string("--output \"") + c.text + "\": ", 0), 0u) << error;
            continue;
        }
        EXPECT_EQ(pattern.IsSequence(), c.sequence);
        // For a single picture both calls must return the same unchanged name, whatever the frame.
        EXPECT_EQ(pattern.NameOf(0), c.frame0);
        EXPECT_EQ(pattern.NameOf(12), c.frame12);
        EXPECT_EQ(pattern.GetFormat().id, c.format);
        EXPECT_EQ(pattern.GetFormat().IsVector(), c.vector);
    }
    // The width is a minimum, not a limit: frame 100000 under %02d keeps all six digits, so that
    // late frames do not overwrite earlier ones.
    FramePattern wide;
    std::string error;
    ASSERT_TRUE(wide.Parse("f-%02d.png", error));
    EXPECT_EQ(wide.NameOf(100000), "f-100000.png");
}

// Numbers in the text count from 1 and SceneField::Of from 0, so "2.e1" is expected as index 1.
TEST(CommandLine, SetChangesTheNumbersOfTheScene) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(
        line.Parse({"--set", "2.e1=0.3", "--info", "--set", "picture=1024,768", "s.txt"}, error))
        << error;
    // Two options give three settings, because "picture=1024,768" sets two numbers; the height is
    // the last of them.
    ASSERT_EQ(line.GetSettings().size(), 3U);
    EXPECT_EQ(line.GetSettings()[0].field, SceneField::Of(1, SceneField::e1));
    EXPECT_EQ(line.GetSettings()[0].value, 0.3);
    EXPECT_EQ(line.GetSettings()[2].field, SceneField::kHeight);
    EXPECT_EQ(line.GetSettings()[2].value, 768);
    // Parsing again with the same object replaces the settings of the call before: one remains,
    // not four.
    ASSERT_TRUE(line.Parse({"--output", "a.png", "--set", "1.meridians=3", "s.txt"}, error));
    EXPECT_EQ(line.GetSettings().size(), 1U);

    // Refused in turn: a --set with neither --info nor --output, one without "=", one with 7
    // before the dot, and one that ends the arguments without a value.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--set", "2.e1=0.3", "s.txt"},
                                               {"--info", "--set", "2.e1", "s.txt"},
                                               {"--info", "--set", "7.e1=1", "s.txt"},
                                               {"--info", "s.txt", "--set"}}) {
        EXPECT_FALSE(line.Parse(args, error)) << args[1];
        EXPECT_FALSE(error.empty());
    }
    // A well-formed setting is still refused when no mode uses it, and here the whole message is
    // fixed.
    EXPECT_FALSE(line.Parse({"--set", "r=1", "s.txt"}, error));
    EXPECT_EQ(error, "--set needs --info or --output");
}

} // namespace
