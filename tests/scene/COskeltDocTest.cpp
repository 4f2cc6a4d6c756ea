/*
 * Drives a scene document through new, open, reset, refused archives and failed loads, and checks
 * what is left of the scene after each. A scene is either complete, with seven wireframes for
 * three superquadrics, or empty with the default picture size and mouse parameters. The shared
 * check ExpectEmptyScene describes the empty one, and the tests add what depends on the path
 * taken. The recording host keeps the messages a document raises, so a test can tell a silent
 * outcome from a reported one.
 */
#include "scene/COskeltDoc.h"
#include "math/IdentityMatrix.h"
#include "platform/core/CArchive.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class COskeltDocTest : public testing::Test {
protected:
    // Leaves out the scene size, which depends on what came before: it is (0, 0, 0) in a fresh
    // document but stays (5, 3, 6) when New follows a load.
    void ExpectEmptyScene() {
        EXPECT_EQ(doc.GetWireframeCount(), 0);
        EXPECT_EQ(doc.GetPictureSize(), CSize(800, 600));
        EXPECT_EQ(doc.GetR(), 0.01);
        EXPECT_EQ(doc.GetD(), 1.0);
        ExpectThrown<CInvalidArgException>([&] { doc.GetWireframe(0); });
    }

    // Declared before doc, so it is constructed first and destroyed last and outlives the document
    // that reports to it.
    RecordingHost host;
    COskeltDoc doc;
};

TEST_F(COskeltDocTest, ANewDocumentIsEmpty) {
    ASSERT_TRUE(doc.OnNewDocument());
    ExpectEmptyScene();
    EXPECT_EQ(doc.GetSceneSize(), Vector3(0, 0, 0));
    EXPECT_TRUE(doc.GetLoadError().IsEmpty());
    ExpectThrown<CInvalidArgException>([&] { doc.GetWireframe(-1); });
}

TEST_F(COskeltDocTest, TheDrawingListIsQuadricsAxesBox) {
    LoadScene(doc, kThreeSpheres);
    ASSERT_EQ(doc.GetWireframeCount(), 7);
    // One loop covers two runs of three: i = 2 checks quadric 2 and axis 5. The box follows at
    // index 6.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(dynamic_cast<COskeltDoc::Quadric*>(doc.GetWireframe(i)), nullptr);
        EXPECT_NE(dynamic_cast<COskeltDoc::Line*>(doc.GetWireframe(3 + i)), nullptr);
    }
    EXPECT_NE(dynamic_cast<COskeltDoc::Box*>(doc.GetWireframe(6)), nullptr);
    EXPECT_EQ(doc.GetWireframe(3)->GetColor(), RGB(255, 0, 0)); // the x axis
    ExpectThrown<CInvalidArgException>([&] { doc.GetWireframe(-1); });
    // The count itself is the first index past the end.
    ExpectThrown<CInvalidArgException>([&] { doc.GetWireframe(7); });
}

TEST_F(COskeltDocTest, NewEmptiesTheSceneButKeepsItsSize) {
    LoadScene(doc, kThreeSpheres);
    doc.SetR(0.5);
    // A negative d is stored as given, without clamping.
    doc.SetD(-3);
    EXPECT_EQ(doc.GetR(), 0.5);
    EXPECT_EQ(doc.GetD(), -3);
    ASSERT_TRUE(doc.OnNewDocument());
    ExpectEmptyScene();
    EXPECT_EQ(doc.GetSceneSize(), Vector3(5, 3, 6));

    // An open replaces changed parameters by the file's.
    doc.SetR(0.5);
    LoadScene(doc, kThreeSpheres);
    // The file's r equals the default 0.01, so this line alone cannot tell a load from a reset.
    // The d below can: the file says 0.5, the default is 1.0.
    EXPECT_EQ(doc.GetR(), 0.01);
    EXPECT_EQ(doc.GetD(), 0.5);
}

TEST_F(COskeltDocTest, ResetRestoresTheDefaultBox) {
    LoadScene(doc, kThreeSpheres);
    // Fetched before the reset, because afterwards the list is empty and GetWireframe(6) would
    // throw.
    COskeltDoc::Wireframe* box = doc.GetWireframe(6);
    // Shows that the load changed the pen, so the width of 1 found after the reset was really
    // restored.
    EXPECT_EQ(box->GetPenWidth(), 2);
    doc.ResetScene();
    ExpectEmptyScene();
    // The box is a member: the old pointer still names it.
    EXPECT_EQ(box->GetTransform(), Matrix4(IdentityMatrix<4>()));
    EXPECT_EQ(box->GetColor(), 0u);
    EXPECT_EQ(box->GetPenWidth(), 1);
}

TEST_F(COskeltDocTest, AStoringArchiveIsRefusedAndChangesNothing) {
    LoadScene(doc, kThreeSpheres);
    CArchive ar(std::string_view(), CArchive::store);
    // The refusal has to come before any reset: clearing first would leave 0 wireframes and a
    // picture of 800 by 600 instead of the loaded 640 by 480.
    ExpectThrown<CInvalidArgException>([&] { doc.Serialize(ar); });
    EXPECT_EQ(doc.GetWireframeCount(), 7);
    EXPECT_EQ(doc.GetPictureSize(), CSize(640, 480));
    // The caller learns of the refusal from the exception alone.
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(COskeltDocTest, IsMadeByClassRecordAndHandlesNoCommands) {
    const CRuntimeClass* rtc = RUNTIME_CLASS(COskeltDoc);
    EXPECT_STREQ(rtc->m_className, "COskeltDoc");
    // CreateObject hands over a new object that the caller must delete. The made_doc pointer below
    // only borrows it.
    std::unique_ptr<CObject> made(rtc->CreateObject());
    auto* made_doc = dynamic_cast<COskeltDoc*>(made.get());
    ASSERT_NE(made_doc, nullptr);
    EXPECT_TRUE(made_doc->IsKindOf(RUNTIME_CLASS(CDocument)));
    // Construction alone sets the default picture size; OnNewDocument has not been called here.
    EXPECT_EQ(made_doc->GetPictureSize(), CSize(800, 600));
    for (UINT id : {32771u, 32774u, 57600u, 57601u, 57664u}) {
        EXPECT_FALSE(made_doc->OnCmdMsg(id));
    }
}

// File > Open, the command line and the headless modes share one sequence.
TEST_F(COskeltDocTest, OpensTheExampleFileAndNamesItself) {
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(OSKELT_EXAMPLES_DIR "/three-spheres.txt")));
    EXPECT_EQ(doc.GetWireframeCount(), 7);
    // The title is the file name without its directory.
    EXPECT_EQ(doc.GetTitle(), CString(L"three-spheres.txt"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(host.recentFiles.size(), 1u);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(COskeltDocTest, AMalformedFileStillOpensUnderItsName) {
    const std::string path = WriteTestFile("640 480\n");
    // Opening succeeds although the contents are refused, unlike a file that cannot be opened at
    // all, which returns false and keeps the old scene.
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(path)));
    EXPECT_EQ(doc.GetPathName(), CString::FromUtf8(path));
    // The picture size 640 by 480 was readable, yet it does not survive: the missing r and d bring
    // back the whole empty scene, 800 by 600 included.
    ExpectEmptyScene();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(doc.GetLoadError(), CString(L"end of file before the mouse parameters r and d"));
}

// An empty file is a malformed one: the title must not name a file whose
// contents are not shown.
TEST_F(COskeltDocTest, AnEmptyFileOpensAsAMalformedOne) {
    // A complete scene is loaded first, so that the empty one found later proves the second open
    // cleared it.
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(OSKELT_EXAMPLES_DIR "/three-spheres.txt")));
    const std::string empty = WriteTestFile("", ".empty");
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(empty)));
    EXPECT_EQ(doc.GetPathName(), CString::FromUtf8(empty));
    ExpectEmptyScene();
    EXPECT_EQ(doc.GetLoadError(), CString(L"the file is empty"));
    // Two opens but one message: the good file raised none.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CString(L"File is corrupt or has invalid format"));
    EXPECT_EQ(host.messages[0].detail, CString(L"the file is empty"));
}

TEST_F(COskeltDocTest, AFileThatCannotBeOpenedLeavesTheSceneAlone) {
    LoadScene(doc, kThreeSpheres);
    EXPECT_FALSE(doc.OpenDocumentFile(CString::FromUtf8(TestFilePath(".missing"))));
    EXPECT_EQ(doc.GetWireframeCount(), 7);
    ASSERT_EQ(host.messages.size(), 1u);
    // The detail is the system's own text for a missing file.
    EXPECT_EQ(host.messages[0].detail, CString(L"No such file or directory"));
}

} // namespace
