/*
 * Checks how one line of wide text is read as a row of integers and reals, where each scan gives a
 * match, a mismatch or a number out of range. Two tables fix what counts as a number, each row
 * with a scanner of its own. The tests after them make several scans with one scanner, because a
 * scan goes on from the position the last one left, whichever type it read. The last test runs
 * under a changed process locale and has to put it back.
 */
#include "scene/SceneLineScanner.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <string>

namespace {

using R = SceneLineScanner::Result;

TEST(SceneLineScanner, ReadsIntegersAsPercentD) {
    // The value counts only in rows that match; in the others it is a filler. The lowest int is
    // written as -2147483647 - 1 because 2147483648 is no int even before the minus is applied to
    // it.
    const struct {
        const wchar_t* text;
        R result;
        int value;
    } cases[] = {
        {L"42", R::matched, 42},
        {L"  \t-17xyz", R::matched, -17},
        {L"+5", R::matched, 5},
        {L"-0", R::matched, 0},
        {L"0007", R::matched, 7},
        {L"12.9", R::matched, 12}, // the field ends at the point
        {L"0x10", R::matched, 0},
        {L"2147483647", R::matched, 2147483647},
        {L"-2147483648", R::matched, -2147483647 - 1},
        {L"2147483648", R::outOfRange, 0},
        {L"-2147483649", R::outOfRange, 0},
        {L"99999999999999999999999", R::outOfRange, 0},
        {L"", R::mismatch, 0},
        {L"   \n", R::mismatch, 0},
        {L"-", R::mismatch, 0},
        {L"+ 1", R::mismatch, 0},
        {L"x1", R::mismatch, 0},
        {L",1", R::mismatch, 0},
        {L"?640", R::mismatch, 0},
    };
    for (const auto& c : cases) {
        SceneLineScanner scanner(c.text);
        int value = 0;
        EXPECT_EQ(scanner.ScanInt(value), c.result) << Narrow(c.text);
        if (c.result == R::matched) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(SceneLineScanner, ReadsRealsAsPercentLgButOnlyDecimal) {
    // The two ends of the range differ: a number too large, such as 1.8e308 just above the largest
    // double, is out of range, while one too small, such as 1e-999, matches and reads as zero.
    const struct {
        const wchar_t* text;
        R result;
        double value;
    } cases[] = {
        {L"0.01", R::matched, 0.01},
        {L" -1.5e3 ", R::matched, -1500},
        {L"+.5", R::matched, 0.5},
        {L"7.", R::matched, 7},
        {L"1E-2", R::matched, 0.01},
        {L"2e+1x", R::matched, 20},
        // An exponent mark without digits is text after the number, as the
        // C library's "%lg" and the Parameters dialog read it.
        {L"1e", R::matched, 1},
        {L"1e+", R::matched, 1},
        {L"100ergs", R::matched, 100},
        {L".", R::mismatch, 0},
        {L"-.e1", R::mismatch, 0},
        {L"inf", R::mismatch, 0},
        {L"-infinity", R::mismatch, 0},
        {L"nan", R::mismatch, 0},
        {L"0x1p3", R::matched, 0}, // "x1p3" is what follows the field
        {L"1,5", R::matched, 1},
        {L"1e999", R::outOfRange, 0},
        {L"-1e999", R::outOfRange, 0},
        {L"1.8e308", R::outOfRange, 0},
        {L"1.7976931348623157e308", R::matched, 1.7976931348623157e308},
        {L"4.9406564584124654e-324", R::matched, 4.9406564584124654e-324},
        {L"1e-999", R::matched, 0},
        {L"-1e-400", R::matched, -0.0},
    };
    for (const auto& c : cases) {
        SceneLineScanner scanner(c.text);
        // No row expects this number, so a scan that reports a match without storing a value fails
        // the comparison below.
        double value = -12345;
        const R result = scanner.ScanReal(value);
        EXPECT_EQ(result, c.result) << Narrow(c.text);
        if (c.result == R::matched) {
            // The comparison is exact, so the largest double and the smallest one above zero must
            // come out to the last bit. As 0.0 equals -0.0, the row of -1e-400 passes with either
            // sign.
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(SceneLineScanner, EachFieldStartsWhereTheLastEnded) {
    SceneLineScanner scanner(L"1 1 .5\t2e1 -3 8 5 2 // remark");
    double reals[5] = {};
    for (double& r : reals) {
        // Stops the test at the first failure, since a field that is not read would shift all
        // those after it.
        ASSERT_EQ(scanner.ScanReal(r), R::matched);
    }
    int ints[3] = {};
    for (int& i : ints) {
        ASSERT_EQ(scanner.ScanInt(i), R::matched);
    }
    EXPECT_EQ(reals[2], 0.5);
    EXPECT_EQ(reals[3], 20);
    EXPECT_EQ(reals[4], -3);
    EXPECT_EQ(ints[0], 8);
    EXPECT_EQ(ints[2], 2);
    EXPECT_EQ(scanner.GetField(), "2");
    int more = 0;
    // The scanner stands before "// remark", which begins no number.
    EXPECT_EQ(scanner.ScanInt(more), R::mismatch);

    // "640,480": the comma cannot start the second field.
    SceneLineScanner joined(L"640,480");
    int w = 0;
    EXPECT_EQ(joined.ScanInt(w), R::matched);
    // The comma is not skipped as white space is, so the scanner still stands at ",480".
    EXPECT_EQ(joined.ScanInt(w), R::mismatch);

    // A null character ends the line.
    const wchar_t withNull[] = {L'1', L' ', L'\0', L'2', L'\0'};
    // A scan that ran past the null would match the 2 behind it.
    SceneLineScanner nul(withNull);
    EXPECT_EQ(nul.ScanInt(w), R::matched);
    EXPECT_EQ(nul.ScanInt(w), R::mismatch);
}

TEST(SceneLineScanner, KeepsTheTextOfAFieldOutOfRange) {
    SceneLineScanner scanner(L"640 -2147483649 1e999 1");
    int value = 0;
    ASSERT_EQ(scanner.ScanInt(value), R::matched);
    EXPECT_EQ(scanner.ScanInt(value), R::outOfRange);
    EXPECT_EQ(scanner.GetField(), "-2147483649");
    double real = 0;
    // A number out of range still counts as a read field: this scan starts at 1e999 and not again
    // at the integer.
    EXPECT_EQ(scanner.ScanReal(real), R::outOfRange);
    EXPECT_EQ(scanner.GetField(), "1e999");
}

// Where the fields so far end: a field that is not there leaves the position
// after the white space before it.
TEST(SceneLineScanner, TellsHowFarTheFieldsReach) {
    SceneLineScanner scanner(L" 12  3.5e  x");
    int i = 0;
    double r = 0;
    EXPECT_EQ(scanner.GetPosition(), 0u);
    ASSERT_EQ(scanner.ScanInt(i), R::matched);
    // One blank and two digits, indexes 0 to 2. The real then takes two blanks and "3.5", indexes
    // 3 to 7, which leaves the position at 8.
    EXPECT_EQ(scanner.GetPosition(), 3u);
    ASSERT_EQ(scanner.ScanReal(r), R::matched);
    EXPECT_EQ(scanner.GetPosition(), 8u) << "the e is not part of the number";
    EXPECT_EQ(scanner.ScanReal(r), R::mismatch);
    EXPECT_EQ(scanner.GetPosition(), 8u);
    SceneLineScanner blank(L"7   ");
    ASSERT_EQ(blank.ScanInt(i), R::matched);
    EXPECT_EQ(blank.ScanInt(i), R::mismatch);
    EXPECT_EQ(blank.GetPosition(), 4u) << "at the end of the line";
}

// The decimal point of a scene file is "." whatever locale the application runs in.
TEST(SceneLineScanner, IgnoresTheProcessLocale) {
    if (!SetDecimalCommaLocale()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    SceneLineScanner scanner(L"0.25 1,5");
    double a = 0;
    double b = 0;
    const R ra = scanner.ScanReal(a);
    const R rb = scanner.ScanReal(b);
    // The locale belongs to the whole process. Both scans are done by now, and the tests that run
    // later need the plain one.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(ra, R::matched);
    EXPECT_EQ(a, 0.25);
    EXPECT_EQ(rb, R::matched);
    EXPECT_EQ(b, 1.0);
}

} // namespace
