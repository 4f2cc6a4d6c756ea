/*
 * Pins down the exact text that a scene's JSON description and a windowless run's messages take. A
 * scene is either parsed from text through a loading CArchive into a COskeltDoc or left as a new
 * document, and SceneInfoWriter turns it into one string. The comparisons are textual, so key
 * order, spacing and line breaks count as well as values.
 */
#include "app/cli/SceneInfoWriter.h"
#include "app/cli/HeadlessHost.h"
#include "platform/core/CArchive.h"
#include "scene/COskeltDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

namespace {

TEST(SceneInfoWriter, WritesRealsInTheShortestFormThatReadsBack) {
    // 0.1 + 0.2 needs 17 digits because "0.3" reads back as a different double. JSON has no
    // infinity, so 1e999 stands in, which overflows to infinity in a typical reader; NaN becomes
    // null.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {640, "640"},
        {0.01, "0.01"},
        {-0.5, "-0.5"},
        {2.8125, "2.8125"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "1e-07"},
        {1e21, "1e+21"},
        {-0.0, "-0"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {HUGE_VAL, "1e999"},
        {-HUGE_VAL, "-1e999"},
        {std::nan(""), "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SceneInfoWriter::FormatReal(c.value), c.text);
    }
}

// The meridians of a superquadric without parallels report -1 points each;
// they add nothing to "points".
TEST(SceneInfoWriter, NegativePointCountsAddNothing) {
    HeadlessHost host(std::cerr);
    COskeltDoc doc;
    // In the two quadric rows checked below, the first two numbers are the exponents and the last
    // three are meridians, parallels and subdivision.
    const std::string_view file = "10 20\n1 1\n"
                                  "1 1 1 1 1 4 0 2\n"
                                  "0.5 2 1 1 1 0 3 2\n"
                                  "1 1 1 1 1 0 0 0\n";
    CArchive ar(file, CArchive::load);
    doc.Serialize(ar);
    ASSERT_TRUE(doc.GetLoadError().IsEmpty()) << doc.GetLoadError().ToUtf8();
    const std::string json = SceneInfoWriter::Write(doc);
    // Summing -1 for each of the four meridians would give -4; the expected total is 0, while
    // "polylines" still counts all four.
    EXPECT_NE(
        json.find("{\"kind\": \"quadric\", \"latitudeExponent\": 1, \"longitudeExponent\": 1, "
                  "\"meridians\": 4, \"parallels\": 0, \"subdivision\": 2, \"color\": "
                  "\"#000000\", \"penWidth\": 1, \"polylines\": 4, \"points\": 0,"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("\"latitudeExponent\": 0.5, \"longitudeExponent\": 2, \"meridians\": 0, "
                        "\"parallels\": 3, \"subdivision\": 2, \"color\": \"#000000\", "
                        "\"penWidth\": 1, \"polylines\": 3, \"points\": 3,"),
              std::string::npos)
        << json;
}

TEST(SceneInfoWriter, WritesAnEmptyScene) {
    COskeltDoc doc;
    // Compares the whole output, so a changed default, key or line break fails here.
    EXPECT_EQ(SceneInfoWriter::Write(doc), "{\"pictureSize\": [800, 600], \"r\": 0.01, \"d\": 1, "
                                           "\"sceneSize\": [0, 0, 0],\n"
                                           " \"camera\": {\"rotation\": [[1, 0, 0], [0, 1, 0], "
                                           "[0, 0, 1]], \"distance\": 1, \"pan\": [0, 0], "
                                           "\"projection\": \"perspective\", \"zNear\": 1, "
                                           "\"zFar\": 2},\n"
                                           " \"wireframes\": [\n"
                                           " ]}\n");
}

TEST(HeadlessHost, WritesEachMessageAsOneLine) {
    std::ostringstream out;
    HeadlessHost host(out);
    // Constructing the host is enough to make it the current one.
    EXPECT_EQ(AfxGetHost(), &host);
    EXPECT_EQ(host.ShowMessage(L"File is corrupt or has invalid format", MB_ICONWARNING,
                               L"line 7: expected 8 numbers, found 7"),
              IDOK);
    // An empty detail drops the second ": " too.
    host.ShowMessage(L"Plain", MB_ICONERROR, {});
    // Must print nothing: the expected text ends with the message before it.
    host.AddToRecentFileList(L"/a/b.txt");
    EXPECT_EQ(out.str(), "oskelt: File is corrupt or has invalid format: line 7: expected 8 "
                         "numbers, found 7\n"
                         "oskelt: Plain\n");
}

} // namespace
