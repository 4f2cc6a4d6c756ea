// Editing a scene's numbers and saving them: an edit builds what a file with
// those numbers builds, a refused edit changes nothing, and a save keeps every
// byte but the numbers that changed.

#include "platform/core/CArchive.h"
#include "scene/COskeltDoc.h"
#include "scene/SceneWriter.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PlatformTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every object of a's drawing list is b's: same kind, transform, pen and points.
void ExpectSameScene(const COskeltDoc& a, const COskeltDoc& b) {
    // The counts must agree before the loops index both documents with one i. A failed ASSERT
    // returns from this helper only; the calling test goes on.
    ASSERT_EQ(a.GetWireframeCount(), b.GetWireframeCount());
    EXPECT_EQ(a.GetSceneSize(), b.GetSceneSize());
    EXPECT_EQ(a.GetPictureSize(), b.GetPictureSize());
    EXPECT_EQ(a.GetR(), b.GetR());
    EXPECT_EQ(a.GetD(), b.GetD());
    for (int i = 0; i < a.GetWireframeCount(); ++i) {
        const Wireframe& wa = *a.GetWireframe(i);
        const Wireframe& wb = *b.GetWireframe(i);
        // Through references to a polymorphic class, typeid gives the dynamic type, so a quadric
        // and a line at the same index differ here.
        EXPECT_EQ(typeid(wa), typeid(wb));
        EXPECT_EQ(wa.GetTransform(), wb.GetTransform()) << "object " << i;
        EXPECT_EQ(wa.GetColor(), wb.GetColor());
        ASSERT_EQ(wa.GetPolylineCount(), wb.GetPolylineCount()) << "object " << i;
        for (int p = 0; p < wa.GetPolylineCount(); ++p) {
            ASSERT_EQ(wa.GetPointCount(p), wb.GetPointCount(p));
            for (int j = 0; j < wa.GetPointCount(p); ++j) {
                // Exact equality, with no tolerance: an edited scene must come out of the same
                // arithmetic as a loaded one. ASSERT stops at the first differing point instead of
                // reporting thousands.
                ASSERT_EQ(wa.GetPoint(p, j), wb.GetPoint(p, j)) << i << " " << p << " " << j;
            }
        }
    }
}

// Fixture for the usual round of an edit: load a scene, take a changed copy of its numbers from
// Edited, hand it to ApplyNumbers, then compare scene, text and modified flag.
class SceneEditTest : public testing::Test {
protected:
    // numbers of the three spheres with one field changed.
    SceneNumbers Edited(int field, double value) const {
        // A copy of the current numbers, so the document changes only through ApplyNumbers, and
        // successive edits build on each other.
        SceneNumbers numbers = doc.GetNumbers();
        numbers[static_cast<std::size_t>(field)] = value;
        return numbers;
    }

    RecordingHost host;
    COskeltDoc doc;
};

TEST_F(SceneEditTest, AnEditBuildsWhatAFileWithThatNumberBuilds) {
    LoadScene(doc, kThreeSpheres);
    CString reason;
    ASSERT_TRUE(doc.ApplyNumbers(Edited(SceneField::Of(1, SceneField::e1), 0.3), reason))
        << reason.ToUtf8();
    // Starts from the numbers the first edit left, so e1 = 0.3 is kept. The file below therefore
    // needs all three changes: 320 in the picture size, 0.3 in the second superquadric and 12
    // meridians in the third.
    ASSERT_TRUE(doc.ApplyNumbers(Edited(SceneField::Of(2, SceneField::meridians), 12), reason));
    ASSERT_TRUE(doc.ApplyNumbers(Edited(SceneField::kWidth, 320), reason));
    COskeltDoc file;
    LoadScene(file, Records("320 480", "0.01 0.5", "1 1 1 1 1 8 5 2", "0.3 1 1 1 1 8 5 2",
                            "1 1 1 1 1 12 5 2"));
    // Without this check two empty scenes would compare as equal and the test would pass on a
    // failed load.
    ASSERT_EQ(file.GetWireframeCount(), 7);
    ExpectSameScene(doc, file);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SceneEditTest, ARefusedEditChangesNothing) {
    struct Case {
        int field;
        double value;
        const char* reason;
    };
    const Case cases[] = {
        {SceneField::Of(1, SceneField::meridians), -1,
         "line 8: the number of meridians is negative"},
        {SceneField::kHeight, -5, "line 3: picture height is negative"},
        {SceneField::Of(0, SceneField::parallels), 5000000,
         "line 7: the superquadrics up to this line have"},
        // The builder's refusal, after the loader took the numbers.
        {SceneField::Of(2, SceneField::parallels), 1, "line 9: a meridian of a single point"},
    };
    for (const Case& c : cases) {
        // A second document with the same scene serves as the snapshot to compare with; both are
        // loaded anew for each case.
        COskeltDoc before;
        LoadScene(before, kThreeSpheres);
        LoadScene(doc, kThreeSpheres);
        // Cleared here so that a flag found set below could only come from the refused edit.
        doc.SetModifiedFlag(FALSE);
        CString reason;
        EXPECT_FALSE(doc.ApplyNumbers(Edited(c.field, c.value), reason));
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; the reasons in the table may stop short of the full text.
        EXPECT_EQ(reason.ToUtf8().rfind(c.reason, 0), 0U) << reason.ToUtf8();
        EXPECT_TRUE(SceneField::Same(doc.GetNumbers(), before.GetNumbers()));
        EXPECT_FALSE(doc.IsModified());
        ExpectSameScene(doc, before);
        EXPECT_EQ(doc.GetSceneText(), kThreeSpheres);
    }
    EXPECT_TRUE(host.messages.empty()) << "the caller says why, not a message box";
}

TEST_F(SceneEditTest, TheModifiedFlagSaysWhetherTheNumbersDifferFromTheFile) {
    LoadScene(doc, kThreeSpheres);
    const SceneNumbers saved = doc.GetNumbers();
    CString reason;
    ASSERT_TRUE(doc.ApplyNumbers(Edited(SceneField::kD, 2), reason));
    EXPECT_TRUE(doc.IsModified());
    // Applying the file's own numbers clears the flag: it reflects a comparison with the file, not
    // whether an edit took place.
    ASSERT_TRUE(doc.ApplyNumbers(saved, reason));
    EXPECT_FALSE(doc.IsModified());
    // The text returns to the file's bytes too, with d going from 0.5 to 2 and back.
    EXPECT_EQ(doc.GetSceneText(), kThreeSpheres);
}

TEST_F(SceneEditTest, ANewSceneIsEmptyUntilItsFirstEdit) {
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.IsEditable());
    EXPECT_EQ(doc.GetWireframeCount(), 0);
    // The new document already has the text and numbers of a full scene, though it draws nothing
    // yet. That is what gives the first edit something to change.
    EXPECT_EQ(doc.GetSceneText(), SceneWriter::NewScene());
    CString reason;
    ASSERT_TRUE(doc.ApplyNumbers(Edited(SceneField::Of(0, SceneField::e2), 2), reason));
    // One changed number builds the whole scene: three quadrics, three axes and the box.
    EXPECT_EQ(doc.GetWireframeCount(), 7);
    EXPECT_NE(doc.GetSceneText().find("1 2 1 1 1 8 5 2\n"), std::string::npos);
}

TEST_F(SceneEditTest, AFileThatDoesNotLoadCannotBeEdited) {
    // The second record has r but no d, so the load ends in the empty scene.
    LoadScene(doc,
              Records("640 480", "0.01", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2", "1 1 1 1 1 8 5 2"));
    EXPECT_FALSE(doc.IsEditable());
    CString reason;
    // Even the document's unchanged numbers are refused, so it is the failed load that forbids
    // editing, not a bad value.
    EXPECT_FALSE(doc.ApplyNumbers(doc.GetNumbers(), reason));
    EXPECT_FALSE(reason.IsEmpty());
    EXPECT_EQ(doc.GetWireframeCount(), 0);
}

TEST_F(SceneEditTest, SaveKeepsEveryByteButTheChangedNumbers) {
    // CR LF, a remark, comments, tabs and no final newline.
    const std::string original = WithLineEnds("// my scene\n"
                                              "640 480 pixels\n"
                                              "\n"
                                              "0.01\t0.5\n"
                                              "1.0 1 1 1 1 8 5 2 // first\n"
                                              "1.0 1 1 1 1 8 5 2\n"
                                              "1.0 1 1 1 1 8 5 2\n"
                                              "// the end",
                                              "\r\n");
    const std::string path = WriteTestFile(original);
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(path)));
    CString reason;
    ASSERT_TRUE(doc.ApplyNumbers(Edited(SceneField::Of(0, SceneField::e1), 0.25), reason));
    ASSERT_TRUE(doc.ApplyNumbers(Edited(SceneField::kD, 0.75), reason));
    // Saves over the file that was opened.
    ASSERT_TRUE(doc.OnSaveDocument(CString::FromUtf8(path)));
    const std::string saved = ReadFile(path);
    // Only two numbers differ. The untouched 1.0 of the other rows is not shortened to 1, and the
    // tab, the blank line, the remarks and the missing final newline stay.
    EXPECT_EQ(saved, WithLineEnds("// my scene\n"
                                  "640 480 pixels\n"
                                  "\n"
                                  "0.01\t0.75\n"
                                  "0.25 1 1 1 1 8 5 2 // first\n"
                                  "1.0 1 1 1 1 8 5 2\n"
                                  "1.0 1 1 1 1 8 5 2\n"
                                  "// the end",
                                  "\r\n"));
    EXPECT_FALSE(doc.IsModified());
    // Compares against the bytes last saved, so the text the file held before the save no longer
    // counts.
    EXPECT_TRUE(doc.IsOwnSave(saved));
    EXPECT_FALSE(doc.IsOwnSave(original));

    COskeltDoc back;
    // Reading the file into a fresh document shows that the saved numbers, 0.25 and 0.75 among
    // them, build the same scene again.
    ASSERT_TRUE(back.OpenDocumentFile(CString::FromUtf8(path)));
    EXPECT_TRUE(SceneField::Same(back.GetNumbers(), doc.GetNumbers()));
    ExpectSameScene(back, doc);

    // Edits after a save change the saved text, not the first one.
    ASSERT_TRUE(doc.ApplyNumbers(Edited(SceneField::Of(0, SceneField::e1), 1.0), reason));
    // The first file had e1 = 1.0 as well, but the save made 0.25 the value to compare with, so
    // going back to 1.0 is a change.
    EXPECT_TRUE(doc.IsModified());
    // The number is written anew as 1, because the old spelling 1.0 went with the save. The
    // leading line end ties the match to the start of the row.
    EXPECT_NE(doc.GetSceneText().find("\r\n1 1 1 1 1 8 5 2 // first"), std::string::npos);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SceneEditTest, ASaveThatFailsKeepsTheOldFileAndTheEdits) {
    const std::string path = WriteTestFile(kThreeSpheres);
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(path)));
    CString reason;
    ASSERT_TRUE(doc.ApplyNumbers(Edited(SceneField::kR, 0.02), reason));
    {
        // As a full disk: the write fails part-way.
        const FileSizeLimit limit(16);
        // The scene is longer than the limit of 16, so the write begins but cannot finish. The
        // limit ends with this block, before the file is read back.
        EXPECT_FALSE(doc.OnSaveDocument(CString::FromUtf8(path)));
    }
    // The old contents are whole, so a failed write must not reach the target file.
    EXPECT_EQ(ReadFile(path), kThreeSpheres);
    // The edit stays in memory and still counts as unsaved, so a later save can write it.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetNumbers()[SceneField::kR], 0.02);
    ASSERT_EQ(host.messages.size(), 1U);
    EXPECT_EQ(host.messages[0].text, CString::FromUtf8("Cannot save the file \"" + path + "\""));
    EXPECT_EQ(host.messages[0].detail, CString(L"File too large"));
    // These are the bytes in the file, but they came from the open; a failed save records nothing
    // as its own.
    EXPECT_FALSE(doc.IsOwnSave(kThreeSpheres));

    // A name that may not be replaced: nothing is written.
    EXPECT_FALSE(doc.OnSaveDocument(CString::FromUtf8(std::string(OSKELT_TEST_OUTPUT_DIR))));
    // The host's messages add up over the test, so the second failure is found at index 1.
    ASSERT_EQ(host.messages.size(), 2U);
    EXPECT_EQ(host.messages[1].detail, CString(L"it is a directory"));
}

} // namespace
