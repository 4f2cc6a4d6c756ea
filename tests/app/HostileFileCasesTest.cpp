// The hostile scene files of every kind: endless lines and records, absurd
// counts and sizes, files that are not regular files or cannot be read.

#include "tests/app/HostileFileCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace hostile;

// Feeds HostileFile with one parameter for each hostile input. Each Hostile pairs a maker with two
// outcomes, first for --info and then for --output, and they differ where a scene loads but its
// picture cannot be made. The test passes the maker a path, takes back the name of the scene to
// run, and hands both to Check, which compares status, messages, memory and picture size. The
// makers capture nothing, because Hostile stores them as plain function pointers. The last lambda
// turns each name into the test's name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileFile,
    testing::Values(
        // 100 MB of digits without a line end: a number that goes on past
        // the first 65536 characters is refused, and no more is kept. (Kept
        // as text, 100 MB would take more memory than the limit allows.)
        Hostile{"AnEndlessLine",
                [](const std::string& p) {
                    WriteRepeated(p, "0123456789", 100'000'000);
                    return p;
                },
                Refused("line 1: the numbers do not end within the first 65536 characters of "
                        "the line"),
                Refused("line 1: the numbers do not end within the first 65536 characters of "
                        "the line")},
        // A null character ends a line's text.
        Hostile{"OnlyNulBytes",
                [](const std::string& p) {
                    // The string is built by count because the literal "\0" would convert to an
                    // empty string, and WriteRepeated's block would then never grow, leaving its
                    // loop without an end.
                    WriteRepeated(p, std::string(1, '\0'), 1 << 20);
                    return p;
                },
                Refused("line 1: expected 2 numbers, found 0"),
                Refused("line 1: expected 2 numbers, found 0")},
        // A file of any length costs no disk when it is a hole: the bytes kept
        // for a save must stop at their bound while the line is read through.
        Hostile{"HalfAGigabyteOfNulBytesInAHole",
                [](const std::string& p) {
                    { std::ofstream create(p, std::ios::binary); }
                    // resize_file needs an existing file, hence the empty one created in its own
                    // scope, which also closes the stream first. The file is then 536870912 bytes
                    // that read as zeros, more than the 384 MiB of peak memory allowed without the
                    // sanitizer.
                    fs::resize_file(p, std::uintmax_t{512} << 20);
                    return p;
                },
                Refused("line 1: expected 2 numbers, found 0"),
                Refused("line 1: expected 2 numbers, found 0")},
        // Comments and remarks of any length are skipped, never stored.
        // Strings are built with append: GCC 12 at -O3 warns, wrongly (-Wrestrict),
        // of a literal added to a temporary string.
        Hostile{"AnEndlessComment",
                [](const std::string& p) {
                    // The text has no newline, so the slashes that recur every 1002 bytes lie
                    // inside the first comment and the file is a single line.
                    WriteRepeated(p, std::string("//").append(1000, 'x'), 100'000'000);
                    return p;
                },
                Refused("end of file before the picture size"),
                Refused("end of file before the picture size")},
        Hostile{"AHundredMegabyteCommentBeforeTheScene",
                [](const std::string& p) {
                    // The tail's leading newline ends the comment; without it the example's first
                    // line would be part of the comment and its picture size would be lost.
                    WriteRepeated(p, std::string("//").append(1000, 'x'), 100'000'000,
                                  std::string("\n").append(Example()));
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [640, 480]", 0, 0},
                {0, "", false, "", 640, 480}},
        Hostile{"AHundredMegabyteRemarkAfterTheNumbers",
                [](const std::string& p) {
                    // Only the first "64 48" counts as numbers. The copies that follow every 1006
                    // bytes lie in the remark begun by the first x, and the tail's newline ends
                    // that line before the rest of the scene.
                    WriteRepeated(p, std::string("64 48 ").append(1000, 'x'), 100'000'000,
                                  "\n0.01 0.5\n" + kSphere + kSphere + kSphere);
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [64, 48]", 0, 0},
                {0, "", false, "", 64, 48}},
        Hostile{"AnEndlessRemarkAfterTheLastRecord",
                [](const std::string& p) {
                    // Here the scene is the head and the tail is empty. The last record ends in a
                    // space instead of a newline, so the x's stay on its line yet are not joined
                    // to its final number, 2.
                    WriteRepeated(p, std::string(1000, 'x'), 100'000'000, "",
                                  Records("64 48", kSphere, kSphere, "1 1 1 1 1 8 5 2 "));
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [64, 48]", 0, 0},
                {0, "", false, "", 64, 48}},
        // The loader holds one line at a time, whatever the file's size.
        Hostile{"SixteenMegabytesOfComments",
                [](const std::string& p) {
                    // Each line is 64 bytes: 3 for the slashes and space, 60 x's and the newline.
                    // 16 MiB is therefore exactly 262144 whole lines.
                    WriteRepeated(p, std::string("// ").append(60, 'x').append("\n"), 16u << 20);
                    return p;
                },
                Refused("end of file before the picture size"),
                Refused("end of file before the picture size")},
        Hostile{"SixteenMegabytesOfCommentsBeforeTheScene",
                [](const std::string& p) {
                    // The byte count must stay a multiple of the 64-byte line. Otherwise the last
                    // comment would be cut before its newline and swallow the example's first
                    // line.
                    WriteRepeated(p, std::string("// ").append(60, 'x').append("\n"), 16u << 20,
                                  Example());
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [640, 480]", 0, 0},
                {0, "", false, "", 640, 480}},
        Hostile{"OnePointMoreThanTheBound",
                [](const std::string& p) {
                    WriteFile(p, Records("64 48", "1 1 1 1 1 0 6000001 1\n"));
                    return p;
                },
                Refused("line 3: the superquadrics up to this line have 6000001 points, more "
                        "than the 6000000 a scene may have"),
                Refused("line 3: the superquadrics up to this line have 6000001 points, more "
                        "than the 6000000 a scene may have")},
        Hostile{"TheSceneTooLargeAtItsRecord",
                [](const std::string& p) {
                    WriteFile(p,
                              Records("64 48", "1 1 1e308 1 1 0 3 2\n", "1 1 -1e308 1 1 0 3 2\n"));
                    return p;
                },
                Refused("line 4: the scene is too large: its bounding box goes beyond the range "
                        "of a double"),
                Refused("line 4: the scene is too large: its bounding box goes beyond the range "
                        "of a double")},
        // Numbers read as the command line and the Parameters dialog read them.
        Hostile{"ATinyNumberIsZero",
                [](const std::string& p) {
                    // 1e-400 is below the smallest positive double, about 4.9e-324, so it becomes
                    // 0 and the scene still loads. A number too large is refused instead, as the
                    // next case shows.
                    WriteFile(p, "64 48\n1e-400 0.5\n" + kSphere + kSphere + kSphere);
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [64, 48], \"r\": 0,", 0, 0},
                {0, "", false, "", 64, 48}},
        Hostile{"ANumberBeyondADouble",
                [](const std::string& p) {
                    WriteFile(p, "64 48\n0.01 1e999\n" + kSphere + kSphere + kSphere);
                    return p;
                },
                Refused("line 2: 1e999 is beyond the range of a double"),
                Refused("line 2: 1e999 is beyond the range of a double")},
        // A name is its bytes, whatever their encoding; a message shows the
        // bytes that are not UTF-8 escaped.
        Hostile{"ANameThatIsNotUtf8",
                [](const std::string& p) {
                    // The path becomes a folder, so the odd name can sit inside it. The returned
                    // name still begins with the path, which makes the fixture remember the folder
                    // and remove it with its contents.
                    fs::create_directory(p);
                    WriteFile(p + "/sc\xe8ne.txt", Example());
                    return p + "/sc\xe8ne.txt";
                },
                {0, "", false, "{\"pictureSize\": [640, 480]", 0, 0},
                {0, "", false, "", 640, 480}},
        Hostile{"AMissingNameThatIsNotUtf8",
                [](const std::string& p) {
                    fs::create_directory(p);
                    // The folder exists but the file is never made. The expected message uses
                    // {made} for the folder and spells out the rest, since {path} would insert the
                    // raw byte rather than its escaped form.
                    return p + "/gone\xe8.txt";
                },
                {1,
                 "oskelt: Cannot open the file \"{made}/gone\\xe8.txt\": No such file or "
                 "directory\n",
                 false, "", 0, 0},
                {1,
                 "oskelt: Cannot open the file \"{made}/gone\\xe8.txt\": No such file or "
                 "directory\n",
                 false, "", 0, 0}},
        Hostile{"ACountBeyondInt",
                [](const std::string& p) {
                    WriteFile(p, Records("64 48", kSphere, "1 1 1 1 1 99999999999 5 2\n"));
                    return p;
                },
                Refused("line 4: 99999999999 does not fit in an integer"),
                Refused("line 4: 99999999999 does not fit in an integer")},
        Hostile{"APictureWidthBeyondInt",
                [](const std::string& p) {
                    // 4294967296 is 2 to the 32nd, which would become 0 if cut to 32 bits, so the
                    // range must be checked before narrowing.
                    WriteFile(p, Records("4294967296 48", kSphere));
                    return p;
                },
                Refused("line 1: 4294967296 does not fit in an integer"),
                Refused("line 1: 4294967296 does not fit in an integer")},
        // Each count fits, their product does not.
        Hostile{"PointsOfAMeridianBeyondInt",
                [](const std::string& p) {
                    // 1073741824 times 3 is 3221225472, and the message counts one less. In 32
                    // bits that count would wrap to a negative number.
                    WriteFile(p, Records("64 48", "1 1 1 1 1 2 1073741824 3\n"));
                    return p;
                },
                Refused("line 3: a meridian would have 3221225471 points, more than fit in an "
                        "integer"),
                Refused("line 3: a meridian would have 3221225471 points, more than fit in an "
                        "integer")},
        // The scene loads; its picture cannot be made, and nothing is allocated for it.
        Hostile{"APictureOfIntMaxSquared",
                [](const std::string& p) {
                    WriteFile(p, Records("2147483647 2147483647", kSphere));
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [2147483647, 2147483647]", 0, 0},
                {1, "oskelt: the picture of 2147483647 \u00d7 2147483647 pixels cannot be made\n",
                 false, "", 0, 0}},
        Hostile{"APictureOfTenGigapixels",
                [](const std::string& p) {
                    // 100000 squared is 10000000000, which wraps to the positive 1410065408 in 32
                    // bits, so a test for a negative product would not notice it.
                    WriteFile(p, Records("100000 100000", kSphere));
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [100000, 100000]", 0, 0},
                {1, "oskelt: the picture of 100000 \u00d7 100000 pixels cannot be made\n", false,
                 "", 0, 0}},
        // The largest picture that can be made (64 Mi pixels) is drawn and written.
        Hostile{"APictureAtTheBound",
                [](const std::string& p) {
                    WriteFile(p, Records("8192 8192", kSphere));
                    return p;
                },
                {0, "", false, "{\"pictureSize\": [8192, 8192]", 0, 0},
                {0, "", false, "", 8192, 8192}},
        Hostile{"ADirectory",
                [](const std::string& p) {
                    fs::create_directory(p);
                    return p;
                },
                CannotOpen("it is a directory"), CannotOpen("it is a directory")},
        // Opening a FIFO for reading would wait for a writer forever.
        Hostile{"AFifoWithoutAWriter",
                [](const std::string& p) {
                    // EXPECT is used because ASSERT returns without a value and cannot stand in a
                    // function that returns a string.
                    EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
                    return p;
                },
                CannotOpen("it is not a regular file"), CannotOpen("it is not a regular file")},
        Hostile{"AnEndlessDevice",
                [](const std::string& p) {
                    MakeDeviceNode(p, kZeroDevice);
                    return p;
                },
                CannotOpen("it is not a regular file"), CannotOpen("it is not a regular file")},
        Hostile{"AFileWithoutReadPermission",
                [](const std::string& p) {
                    WriteFile(p, Example());
                    // The scene must be written before its permissions go. Root could read it
                    // regardless of mode, so the trailing true makes the run drop root's file
                    // rights; TearDown gives the owner's rights back before removing it.
                    fs::permissions(p, fs::perms::none);
                    return p;
                },
                CannotOpen("Permission denied"), CannotOpen("Permission denied"), true},
        // A name whose file has gone, as between a file dialog and the read.
        Hostile{"AFileThatVanished",
                [](const std::string& p) {
                    // The path is a symbolic link to a name that is never created. The link itself
                    // exists, but opening it follows it and finds nothing.
                    fs::create_symlink(p + ".gone", p);
                    return p;
                },
                CannotOpen("No such file or directory"), CannotOpen("No such file or directory")},
        Hostile{"NoBytes",
                [](const std::string& p) {
                    WriteFile(p, "");
                    return p;
                },
                Refused("the file is empty"), Refused("the file is empty")},
        Hostile{"BinaryGarbage",
                [](const std::string& p) {
                    // The seed is fixed and the standard defines this generator's sequence, so
                    // every run gets the same bytes. The outcome checks only the start of the
                    // message and that it is one line, leaving the exact reason open.
                    std::mt19937 random(20240601);
                    std::string bytes(1 << 20, '\0');
                    for (char& b : bytes) {
                        b = static_cast<char>(random() & 0xFF);
                    }
                    WriteFile(p, bytes);
                    return p;
                },
                {1, kCorrupt, true, "", 0, 0},
                {1, kCorrupt, true, "", 0, 0}},
        Hostile{"ANulInARecord",
                [](const std::string& p) {
                    // The length 6 is needed to keep the null character and the " 48" after it;
                    // without it the string would stop at "64" and no null would reach the file.
                    WriteFile(p, Records(std::string("64\0 48", 6), kSphere));
                    return p;
                },
                Refused("line 1: expected 2 numbers, found 1"),
                Refused("line 1: expected 2 numbers, found 1")}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

} // namespace
