// Text and file names in CString: every byte string survives the trip through
// FromUtf8 and ToFileName, and what people see of a name is valid text.

#include "platform/core/CString.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct NameCase {
    const char* name;
    std::string bytes;
    std::wstring decoded;
    std::string shown; // ToUtf8
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class CStringNames : public testing::TestWithParam<NameCase> {};

TEST_P(CStringNames, KeepEveryByteAndShowTheStrayOnesEscaped) {
    const NameCase& c = GetParam();
    const CString s = CString::FromUtf8(c.bytes);
    EXPECT_EQ(s.Str(), c.decoded);
    EXPECT_EQ(s.ToFileName(), c.bytes);
    EXPECT_EQ(s.ToUtf8(), c.shown);
    EXPECT_EQ(CString::FromUtf8(s.ToUtf8()).ToUtf8(), c.shown) << "what is shown is valid UTF-8";
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, CStringNames,
    testing::Values(
        NameCase{"Ascii", "scene.txt", L"scene.txt", "scene.txt"},
        NameCase{"Utf8", "sc\xc3\xa8ne \xe2\x80\xa6 \xf0\x9f\x99\x82",
                 L"sc\u00e8ne \u2026 \U0001F642", "sc\xc3\xa8ne \xe2\x80\xa6 \xf0\x9f\x99\x82"},
        NameCase{"Latin1", "sc\xe8ne.txt", L"sc\xdce8ne.txt", "sc\\xe8ne.txt"},
        NameCase{"ContinuationAlone", "a\x80z", L"a\xdc80z", "a\\x80z"},
        NameCase{"CutSequence", "\xe2\x80", L"\xdce2\xdc80", "\\xe2\\x80"},
        NameCase{"CutSequenceBeforeAscii", "\xe2\x80x", L"\xdce2\xdc80x", "\\xe2\\x80x"},
        NameCase{"Overlong", "\xc0\xaf", L"\xdcc0\xdcaf", "\\xc0\\xaf"},
        // The UTF-8 form of a surrogate is no valid UTF-8: kept byte by byte,
        // so it cannot be taken for a kept byte itself.
        NameCase{"EncodedSurrogate", "\xed\xb3\xa8", L"\xdced\xdcb3\xdca8", "\\xed\\xb3\\xa8"},
        NameCase{"BeyondUnicode", "\xf4\x90\x80\x80", L"\xdcf4\xdc90\xdc80\xdc80",
                 "\\xf4\\x90\\x80\\x80"},
        NameCase{"LeadBytesOnly", "\xff\xfe", L"\xdcff\xdcfe", "\\xff\\xfe"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(CString, AnyBytesComeBackAsTheyWent) {
    std::mt19937 random(13);
    for (int n = 0; n < 2000; ++n) {
        std::string bytes(random() % 24, '\0');
        for (char& b : bytes) {
            // Mostly bytes of multi-byte sequences, where decoding can go wrong.
            b = static_cast<char>(random() % 4 == 0 ? random() % 0x80 : 0x80 + random() % 0x80);
        }
        const CString s = CString::FromUtf8(bytes);
        ASSERT_EQ(s.ToFileName(), bytes);
        const std::string shown = s.ToUtf8();
        ASSERT_EQ(CString::FromUtf8(shown).ToFileName(), shown) << "valid UTF-8";
    }
}

TEST(CString, CodePointsThatAreNoCharactersShowAsReplacements) {
    // From Qt or from code, never from FromUtf8.
    const CString s(
        std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b', static_cast<wchar_t>(0x110000)});
    EXPECT_EQ(s.ForDisplay().Str(), L"a\uFFFDb\uFFFD");
    EXPECT_EQ(s.ToUtf8(), "a\xef\xbf\xbd"
                          "b\xef\xbf\xbd");
    EXPECT_EQ(s.ToFileName(), s.ToUtf8());
}

} // namespace
