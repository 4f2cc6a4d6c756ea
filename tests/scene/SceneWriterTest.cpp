// The scene writer and the places of the numbers the loader reports: only the
// text of a changed number is replaced, and what is written reads back.

#include "scene/SceneWriter.h"
#include "platform/core/CArchive.h"
#include "scene/SceneReader.h"
#include "scene/SceneSetting.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Parses bytes with the reader itself, under the document's own point limit, and returns the whole
// description. The tests need its flat numbers and their spans, so they do not go through
// COskeltDoc::Serialize.
SceneDescription Read(std::string_view bytes) {
    CArchive ar(bytes, CArchive::load);
    return SceneReader(COskeltDoc::kMaxScenePoints).Read(ar);
}

// A file with everything a writer must keep: comments, blank and indented
// lines, remarks after the numbers, tabs, a sign, numbers written long.
constexpr std::string_view kDressed = "// a scene\n"
                                      "\n"
                                      "  640\t480   picture, in pixels\n"
                                      "   // indented comment\n"
                                      "+0.010 5e-1// r and d\n"
                                      "1.0 1 1 1 1 8 5 2 first\n"
                                      "\t0.5 2 1 1 3 12 7 3\n"
                                      "1 1 1 1 1 8 5 2 and more text\n"
                                      "trailing text the loader never reads";

// Spans are byte offsets and lengths into the file as given, so they shift with the line ends. In
// kDressed "640" starts at 14 with line feeds, but at 16 with "\r\n", since two line ends come
// before it.
TEST(SceneLayout, EverySpanHoldsTheTextOfItsNumber) {
    for (std::string_view ending : {"\n", "\r\n", "\r"}) {
        const std::string file = WithLineEnds(kDressed, ending);
        const SceneDescription scene = Read(file);
        // In field order: width, height, r, d, then eight numbers for each of the three quadrics,
        // 28 in all. Each text is the spelling in the file, sign and padding zeros included.
        const char* const texts[SceneField::kCount] = {
            "640", "480", "+0.010", "5e-1", "1.0", "1", "1", "1", "1", "8", "5", "2", "0.5", "2",
            "1",   "1",   "3",      "12",   "7",   "3", "1", "1", "1", "1", "1", "8", "5",   "2"};
        for (int field = 0; field < SceneField::kCount; ++field) {
            const SceneDescription::Span span = scene.spans[static_cast<std::size_t>(field)];
            EXPECT_EQ(file.substr(static_cast<std::size_t>(span.offset),
                                  static_cast<std::size_t>(span.length)),
                      texts[field])
                << SceneField::NameOf(field) << " with line ends " << ending.size();
        }
        // The span keeps the spelling "+0.010" while numbers holds its value. The two checks after
        // it take the second quadric, whose numbers differ from its neighbours', so a slip by one
        // field or one record shows.
        EXPECT_EQ(scene.numbers[SceneField::kR], 0.01);
        EXPECT_EQ(scene.numbers[SceneField::Of(1, SceneField::sz)], 3);
        EXPECT_EQ(scene.numbers[SceneField::Of(1, SceneField::meridians)], 12);
    }
}

TEST(SceneWriter, UnchangedNumbersWriteTheFileByteForByte) {
    for (std::string_view ending : {"\n", "\r\n", "\r"}) {
        const std::string file = WithLineEnds(kDressed, ending);
        const SceneDescription scene = Read(file);
        // Passing the scene's own numbers back means nothing has changed, so even "+0.010" and
        // "1.0" must survive instead of becoming "0.01" and "1".
        EXPECT_EQ(SceneWriter::Write(file, scene, scene.numbers), file);
    }
    // A byte-order mark, which the loader skips, stays where it was.
    const std::string marked = "\xEF\xBB\xBF" + std::string(kThreeSpheres);
    const SceneDescription scene = Read(marked);
    SceneNumbers numbers = scene.numbers;
    numbers[SceneField::kWidth] = 64;
    // Without the mark "640" starts at byte 60, after comment lines of 22 and 38 bytes; in the
    // marked file it starts three bytes later. The new text is one byte shorter, so the rest of
    // the file has to close up behind it.
    EXPECT_EQ(SceneWriter::Write(marked, scene, numbers),
              "\xEF\xBB\xBF" + std::string(kThreeSpheres).replace(60, 3, "64"));
}

// Changes four numbers whose new texts are longer, shorter and as long as the old ones, then
// compares with a copy edited by hand at the same spans.
TEST(SceneWriter, OnlyTheTextOfAChangedNumberChanges) {
    const std::string file = WithLineEnds(kDressed, "\r\n");
    const SceneDescription scene = Read(file);
    SceneNumbers numbers = scene.numbers;
    numbers[SceneField::kR] = 0.3;
    numbers[SceneField::kHeight] = 768;
    numbers[SceneField::Of(2, SceneField::subdivision)] = 10;
    numbers[SceneField::Of(1, SceneField::e1)] = 1e-5;
    std::string expected = file;
    // From the back, so that the offsets before stay right.
    const auto replace = [&](int field, std::string_view text) {
        const SceneDescription::Span span = scene.spans[static_cast<std::size_t>(field)];
        expected.replace(static_cast<std::size_t>(span.offset),
                         static_cast<std::size_t>(span.length), text);
    };
    // These calls must stay in descending order of offset. Replacing "+0.010" by "0.3" first, for
    // instance, would move everything behind it three bytes forward and leave the later spans
    // pointing at the wrong text.
    replace(SceneField::Of(2, SceneField::subdivision), "10");
    replace(SceneField::Of(1, SceneField::e1), "1e-05");
    replace(SceneField::kR, "0.3");
    replace(SceneField::kHeight, "768");
    const std::string written = SceneWriter::Write(file, scene, numbers);
    EXPECT_EQ(written, expected);
    // Matching bytes show where the text went; reading it again shows that each new text also
    // parses to exactly the value asked for.
    EXPECT_TRUE(SceneField::Same(Read(written).numbers, numbers));
}

// Checks each value twice: Format must give the expected text, and a file written with the value
// must read back to the same number. 0.1 + 0.2 needs 17 digits because "0.3" is a different
// double, and -0.0 must keep its sign.
TEST(SceneWriter, ANumberIsWrittenInItsShortestFormThatReadsBack) {
    struct Case {
        int field;
        double value;
        const char* text;
    };
    // The smallest subnormal is about 4.94e-324, yet "5e-324" is enough, as no other double lies
    // nearer to it.
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double largest = std::numeric_limits<double>::max();
    for (const Case& c : std::vector<Case>{{SceneField::kR, 0.3, "0.3"},
                                           {SceneField::kR, 1, "1"},
                                           {SceneField::kR, -0.0, "-0"},
                                           {SceneField::kR, 1e21, "1e+21"},
                                           {SceneField::kR, 0.1 + 0.2, "0.30000000000000004"},
                                           {SceneField::kD, smallest, "5e-324"},
                                           {SceneField::kD, largest, "1.7976931348623157e+308"},
                                           {SceneField::kWidth, 1024, "1024"},
                                           {SceneField::kWidth, 2147483647, "2147483647"},
                                           {SceneField::Of(0, SceneField::meridians), 0, "0"}}) {
        EXPECT_EQ(SceneWriter::Format(c.field, c.value), c.text);
        // Each case starts from the unchanged example. Its value differs from the one in that
        // file, so Write has to format it and cannot just copy the old text.
        const SceneDescription scene = Read(kThreeSpheres);
        SceneNumbers numbers = scene.numbers;
        numbers[static_cast<std::size_t>(c.field)] = c.value;
        const SceneDescription back = Read(SceneWriter::Write(kThreeSpheres, scene, numbers));
        EXPECT_TRUE(SceneField::Same(back.numbers, numbers)) << c.text;
    }
}

TEST(SceneWriter, TheNewSceneReadsAsThreeUnitSpheres) {
    const SceneDescription scene = Read(SceneWriter::NewScene());
    EXPECT_EQ(scene.pictureSize, CSize(800, 600));
    EXPECT_EQ(scene.r, 0.01);
    EXPECT_EQ(scene.d, 1.0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(scene.numbers[static_cast<std::size_t>(SceneField::Of(k, SceneField::e1))], 1);
        EXPECT_EQ(scene.quadrics[k].quadric.GetMeridianCount(), 8);
    }
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with "//".
    EXPECT_EQ(SceneWriter::NewScene().rfind("//", 0), 0U) << "a commented header";
}

// Names count the quadrics from 1 while Of counts them from 0, so "2.e1" is Of(1, e1). Find gives
// -1 for a quadric number beyond 3 and for a quadric's field named without its number.
TEST(SceneField, NamesFindTheirFields) {
    for (int field = 0; field < SceneField::kCount; ++field) {
        EXPECT_EQ(SceneField::Find(SceneField::NameOf(field)), field);
    }
    EXPECT_EQ(SceneField::NameOf(SceneField::Of(1, SceneField::e1)), "2.e1");
    EXPECT_EQ(SceneField::NameOf(SceneField::Of(2, SceneField::subdivision)), "3.subdivision");
    EXPECT_EQ(SceneField::Find("4.e1"), -1);
    EXPECT_EQ(SceneField::Find("e1"), -1);
    EXPECT_TRUE(SceneField::IsInteger(SceneField::kHeight));
    EXPECT_FALSE(SceneField::IsInteger(SceneField::kR));
    EXPECT_TRUE(SceneField::IsInteger(SceneField::Of(0, SceneField::parallels)));
    EXPECT_FALSE(SceneField::IsInteger(SceneField::Of(2, SceneField::sz)));
    // The two zeros are equal under ==, but Same tells them apart; the round trip of -0.0 above
    // relies on that.
    EXPECT_FALSE(SceneField::Same(0.0, -0.0));
}

// Parse adds to the list it is given, so five settings gather in one vector before Apply writes
// them. A picture setting fills two fields and a scale setting three.
TEST(SceneSetting, ParsesEveryFormItTakes) {
    std::vector<SceneSetting::Change> changes;
    std::string error;
    ASSERT_TRUE(SceneSetting::Parse("2.e1=0.3", changes, error)) << error;
    ASSERT_TRUE(SceneSetting::Parse("picture=1024,768", changes, error)) << error;
    ASSERT_TRUE(SceneSetting::Parse("3.scale=1,2e1,-3", changes, error)) << error;
    ASSERT_TRUE(SceneSetting::Parse("1.meridians=-4", changes, error)) << error;
    ASSERT_TRUE(SceneSetting::Parse("r=1e-3", changes, error)) << error;
    // Starting from zeros, each nonzero value checked below must have come from Apply.
    SceneNumbers numbers{};
    SceneSetting::Apply(changes, numbers);
    EXPECT_EQ(numbers[SceneField::Of(1, SceneField::e1)], 0.3);
    EXPECT_EQ(numbers[SceneField::kWidth], 1024);
    EXPECT_EQ(numbers[SceneField::kHeight], 768);
    EXPECT_EQ(numbers[SceneField::Of(2, SceneField::sy)], 20);
    EXPECT_EQ(numbers[SceneField::Of(2, SceneField::sz)], -3);
    // Parse checks only the form of a setting and leaves the range to the loader, so a negative
    // count passes here.
    EXPECT_EQ(numbers[SceneField::Of(0, SceneField::meridians)], -4) << "the loader refuses it";
    EXPECT_EQ(numbers[SceneField::kR], 1e-3);
}

TEST(SceneSetting, RefusesWhatIsNoSetting) {
    // Among these are a missing or empty part, a fourth quadric, stray characters or a space, the
    // wrong count of values, an integer field given a fraction or a number beyond int, and reals
    // that are infinite, overflow or are written in hexadecimal. "8.0" fails too: an integer field
    // goes by the spelling, not the value.
    for (const char* text :
         {"2.e1", "2.e1=", "=3", "4.e1=1", "e1=1", "2.e1=0.3x", "2.e1= 0.3", "2.e1=1,2",
          "width=1.5", "width=99999999999", "picture=1024", "picture=1024,768,1", "1.scale=1,2",
          "2.meridians=8.0", "r=inf", "r=1e999", "d=0x10"}) {
        std::vector<SceneSetting::Change> changes;
        std::string error;
        EXPECT_FALSE(SceneSetting::Parse(text, changes, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // A refused setting must leave nothing behind, even where its first values are good, as in
        // "picture=1024,768,1".
        EXPECT_TRUE(changes.empty()) << text;
    }
}

} // namespace
