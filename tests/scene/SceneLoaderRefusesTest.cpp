// Files the loader refuses: each with the message and the reason it gives,
// and the scene before it kept as the window shows it.

#include "tests/scene/SceneLoaderFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace {

struct Refused {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    // The bytes as the loader gets them. Several files are built around the 65536 characters
    // within which a record's numbers must end: "640", 65530 blanks and "4800" end at character
    // 65537 and are refused, while the same line with "480" ends at 65536 and loads. Where a word
    // such as "x" ends the numbers before the bound, the ordinary reason is given: 8 numbers
    // expected, 7 found.
    std::string file;
    // The full text expected, compared word for word, so a changed wording in the loader must be
    // changed here too. It quotes a number out of range as the file has it, but cuts a long one
    // short with three dots.
    const char* reason;
};

// GoogleTest finds this by its name and the type of its argument. It prints the name alone, since
// a file can be 70000 characters long and would bury the failure.
void PrintTo(const Refused& r, std::ostream* os) {
    *os << r.name;
}

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from
// testing::Test and a second such base would make the class ambiguous.
class SceneLoaderRefuses : public SceneLoader, public testing::WithParamInterface<Refused> {};

// A refused file leaves the empty scene, keeps the scene size of the scene
// before it, and says why.
TEST_P(SceneLoaderRefuses, WithTheMessageAndTheReason) {
    // A good scene comes first so that the checks can tell what a refusal resets from what it
    // keeps. This one has a picture of 640 by 480, r 0.01, d 0.5 and the size (5, 3, 6).
    Load(kThreeSpheres);
    // Messages add up in the host over both loads. Without this check, one from the first load
    // could be taken for the refusal's.
    ASSERT_TRUE(host.messages.empty());
    Load(GetParam().file);
    EXPECT_EQ(doc.GetWireframeCount(), 0);
    // Not the 640 by 480 of the first load, nor what the refused file may have given before its
    // bad line: both picture size and d are back at the values of an empty scene. For r the two
    // cases look alike, as 0.01 is also the example's value.
    EXPECT_EQ(doc.GetPictureSize(), CSize(800, 600));
    EXPECT_EQ(doc.GetR(), 0.01);
    EXPECT_EQ(doc.GetD(), 1.0);
    // The one thing that outlives the refusal: an empty scene has no points to give this size, so
    // it can only come from the first load.
    EXPECT_EQ(doc.GetSceneSize(), Vector3(5, 3, 6));
    // Exactly one message for a refusal, however many of the file's lines are bad. It is an ASSERT
    // because the lines below read the first element.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CString(L"File is corrupt or has invalid format"));
    EXPECT_EQ(host.messages[0].type, MB_ICONWARNING);
    EXPECT_EQ(host.messages[0].detail, CString::FromUtf8(GetParam().reason));
    // The reason is kept in the document as well as shown, in the same words.
    EXPECT_EQ(doc.GetLoadError(), CString::FromUtf8(GetParam().reason));
}

std::string ExampleWithLine7(std::string_view line7, std::string_view ending = "\n") {
    std::string text(kThreeSpheres);
    // The example must contain this text exactly as kSphere has it; otherwise find gives npos and
    // replace throws.
    const std::size_t at = text.find(kSphere);
    text.replace(at, kSphere.size(), line7);
    // The line ends are converted last, so the search works on the example's own text.
    return WithLineEnds(text, ending);
}

// With M meridians, P parallels and subdivision S, a meridian has S * P - 1 points and a parallel
// S * M + 1. That makes 2 * S * M * P - M + P points: 4000000 for "1000 1000 2", so the second
// such line reaches 8000000. The 65536 and 32769 of one case give 2147549184 - 1 points to a
// meridian. Polylines number M + P, 13 for a sphere, hence 26 + 6000000 in all. An exponent of -1
// first fails at a meridian's middle point: 2 of 5 points, 299 of 599.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneLoaderRefuses,
    testing::Values(
        Refused{"NoBytes", "", "the file is empty"},
        Refused{"OnlyComments", "// nothing\n\n   \n", "end of file before the picture size"},
        Refused{"NoMouseParameters", "640 480\n",
                "end of file before the mouse parameters r and d"},
        Refused{"FourRecords", Records(kPicture, kMouse, kSphere, kSphere, "// no third"),
                "end of file before the third superquadric"},
        Refused{"OneNumber", Records("640", kMouse, kSphere, kSphere, kSphere),
                "line 1: expected 2 numbers, found 1"},
        Refused{"NumbersJoinedByAComma", Records("640,480", kMouse, kSphere, kSphere, kSphere),
                "line 1: expected 2 numbers, found 1"},
        Refused{"NumberSignComment", "# picture\n" + std::string(kThreeSpheres),
                "line 1: expected 2 numbers, found 0"},
        Refused{"SingleSlashComment", "// fine\n/ not a comment\n" + std::string(kThreeSpheres),
                "line 2: expected 2 numbers, found 0"},
        // Only a whole mark at the very start is skipped.
        Refused{"ByteOrderMarkAfterABlankLine", "\n\xEF\xBB\xBF" + std::string(kThreeSpheres),
                "line 2: expected 2 numbers, found 0"},
        Refused{"HalfAByteOrderMark", "\xEF\xBB" + std::string(kThreeSpheres),
                "line 1: expected 2 numbers, found 0"},
        Refused{"TwoByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBF" + std::string(kThreeSpheres),
                "line 1: expected 2 numbers, found 0"},
        Refused{"OnlyAByteOrderMark", "\xEF\xBB\xBF", "end of file before the picture size"},
        Refused{"NegativeWidth", Records("-1 480", kMouse, kSphere, kSphere, kSphere),
                "line 1: picture width is negative"},
        Refused{"NegativeHeight", Records("640 -480", kMouse, kSphere, kSphere, kSphere),
                "line 1: picture height is negative"},
        Refused{"OneMouseParameter", Records(kPicture, "0.01", kSphere, kSphere, kSphere),
                "line 2: expected 2 numbers, found 1"},
        Refused{"SevenNumbers", ExampleWithLine7("1 1 1 1 1 8 5"),
                "line 7: expected 8 numbers, found 7"},
        Refused{"SevenNumbersCrLf", ExampleWithLine7("1 1 1 1 1 8 5", "\r\n"),
                "line 7: expected 8 numbers, found 7"},
        Refused{"SevenNumbersCr", ExampleWithLine7("1 1 1 1 1 8 5", "\r"),
                "line 7: expected 8 numbers, found 7"},
        Refused{"LineFeedThenCarriageReturnAreTwoLines",
                "\n\r" + Records(kPicture, "0.01 x", kSphere, kSphere, kSphere),
                "line 4: expected 2 numbers, found 1"},
        Refused{"NegativeMeridians",
                Records(kPicture, kMouse, kSphere, kSphere, "1 1 1 1 1 -8 5 2"),
                "line 5: the number of meridians is negative"},
        Refused{"NegativeParallels",
                Records(kPicture, kMouse, kSphere, "1 1 1 1 1 8 -5 2", kSphere),
                "line 4: the number of parallels is negative"},
        Refused{"NegativeSubdivision",
                Records(kPicture, kMouse, "1 1 1 1 1 8 5 -2", kSphere, kSphere),
                "line 3: the subdivision is negative"},
        Refused{"WidthBeyondInt", Records("2147483648 480", kMouse, kSphere, kSphere, kSphere),
                "line 1: 2147483648 does not fit in an integer"},
        Refused{"CountBeyondInt",
                Records(kPicture, kMouse, kSphere, "1 1 1 1 1 2147483648 5 2", kSphere),
                "line 4: 2147483648 does not fit in an integer"},
        Refused{"LongNumberBeyondInt",
                Records(kPicture, kMouse, kSphere, "1 1 1 1 1 -" + std::string(40, '9') + " 5 2",
                        kSphere),
                "line 4: -9999999999999999999... does not fit in an integer"},
        // "1e" is 1 followed by the letter, which no number begins with.
        Refused{"DanglingExponent", Records(kPicture, "1e 0.5", kSphere, kSphere, kSphere),
                "line 2: expected 2 numbers, found 1"},
        Refused{"Infinity", Records(kPicture, "0.01 inf", kSphere, kSphere, kSphere),
                "line 2: expected 2 numbers, found 1"},
        Refused{"NotANumber", Records(kPicture, kMouse, "nan 1 1 1 1 8 5 2", kSphere, kSphere),
                "line 3: expected 8 numbers, found 0"},
        Refused{"Hexadecimal", Records(kPicture, "0x10 0.5", kSphere, kSphere, kSphere),
                "line 2: expected 2 numbers, found 1"},
        Refused{"PolylinesBeyondInt",
                Records(kPicture, kMouse, "1 1 1 1 1 2147483647 1 0", kSphere, kSphere),
                "line 3: 2147483648 meridians and parallels are more than fit in an integer"},
        Refused{"MeridianPointsBeyondInt",
                Records(kPicture, kMouse, "1 1 1 1 1 1 65536 32769", kSphere, kSphere),
                "line 3: a meridian would have 2147549183 points, more than fit in an integer"},
        Refused{"ParallelPointsBeyondInt",
                Records(kPicture, kMouse, "1 1 1 1 1 2147483647 0 1", kSphere, kSphere),
                "line 3: a parallel would have 2147483648 points, more than fit in an integer"},
        Refused{"TooManyPointsInOne",
                Records(kPicture, kMouse, "1 1 1 1 1 10000 10000 1", kSphere, kSphere),
                "line 3: the superquadrics up to this line have 200000000 points, more than the "
                "6000000 a scene may have"},
        Refused{
            "TooManyPointsInAll",
            Records(kPicture, kMouse, "1 1 1 1 1 1000 1000 2", "1 1 1 1 1 1000 1000 2", kSphere),
            "line 4: the superquadrics up to this line have 8000000 points, more than the "
            "6000000 a scene may have"},
        Refused{"OnePointTooMany",
                Records(kPicture, kMouse, "1 1 1 1 1 0 2000000 1", "1 1 1 1 1 0 2000000 1",
                        "1 1 1 1 1 0 2000001 1"),
                "line 5: the superquadrics up to this line have 6000001 points, more than the "
                "6000000 a scene may have"},
        Refused{"TooManyPolylines",
                Records(kPicture, kMouse, kSphere, kSphere, "1 1 1 1 1 6000000 0 0"),
                "line 5: the superquadrics up to this line have 6000026 polylines, more than "
                "the 6000000 a scene may have"},
        Refused{"OneParallel", Records(kPicture, kMouse, kSphere, kSphere, "1 1 1 1 1 4 1 1"),
                "line 5: a single parallel has no latitude (it needs at least 2 parallels)"},
        Refused{"MeridiansOfOnePoint",
                Records(kPicture, kMouse, kSphere, "1 1 1 1 1 4 2 1", kSphere),
                "line 4: a meridian of a single point (subdivision times parallels is 2) has no "
                "latitude"},
        Refused{"NegativeExponent", Records(kPicture, kMouse, "-1 1 1 1 1 4 3 2", kSphere, kSphere),
                "line 3: point 2 of polyline 0 is not finite (a negative exponent makes one)"},
        Refused{"InfiniteScale", Records(kPicture, kMouse, kSphere, kSphere, "1 1 1 1e999 1 4 3 2"),
                "line 5: 1e999 is beyond the range of a double"},
        Refused{"InfiniteR", Records(kPicture, "-1e400 0.5", kSphere, kSphere, kSphere),
                "line 2: -1e400 is beyond the range of a double"},
        Refused{"BoundsBeyondDouble",
                Records(kPicture, kMouse, "1 1 1e308 1 1 8 5 2", kSphere, kSphere),
                "line 3: the scene is too large: its bounding box goes beyond the range of a "
                "double"},
        // Each superquadric spans half the range of a double along x, on
        // opposite sides: only the second makes the box too large.
        Refused{"BoundsBeyondDoubleTogether",
                Records(kPicture, kMouse, "1 1 1e308 1 1 0 3 2", "1 1 -1e308 1 1 0 3 2", kSphere),
                "line 4: the scene is too large: its bounding box goes beyond the range of a "
                "double"},
        // The centre of a box far out overflows though its size does not:
        // exponents 0 put every point of the parallels at x = 1.
        // As many points as make the superquadrics' bounds come from threads
        // of their own: still the first refusal in the file's order.
        Refused{"NegativeExponentsAmongManyPoints",
                Records(kPicture, kMouse, kManyPoints, "-1 1 1 1 1 300 300 2", "-1 1 1 1 1 4 3 2"),
                "line 4: point 299 of polyline 0 is not finite (a negative exponent makes one)"},
        Refused{
            "BoundsBeyondDoubleTogetherAmongManyPoints",
            Records(kPicture, kMouse, "1 1 1e308 1 1 0 3 2", "1 1 -1e308 1 1 0 3 2", kManyPoints),
            "line 4: the scene is too large: its bounding box goes beyond the range of a "
            "double"},
        Refused{"CentreBeyondDouble",
                Records(kPicture, kMouse, "0 0 1.7e308 1 1 0 3 2", kSphere, kSphere),
                "line 3: the scene is too large: its bounding box goes beyond the range of a "
                "double"},
        Refused{"ANumberLongerThanTheBound",
                std::string(70000, '4') + "\n" + std::string(kThreeSpheres),
                "line 1: the numbers do not end within the first 65536 characters of the line"},
        // "48e" reaches the bound and the "1" beyond it makes the number 480.
        Refused{"AnExponentCutByTheBound",
                "640" + std::string(65531, ' ') + "48e1 remark\n" + std::string(kThreeSpheres),
                "line 1: the numbers do not end within the first 65536 characters of the line"},
        Refused{"ANumberCutByTheBound", "640 " + std::string(70000, '4') + "\n",
                "line 1: the numbers do not end within the first 65536 characters of the line"},
        Refused{"ANumberBeyondTheBound",
                "\n640" + std::string(70000, ' ') + "480 remark\n" + std::string(kThreeSpheres),
                "line 2: the numbers do not end within the first 65536 characters of the line"},
        Refused{"ANumberEndingOneCharacterBeyondTheBound",
                "640" + std::string(65530, ' ') + "4800 " + std::string(kThreeSpheres),
                "line 1: the numbers do not end within the first 65536 characters of the line"},
        Refused{"TextBeforeTheBoundStillRefuses",
                Records(kPicture, kMouse, "1 1 1 1 1 8 5 x" + std::string(70000, ' ') + "2",
                        kSphere, kSphere),
                "line 3: expected 8 numbers, found 7"}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

} // namespace
