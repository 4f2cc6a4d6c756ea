/*
 * Checks how CDocument opens, reloads and renews a document, and what it tells the application.
 * TestDocument counts the calls of DeleteContents and Serialize and keeps the bytes it reads,
 * while RecordingHost collects the messages and recent files. An open goes from the file to
 * DeleteContents and Serialize, and only after a success to the path, title and recent files.
 * Message captures, which take messages in the host's place, are tested here as well.
 */
#include "platform/core/CDocument.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/core/AfxTypes.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/core/MessageCapture.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Records what the framework asks of it.
class TestDocument : public CDocument {
public:
    void DeleteContents() override { ++deleteCount; }
    void Serialize(CArchive& ar) override {
        ++serializeCount;
        loading = ar.IsLoading();
        // Sampled here because the flag is cleared once the load succeeds: during the load the
        // document counts as modified, afterwards it does not.
        modifiedWhileLoading = IsModified();
        BYTE b = 0;
        // Cleared here and not in DeleteContents, so content holds just the bytes of the latest
        // call.
        content.clear();
        while (ar.Read(&b, 1) == 1) {
            content.push_back(static_cast<char>(b));
        }
        // Thrown only after all bytes are read, so a failed load is one that already took in data.
        // The exception goes by pointer, as in MFC.
        if (failWith != nullptr) {
            throw new CArchiveException(CArchiveException::none, failWith);
        }
    }

    int deleteCount = 0;
    int serializeCount = 0;
    bool loading = false;
    BOOL modifiedWhileLoading = FALSE;
    std::string content;
    // Null lets Serialize succeed; otherwise it is the reason the exception carries, which the
    // tests expect as the message's detail.
    const wchar_t* failWith = nullptr;
};

class CDocumentTest : public testing::Test {
protected:
    // Declared before doc, so the host is built first and destroyed last, and doc never outlives
    // it.
    RecordingHost host;
    TestDocument doc;
};

TEST_F(CDocumentTest, OpeningReadsTheFileAndNamesTheDocument) {
    const std::string path = WriteTestFile("scene bytes");
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(path)));
    EXPECT_EQ(doc.deleteCount, 1);
    EXPECT_EQ(doc.serializeCount, 1);
    EXPECT_TRUE(doc.loading);
    EXPECT_TRUE(doc.modifiedWhileLoading);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.content, "scene bytes");
    EXPECT_EQ(doc.GetPathName(), CString::FromUtf8(path));
    EXPECT_EQ(doc.GetTitle(), CString::FromUtf8(std::filesystem::path(path).filename().string()));
    EXPECT_EQ(host.recentFiles, std::vector<CString>{CString::FromUtf8(path)});
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CDocumentTest, ARelativePathIsStoredInFull) {
    const std::filesystem::path file(WriteTestFile("x"));
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(file.parent_path());
    const BOOL opened = doc.OpenDocumentFile(CString::FromUtf8("./" + file.filename().string()));
    // The working directory belongs to the whole process, so it is put back before the ASSERT,
    // which would leave the test at once.
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(opened);
    EXPECT_EQ(doc.GetPathName(), CString::FromUtf8(file.string()));
    EXPECT_EQ(doc.GetTitle(), CString::FromUtf8(file.filename().string()));
}

// The path and title keep the name's bytes; a message shows the stray ones
// escaped.
TEST_F(CDocumentTest, ANameThatIsNotUtf8KeepsItsBytes) {
    // The byte e8 followed by "n" is not valid UTF-8, so a conversion that replaced it would lose
    // the file's name.
    const std::string path = WriteTestFile("scene bytes", "-sc\xe8ne.txt");
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(path)));
    EXPECT_EQ(doc.content, "scene bytes");
    // ToFileName gives back the bytes as they were; ToUtf8 writes the stray byte as the four
    // characters \xe8.
    EXPECT_EQ(doc.GetPathName().ToFileName(), path);
    EXPECT_EQ(doc.GetTitle().ToFileName(), std::filesystem::path(path).filename().native());
    EXPECT_EQ(doc.GetTitle().ToUtf8(),
              std::string("CDocumentTest-ANameThatIsNotUtf8KeepsItsBytes-sc\\xe8ne.txt"));
    ASSERT_EQ(host.recentFiles.size(), 1u);
    EXPECT_EQ(host.recentFiles[0].ToFileName(), path);

    const std::string missing = path + ".gone";
    EXPECT_FALSE(doc.OpenDocumentFile(CString::FromUtf8(missing)));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.ToUtf8(),
              CString::FromUtf8("Cannot open the file \"" + missing + "\"").ToUtf8());
    // The comparison above sends both sides through the same conversion, so the escaped form is
    // also looked for literally.
    EXPECT_NE(host.messages[0].text.ToUtf8().find("sc\\xe8ne.txt.gone\""), std::string::npos);
}

// Whether no bytes make a document is the document's to say.
TEST_F(CDocumentTest, AnEmptyFileIsHandedToSerialize) {
    const std::string path = WriteTestFile("");
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(path)));
    EXPECT_EQ(doc.deleteCount, 1);
    EXPECT_EQ(doc.serializeCount, 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), CString::FromUtf8(path));
}

TEST_F(CDocumentTest, AFileThatCannotBeOpenedChangesNothing) {
    const std::string first = WriteTestFile("first");
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(first)));
    const std::string missing = TestFilePath(".missing");

    EXPECT_FALSE(doc.OpenDocumentFile(CString::FromUtf8(missing)));
    // Still 1 from the first open: the file is opened before the old contents are dropped, so a
    // missing file costs the user nothing.
    EXPECT_EQ(doc.deleteCount, 1);
    EXPECT_EQ(doc.serializeCount, 1);
    EXPECT_EQ(doc.GetPathName(), CString::FromUtf8(first));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CString::FromUtf8("Cannot open the file \"" + missing + "\""));
    EXPECT_EQ(host.messages[0].type, MB_ICONERROR);
    EXPECT_EQ(host.messages[0].detail, CString(L"No such file or directory"));
    EXPECT_EQ(host.recentFiles.size(), 1u);
}

TEST_F(CDocumentTest, AnExceptionOutOfSerializeFailsTheOpen) {
    // The two files need different suffixes, since TestFilePath names files by the running test
    // and the second would otherwise overwrite the first.
    const std::string first = WriteTestFile("first", ".first");
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(first)));
    const std::string path = WriteTestFile("bad", ".bad");
    doc.failWith = L"line 1: nonsense";

    EXPECT_FALSE(doc.OpenDocumentFile(CString::FromUtf8(path)));
    EXPECT_EQ(doc.deleteCount, 3); // before reading and after the failure
    EXPECT_FALSE(doc.IsModified());
    // The path changes only after a successful load, so it still names the first file although its
    // contents are gone.
    EXPECT_EQ(doc.GetPathName(), CString::FromUtf8(first));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CString::FromUtf8("Cannot read the file \"" + path + "\""));
    EXPECT_EQ(host.messages[0].detail, CString(L"line 1: nonsense"));
}

// A reload reads bytes read before, as an open reads the file, and leaves the
// path, the title and the recent files alone.
TEST_F(CDocumentTest, AReloadReadsTheBytesGivenAsAnOpenReadsTheFile) {
    // The disk holds other bytes than those given to the reload, so content shows which of the two
    // was read.
    const std::string path = WriteTestFile("on disk");
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(path)));
    // Emptied after the open, so that an entry added by the reload would be seen.
    host.recentFiles.clear();
    ASSERT_TRUE(doc.OnReloadDocument(CString::FromUtf8(path), "given bytes"));
    EXPECT_EQ(doc.content, "given bytes");
    // One call for the open and one for the reload: old contents are dropped before the given
    // bytes are read.
    EXPECT_EQ(doc.deleteCount, 2);
    EXPECT_TRUE(doc.modifiedWhileLoading);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), CString::FromUtf8(path));
    EXPECT_TRUE(host.recentFiles.empty());

    EXPECT_TRUE(doc.OnReloadDocument(CString::FromUtf8(path), ""));
    EXPECT_EQ(doc.serializeCount, 3) << "no bytes are handed to Serialize as any others";
    EXPECT_EQ(doc.content, "");

    doc.failWith = L"line 2: bad";
    // A failed reload is reported in the words of a failed open, with the exception's reason as
    // the detail.
    EXPECT_FALSE(doc.OnReloadDocument(CString::FromUtf8(path), "bad"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CString::FromUtf8("Cannot read the file \"" + path + "\""));
    EXPECT_EQ(host.messages[0].detail, CString(L"line 2: bad"));
}

// While a capture lives, the messages go to it, the innermost first; the
// first one is kept with its detail.
TEST_F(CDocumentTest, ACaptureTakesTheMessagesInsteadOfTheApplication) {
    {
        MessageCapture outer;
        {
            MessageCapture inner;
            // A captured message is shown to nobody, yet the caller must get an answer, and that
            // is IDOK.
            EXPECT_EQ(AfxMessageBoxWithDetail(L"first", MB_ICONWARNING, L"why"), IDOK);
            AfxMessageBox(L"second");
            EXPECT_EQ(inner.GetCount(), 2);
            // The line is made of the first message and its detail, joined by a colon; the second
            // message only raises the count.
            EXPECT_EQ(inner.GetLine(), CString(L"first: why"));
        }
        AfxMessageBox(L"third");
        // The count is 1, not 3: the inner capture keeps its two messages and does not hand them
        // on when it ends.
        EXPECT_EQ(outer.GetCount(), 1);
        EXPECT_EQ(outer.GetLine(), CString(L"third"));
        EXPECT_TRUE(host.messages.empty());
    }
    // With both captures gone, messages reach the host again.
    AfxMessageBox(L"shown");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CString(L"shown"));
}

TEST_F(CDocumentTest, NewDocumentForgetsThePath) {
    ASSERT_TRUE(doc.OpenDocumentFile(CString::FromUtf8(WriteTestFile("x"))));
    // The flag is set by hand because the open has cleared it, and the test must see OnNewDocument
    // clear it.
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.OnNewDocument());
    // One call for the open and one for the new document.
    EXPECT_EQ(doc.deleteCount, 2);
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    EXPECT_FALSE(doc.IsModified());
}

TEST(CDocument, NamesADocumentWithoutAnApplication) {
    // A plain TEST has no fixture and so no RecordingHost. The check makes sure that none is
    // installed, as naming a document must work without one.
    ASSERT_EQ(AfxGetHost(), nullptr);
    TestDocument doc;
    doc.SetPathName(L"/tmp/a/b.txt");
    EXPECT_EQ(doc.GetPathName(), CString(L"/tmp/a/b.txt"));
    // The title is the last part of the path until SetTitle gives another.
    EXPECT_EQ(doc.GetTitle(), CString(L"b.txt"));
    doc.SetTitle(L"other");
    EXPECT_EQ(doc.GetTitle(), CString(L"other"));
}

} // namespace
