// The one reading of numbers: what is a number, how much of the text it
// takes, and which values are out of range.

#include "platform/core/NumberReader.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using R = NumberReader::Result;

// One row serves both readers, since a double holds every 32-bit int exactly. The value counts
// only for a match, but the length is checked for every result.
struct Case {
    const wchar_t* text;
    R result;
    std::size_t length;
    double value;
};

TEST(NumberReader, ReadsReals) {
    // An exponent without digits stays in the text: "2e+" takes 1 character and gives 2, while
    // "1E-2x" takes 4. Too small a value is still a match, so "1e-400" gives 0, but too large a
    // one is out of range with its full length, 5 for "1e999".
    const Case cases[] = {
        {L"0.01", R::matched, 4, 0.01},
        {L"-1.5e3 ", R::matched, 6, -1500},
        {L"+.5", R::matched, 3, 0.5},
        {L"7.", R::matched, 2, 7},
        {L"1E-2x", R::matched, 4, 0.01},
        {L"2e", R::matched, 1, 2},
        {L"2e+", R::matched, 1, 2},
        {L"2e-x", R::matched, 1, 2},
        {L"2.5cm", R::matched, 3, 2.5},
        {L"1,5", R::matched, 1, 1},
        {L"0x10", R::matched, 1, 0},
        {L"1e-400", R::matched, 6, 0},
        {L"4.9406564584124654e-324", R::matched, 23, 4.9406564584124654e-324},
        {L"1.7976931348623157e308", R::matched, 22, 1.7976931348623157e308},
        {L"1e999", R::outOfRange, 5, 0},
        {L"-1.8e308", R::outOfRange, 8, 0},
        {L"", R::mismatch, 0, 0},
        {L" 1", R::mismatch, 0, 0},
        {L".", R::mismatch, 0, 0},
        {L"-", R::mismatch, 0, 0},
        {L"+-1", R::mismatch, 0, 0},
        {L"-.e1", R::mismatch, 0, 0},
        {L"e5", R::mismatch, 0, 0},
        {L"inf", R::mismatch, 0, 0},
        {L"nan", R::mismatch, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        // No row expects 99 or -12345, so a reader that forgets to set the length, or touches the
        // value without a match, is caught.
        std::size_t length = 99;
        double value = -12345;
        EXPECT_EQ(NumberReader::ReadReal(c.text, length, value), c.result);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(value, c.result == R::matched ? c.value : -12345);
    }
}

TEST(NumberReader, ReadsIntegers) {
    // An overflowing number is still taken to its last digit: a sign and twenty nines give length
    // 21, and the reading stops at the space.
    const Case cases[] = {
        {L"42", R::matched, 2, 42},
        {L"-17xyz", R::matched, 3, -17},
        {L"+5", R::matched, 2, 5},
        {L"0007", R::matched, 4, 7},
        {L"12.9", R::matched, 2, 12},
        {L"2147483647", R::matched, 10, 2147483647},
        {L"-2147483648", R::matched, 11, -2147483648.0},
        {L"2147483648", R::outOfRange, 10, 0},
        {L"-99999999999999999999 1", R::outOfRange, 21, 0},
        {L"", R::mismatch, 0, 0},
        {L"-", R::mismatch, 0, 0},
        {L"+-1", R::mismatch, 0, 0},
        {L"x1", R::mismatch, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        std::size_t length = 99;
        int value = -12345;
        EXPECT_EQ(NumberReader::ReadInt(c.text, length, value), c.result);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(value, c.result == R::matched ? static_cast<int>(c.value) : -12345);
    }
}

// The decimal point is "." whatever locale the application runs in.
TEST(NumberReader, IgnoresTheProcessLocale) {
    if (!SetDecimalCommaLocale()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    std::size_t length = 0;
    double a = 0;
    double b = 0;
    // Both results are kept and checked only after the locale is set back, because setlocale acts
    // on the whole process. Under a decimal comma, "1,5" must still stop at the comma and give 1.
    const R ra = NumberReader::ReadReal(L"0.25", length, a);
    const R rb = NumberReader::ReadReal(L"1,5", length, b);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(ra, R::matched);
    EXPECT_EQ(a, 0.25);
    EXPECT_EQ(rb, R::matched);
    EXPECT_EQ(b, 1.0);
}

// A whole text is one number and nothing else; in bytes, nothing beyond ASCII.
TEST(NumberReader, ReadsAWholeTextOrNothing) {
    EXPECT_EQ(NumberReader::ReadWholeReal(std::string_view("-2.5e1")), -25.0);
    EXPECT_EQ(NumberReader::ReadWholeInt(std::string_view("17")), 17);
    EXPECT_EQ(NumberReader::ReadWholeReal(std::wstring_view(L"0.5")), 0.5);
    // The last two are a number followed by a no-break space and a fullwidth digit one, both in
    // UTF-8. "1e999" has the form of a number, but being out of range it gives nothing too.
    for (const char* text : {"", " 1", "1 ", "1x", "2e", "1e999", "1.5\xc2\xa0", "\xef\xbc\x91"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(NumberReader::ReadWholeReal(std::string_view(text)));
    }
    // ReadInt would take the "1" of "1.5" and stop, as it does with "12.9" above; here the rest of
    // the text makes it no number. 2147483648 is one more than the largest int.
    for (const char* text : {"1.5", "2147483648", "+", "7 "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(NumberReader::ReadWholeInt(std::string_view(text)));
    }
}

} // namespace
