/*
 * Checks the two conversions between a double and the text of an edit field, each through its own
 * table of cases. One parameterised suite formats a value and compares the whole text; the other
 * parses a text and compares both the success flag and the number. The directions are tested
 * apart, so no case relies on a round trip, which 15 digits could not promise for a double.
 */
#include "platform/window/DDX_Text.h"

#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    double value;
    const wchar_t* text;
};

class FormatDoubleForEditTest : public testing::TestWithParam<FormatCase> {};

// "%.*g" at 15: at most 15 significant digits, no trailing zeros, exponent
// form below 1e-4 and from 1e15.
TEST_P(FormatDoubleForEditTest, WritesGAtPrecision15) {
    EXPECT_EQ(FormatDoubleForEdit(GetParam().value), CString(GetParam().text));
}

// The thirds show the rounding: 1/3 ends in a 3, while 2/3 has its fifteenth digit rounded up to
// 7. 999999999999999 has exactly 15 digits and is written out, but 1e15 needs 16 and takes the
// exponent form.
INSTANTIATE_TEST_SUITE_P(Values, FormatDoubleForEditTest,
                         testing::Values(FormatCase{0.01, L"0.01"}, FormatCase{1.0, L"1"},
                                         FormatCase{1.0 / 3.0, L"0.333333333333333"},
                                         FormatCase{2.0 / 3.0, L"0.666666666666667"},
                                         FormatCase{1e-5, L"1e-05"}, FormatCase{0.0001, L"0.0001"},
                                         FormatCase{1e15, L"1e+15"},
                                         FormatCase{999999999999999.0, L"999999999999999"},
                                         FormatCase{123456.789, L"123456.789"},
                                         FormatCase{-0.01, L"-0.01"}, FormatCase{0.0, L"0"},
                                         FormatCase{4.732050807568877, L"4.73205080756888"},
                                         FormatCase{1e300, L"1e+300"}));

struct ParseCase {
    const wchar_t* text;
    bool ok;
    // Compared when ok is true; in the failing cases the 0 is a filler.
    double value;
};

class ParseDoubleFromEditTest : public testing::TestWithParam<ParseCase> {};

// "%lf": white space skipped, sign, digits, point, exponent; the rest ignored.
TEST_P(ParseDoubleFromEditTest, ReadsLikeScanfLf) {
    const ParseCase& c = GetParam();
    // No case expects this number, so a failed parse that stored 0 or a partial result would be
    // noticed.
    double value = -12345.0;
    EXPECT_EQ(ParseDoubleFromEdit(c.text, value), c.ok);
    if (c.ok) {
        EXPECT_DOUBLE_EQ(value, c.value);
    } else {
        EXPECT_EQ(value, -12345.0) << "a failed read leaves the value alone";
    }
}

// An exponent without digits is dropped, so "2e+" reads as 2, and "0x10" stops at the x and gives
// 0. The two ends of the range differ: 1e-400 underflows to 0 and still succeeds, whereas 1e400 is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDoubleFromEditTest,
    testing::Values(ParseCase{L"2.5", true, 2.5}, ParseCase{L" 2.5cm", true, 2.5},
                    ParseCase{L"\t\n 7", true, 7.0}, ParseCase{L"-0.01", true, -0.01},
                    ParseCase{L"+3", true, 3.0}, ParseCase{L".5", true, 0.5},
                    ParseCase{L"5.", true, 5.0}, ParseCase{L"1e3", true, 1000.0},
                    ParseCase{L"1E-2x", true, 0.01}, ParseCase{L"2e", true, 2.0},
                    ParseCase{L"2e+", true, 2.0}, ParseCase{L"1,5", true, 1.0},
                    ParseCase{L"0x10", true, 0.0}, ParseCase{L"5.000001", true, 5.000001},
                    ParseCase{L"0", true, 0.0}, ParseCase{L"1e-400", true, 0.0},
                    ParseCase{L"1e-310", true, 1e-310},
                    ParseCase{L"0.333333333333333", true, 0.333333333333333},
                    ParseCase{L"abc", false, 0}, ParseCase{L"", false, 0},
                    ParseCase{L"   ", false, 0}, ParseCase{L".", false, 0},
                    ParseCase{L"-", false, 0}, ParseCase{L"+.e5", false, 0},
                    ParseCase{L"e5", false, 0}, ParseCase{L"- 1", false, 0},
                    // Only what the conversion itself describes is a number: no
                    // infinities, NaNs or hexadecimal, and nothing beyond a double.
                    ParseCase{L"inf", false, 0}, ParseCase{L"nan", false, 0},
                    ParseCase{L"1e400", false, 0}, ParseCase{L"-1e400", false, 0}));

} // namespace
