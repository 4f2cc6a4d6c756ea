/*
 * Loads scenes that must be accepted and checks what the document then holds, with a read error as
 * the one failure among them. A loaded scene is seven wireframes in a fixed order: the
 * superquadrics at 0 to 2, the axes at 3 to 5 and the bounding box at 6. The superquadrics are
 * moved so that their common box is centred on the origin, and the axes and the box take their
 * lengths from its size. Messages add up in the fixture's host, so a check after several loads
 * also covers the earlier ones.
 */
#include "math/Scaling.h"
#include "math/Vector4.h"
#include "platform/core/CArchive.h"
#include "scene/COskeltDoc.h"
#include "scene/SceneBounds.h"
#include "tests/scene/SceneLoaderFixture.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The translation is the fourth column, so these matrices act on column vectors.
Vector3 TranslationOf(const Matrix4& m) {
    return Vector3(m[0][3], m[1][3], m[2][3]);
}

TEST_F(SceneLoader, LoadsTheThreeSpheresExample) {
    Load(kThreeSpheres);
    ExpectLoaded();
    EXPECT_EQ(doc.GetPictureSize(), CSize(640, 480));
    EXPECT_EQ(doc.GetR(), 0.01);
    EXPECT_EQ(doc.GetD(), 0.5);
    EXPECT_EQ(doc.GetSceneSize(), Vector3(5, 3, 6));

    // The spheres start at (1, 0, 3), (-1, 1, 1) and (2, 0, -1). With radius 1 their box runs from
    // (-2, -1, -2) to (3, 2, 4), and its centre (0.5, 0.5, 1) is subtracted from each: 1 - 0.5
    // gives the first 0.5.
    const Vector3 centres[3] = {{0.5, -0.5, 2}, {-1.5, 0.5, 0}, {1.5, -0.5, -2}};
    SceneBounds bounds;
    for (int k = 0; k < 3; ++k) {
        auto* q = dynamic_cast<COskeltDoc::Quadric*>(doc.GetWireframe(k));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->GetMeridianCount(), 8);
        EXPECT_EQ(q->GetParallelCount(), 5);
        EXPECT_EQ(q->GetSubdivision(), 2);
        // The meridians come first, so polyline 0 is one of them, with 2 * 5 - 1 points. Polyline
        // 8 is the first parallel, with 2 * 8 + 1.
        EXPECT_EQ(q->GetPointCount(0), 9);
        EXPECT_EQ(q->GetPointCount(8), 17);
        EXPECT_EQ(q->GetColor(), 0u);
        EXPECT_EQ(q->GetPenWidth(), 1);
        Matrix4 expected = Scaling(Vector3(1, 1, 1));
        for (int r = 0; r < 3; ++r) {
            expected[r][3] = centres[k][r];
        }
        EXPECT_EQ(q->GetTransform(), expected) << "superquadric " << k;
        int i = 0;
        int j = 0;
        // The bounds grow over the three passes, so the box checked below is that of all
        // superquadrics with their transforms applied.
        ASSERT_TRUE(bounds.Add(*q, i, j));
    }
    // Centred on the origin.
    EXPECT_EQ(bounds.GetMin(), Vector3(-2.5, -1.5, -3));
    EXPECT_EQ(bounds.GetMax(), Vector3(2.5, 1.5, 3));

    // Each axis reaches 1.125 times half the scene's size, a little beyond the box: 2.5 * 1.125 =
    // 2.8125 along x.
    const Vector3 axisEnds[3] = {{2.8125, 0, 0}, {0, 1.6875, 0}, {0, 0, 3.375}};
    const COLORREF axisColors[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int k = 0; k < 3; ++k) {
        const COskeltDoc::Wireframe* axis = doc.GetWireframe(3 + k);
        EXPECT_EQ(axis->GetPoint(0, 0), Vector3(0, 0, 0));
        EXPECT_EQ(axis->GetPoint(0, 1), axisEnds[k]);
        EXPECT_EQ(axis->GetColor(), axisColors[k]);
        EXPECT_EQ(axis->GetPenWidth(), 3);
        EXPECT_EQ(axis->GetTransform(), Matrix4(Scaling(Vector3(1, 1, 1))));
    }

    const COskeltDoc::Wireframe* box = doc.GetWireframe(6);
    // Half the scene size (5, 3, 6) on each axis.
    EXPECT_EQ(box->GetTransform(), Matrix4(Scaling(Vector3(2.5, 1.5, 3))));
    EXPECT_EQ(box->GetColor(), RGB(0, 0, 128));
    EXPECT_EQ(box->GetPenWidth(), 2);
}

// What a load leaves, to compare two loads.
std::vector<double> Snapshot(const COskeltDoc& doc) {
    // The vector holds 7 numbers and then 16 for each wireframe, 119 for a full scene. The axes'
    // points are left out, but the scene size they follow from is in it.
    std::vector<double> v = {double(doc.GetPictureSize().cx), double(doc.GetPictureSize().cy),
                             doc.GetR(), doc.GetD()};
    for (int k = 0; k < 3; ++k) {
        v.push_back(doc.GetSceneSize()[k]);
    }
    for (int w = 0; w < doc.GetWireframeCount(); ++w) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                v.push_back(doc.GetWireframe(w)->GetTransform()[r][c]);
            }
        }
    }
    return v;
}

TEST_F(SceneLoader, EveryLineEndingLoadsTheSameScene) {
    Load(kThreeSpheres);
    const std::vector<double> expected = Snapshot(doc);
    // The doubled line ends put a blank line after each record, which may move line numbers but
    // not change the scene. All loads go into the same document, so they also show that a load
    // replaces the scene before it and does not add to it.
    for (std::string_view ending : {"\r\n", "\r", "\n\n", "\r\n\r\n"}) {
        Load(WithLineEnds(kThreeSpheres, ending));
        ExpectLoaded();
        EXPECT_EQ(Snapshot(doc), expected) << "line ends of " << ending.size() << " characters";
    }
    // No line end after the last record.
    std::string unterminated(kThreeSpheres);
    // Takes off the line end of the last record; the example has to end in a single "\n" for that.
    unterminated.pop_back();
    Load(unterminated);
    ExpectLoaded();
    EXPECT_EQ(Snapshot(doc), expected);
}

struct Accepted {
    const char* name;
    std::string file;
};

// Prints the name alone, as some of these files are more than a million bytes long.
void PrintTo(const Accepted& a, std::ostream* os) {
    *os << a.name;
}

class SceneLoaderAccepts : public SceneLoader, public testing::WithParamInterface<Accepted> {};

TEST_P(SceneLoaderAccepts, Loads) {
    Load(GetParam().file);
    ExpectLoaded();
}

// These are the near sides of the loader's limits. "640", 65530 blanks and "480" end exactly at
// character 65536. Three times 2000000 parallels of one point make 6000000 points and as many
// polylines, which is still allowed. A subdivision of 2147483647 does no harm where there are no
// meridians or parallels to divide. White space before the first number does not count towards the
// length of a record, and what follows the fifth record is not read as one.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneLoaderAccepts,
    testing::Values(
        Accepted{"RemarksAfterTheNumbers", Records("640 480 pixels // remark", "0.01 0.5 r and d",
                                                   "1 1 1 1 1 8 5 2 first", kSphere, kSphere)},
        Accepted{"CommentsAndBlankLinesAnywhere",
                 "\n  // indented\n\t\t//tabbed\n\n640 480\n \n//\n0.01 0.5\n   \n" +
                     Records(kSphere, kSphere, kSphere, "// after", "")},
        Accepted{"AnythingAfterTheFifthRecord",
                 Records(kPicture, kMouse, kSphere, kSphere, kSphere) + "garbage\n-1 -1\n\xff"},
        // As an editor that writes a UTF-8 byte-order mark saves a scene.
        Accepted{"AByteOrderMarkAtTheStart", "\xEF\xBB\xBF" + std::string(kThreeSpheres)},
        Accepted{"AByteOrderMarkBeforeACommentWithCrLf",
                 "\xEF\xBB\xBF// a remark\r\n" + WithLineEnds(kThreeSpheres, "\r\n")},
        Accepted{"ZeroPictureSize", Records("0 0", kMouse, kSphere, kSphere, kSphere)},
        Accepted{"AnyRealsForRAndDAndTheShapes",
                 Records(kPicture, "-0 +.5e1", "0 3 -1 0.5 2. 8 5 2", "2.5 0.2 1E1 1e-1 1 8 5 2",
                         kSphere)},
        Accepted{"ZeroCounts", Records(kPicture, kMouse, "1 1 1 1 1 0 3 2", "1 1 1 1 1 4 0 2",
                                       "1 1 1 1 1 4 3 0")},
        // Comments and remarks are skipped unstored, whatever their length.
        Accepted{"ACommentOfAnyLength",
                 "  //" + std::string(1 << 20, 'x') + "\r\n" + std::string(kThreeSpheres)},
        Accepted{"ARemarkOfAnyLength", Records(kPicture, "0.01 0.5 " + std::string(1 << 20, '9'),
                                               kSphere, kSphere, kSphere)},
        Accepted{"WhiteSpaceOfAnyLengthBeforeTheNumbers",
                 std::string(1 << 20, ' ') + "\t" +
                     Records(kPicture, kMouse, kSphere, kSphere, kSphere)},
        Accepted{"ARecordOfTheLongestLength", std::string(kPicture) +
                                                  std::string(65536 - kPicture.size(), ' ') + "\n" +
                                                  Records(kMouse, kSphere, kSphere, kSphere, "")},
        // The last number ends at character 65536; what follows is a remark.
        Accepted{"ANumberEndingAtTheBound", "640" + std::string(65530, ' ') + "480 remark\n" +
                                                Records(kMouse, kSphere, kSphere, kSphere, "")},
        // A tab is the last white space before the bound: the numbers before
        // it are whole.
        Accepted{"ATabBeforeARemarkBeyondTheBound",
                 "640\t480\t" + std::string(70000, 'x') + "\n" +
                     Records(kMouse, kSphere, kSphere, kSphere, "")},
        // As a file whose end a crash filled with zero bytes: the record ends
        // at the first of them, however many follow.
        Accepted{"NullBytesAfterTheLastRecord",
                 std::string(kThreeSpheres.substr(0, kThreeSpheres.size() - 1)) +
                     std::string(70000, '\0')},
        // Parallels of one point each: as many points as polylines.
        Accepted{"PointsAndPolylinesAtTheBound",
                 Records(kPicture, kMouse, "1 1 1 1 1 0 2000000 1", "1 1 1 1 1 0 2000000 1",
                         "1 1 1 1 1 0 2000000 1")},
        Accepted{"TinyNumbersReadAsZero",
                 Records(kPicture, "1e-400 -1e-999", "1 1 1e-400 1 1 8 5 2", kSphere, kSphere)},
        Accepted{"CountsAtTheIntegerLimits", Records(kPicture, kMouse, "1 1 1 1 1 0 0 2147483647",
                                                     "1 1 1 1 1 2 0 0", "1 1 1 1 1 0 -0 +0")}),
    [](const testing::TestParamInfo<Accepted>& info) { return std::string(info.param.name); });

TEST_F(SceneLoader, AReadErrorTakesTheFailurePath) {
    const std::string bytes(kThreeSpheres);
    // The numbers of a sphere take 15 characters, so the error comes after the first
    // superquadric's record and a part of the scene has been given by then. None of it may stay.
    const std::size_t failAt = bytes.find(kSphere) + 20;
    FailingFile file(bytes, failAt);
    // Load takes only bytes that can all be read, so this test makes its own archive over the
    // failing file.
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
    EXPECT_EQ(doc.GetWireframeCount(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].detail,
              CString::FromUtf8("read error at byte " + std::to_string(failAt)));
}

// A scene in which no superquadric has a point is an empty scene of size 0:
// nothing moves, the axes have length 0 and the box is scaled to a point.
TEST_F(SceneLoader, ASceneWithoutPointsHasSizeZero) {
    Load(Records(kPicture, kMouse, "1 1 1 1 1 0 0 0", "1 1 2 2 2 0 0 5", "1 1 1 1 1 0 0 0"));
    ExpectLoaded();
    EXPECT_EQ(doc.GetSceneSize(), Vector3(0, 0, 0));
    // With no points there is no box to centre, so the superquadrics stay at their starting
    // positions.
    EXPECT_EQ(TranslationOf(doc.GetWireframe(0)->GetTransform()), Vector3(1, 0, 3));
    EXPECT_EQ(TranslationOf(doc.GetWireframe(1)->GetTransform()), Vector3(-1, 1, 1));
    EXPECT_EQ(TranslationOf(doc.GetWireframe(2)->GetTransform()), Vector3(2, 0, -1));
    for (int k = 3; k < 6; ++k) {
        EXPECT_EQ(doc.GetWireframe(k)->GetPoint(0, 1), Vector3(0, 0, 0));
    }
    EXPECT_EQ(doc.GetWireframe(6)->GetTransform(), Matrix4(Scaling(Vector3(0, 0, 0))));
}

// Parallels of a single point (no meridians) lie at longitude 0 and count in
// the bounds like any other point.
TEST_F(SceneLoader, ParallelsOfOnePointLieAtLongitudeZero) {
    // Only the first superquadric has points. The other two have their own positions but must not
    // stretch the bounds with them.
    Load(Records(kPicture, kMouse, "1 1 1 1 1 0 3 2", "1 1 1 1 1 0 0 0", "1 1 1 1 1 0 0 0"));
    ExpectLoaded();
    // Points (1, 0, 3) +- (0, 0, 1) and (2, 0, 3) along x: x in [1, 2], z in [2, 4].
    EXPECT_NEAR(doc.GetSceneSize().x(), 1, 1e-15);
    // Exact, unlike x: the sine of longitude 0 is 0, while the cosine of a pole's latitude,
    // computed from a rounded pi, need not be.
    EXPECT_EQ(doc.GetSceneSize().y(), 0);
    EXPECT_EQ(doc.GetSceneSize().z(), 2);
}

} // namespace
