/*
 * Runs CFile against real files, pipes, device nodes and links made for each test. A refused Open
 * returns false and puts its reason in the caller's string, while a failed read, or a length asked
 * of a closed file, comes as a CArchiveException. The reading tests open a file and then follow
 * position, length and byte counts on the same object. The permission test may have to do its open
 * in a child process, which sends the outcome back through a pipe as text.
 */
#include "platform/core/CFile.h"
#include "platform/core/CArchiveException.h"
#include "tests/support/PlatformTestSupport.h"
#include "tests/support/RootFileRights.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

TEST(CFile, ReadsARegularFileToItsEnd) {
    const std::string path = WriteTestFile("0123456789");
    CFile file;
    // Starts non-empty, so the check below proves that a successful Open clears the reason instead
    // of leaving it alone.
    CString reason = L"stale";
    ASSERT_TRUE(file.Open(CString::FromUtf8(path), reason));
    EXPECT_TRUE(reason.IsEmpty());
    EXPECT_EQ(file.GetLength(), 10u);

    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    // Ten bytes in blocks of four come as 4, 4 and 2. A short count is no error, and only the
    // first two bytes of the buffer count afterwards.
    EXPECT_EQ(file.Read(buffer, 4), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    // The end is a lasting state: a second read there gives 0 again, and the position stays at 10.
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.GetPosition(), 10u);
}

TEST(CFile, RefusesWhatIsNotARegularFileWithoutBlocking) {
    const std::string fifo = TestFilePath(".fifo");
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string null = TestFilePath(".null");
    // A fatal failure inside a helper only leaves the helper, so without this wrapper the test
    // would run on without its node.
    ASSERT_NO_FATAL_FAILURE(MakeDeviceNode(null));

    const struct {
        std::string path;
        const wchar_t* reason;
    } cases[] = {
        {OSKELT_TEST_OUTPUT_DIR, L"it is a directory"},
        {fifo, L"it is not a regular file"}, // no writer: a blocking open would hang
        {null, L"it is not a regular file"},
        {TestFilePath(".missing"), L"No such file or directory"},
        {"", L"No such file or directory"},
    };
    for (const auto& c : cases) {
        CFile file;
        CString reason;
        EXPECT_FALSE(file.Open(CString::FromUtf8(c.path), reason)) << c.path;
        EXPECT_EQ(reason, CString(c.reason)) << c.path;
        EXPECT_FALSE(file.IsOpen());
    }
    ::unlink(fifo.c_str());
    ::unlink(null.c_str());
}

// Run by root, the open happens in a child without root's file rights.
TEST(CFile, ReportsAFileItMayNotRead) {
    const std::string path = WriteTestFile("secret");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const auto open = [&] {
        CFile file;
        CString reason;
        const bool opened = file.Open(CString::FromUtf8(path), reason) != FALSE;
        return std::pair{opened, reason.ToUtf8()};
    };
    // Root passes the permission check whatever the mode says, so mode 0 refuses the open only for
    // other users.
    if (::geteuid() != 0) {
        const auto [opened, reason] = open();
        EXPECT_FALSE(opened);
        EXPECT_EQ(reason, "Permission denied");
        return;
    }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        // Stands if the rights cannot be dropped, so the parent's last comparison fails with this
        // text instead of a misleading "opened".
        std::string said = "cannot drop root's file rights";
        if (DropRootFileRights()) {
            const auto [opened, reason] = open();
            said = (opened ? "opened: " : "refused: ") + reason;
        }
        const ssize_t written = ::write(pipeFds[1], said.data(), said.size());
        ::_exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string said;
    char buffer[256];
    // Ends at end of file, which comes only when no process holds the write end. The parent must
    // therefore close its own copy first, or it would wait here for good.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(said, "refused: Permission denied");
}

// Reading /proc/self/mem at offset 0 fails with EIO: a regular file whose
// read fails, which a disk seldom offers on demand.
TEST(CFile, AReadErrorNamesTheByteThatFailed) {
    CFile file;
    CString reason;
    // The open itself must succeed; only the read may fail, at byte 0 because nothing was read
    // before.
    ASSERT_TRUE(file.Open(L"/proc/self/mem", reason)) << reason.ToUtf8();
    char buffer[16];
    const CString thrown = ExpectThrown<CArchiveException>([&] { file.Read(buffer, 16); });
    EXPECT_EQ(thrown, CString(L"read error at byte 0"));
}

TEST(CFile, ReopeningClosesTheFirstFile) {
    const std::string a = WriteTestFile("aaa", ".a");
    const std::string b = WriteTestFile("b", ".b");
    CFile file;
    CString reason;
    ASSERT_TRUE(file.Open(CString::FromUtf8(a), reason));
    char ch = 0;
    file.Read(&ch, 1);
    // No Close in between. State left from the first file would show as position 1 or length 3.
    ASSERT_TRUE(file.Open(CString::FromUtf8(b), reason));
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.GetLength(), 1u);
    EXPECT_EQ(file.Read(&ch, 1), 1u);
    EXPECT_EQ(ch, 'b');
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    ExpectThrown<CArchiveException>([&] { file.GetLength(); });
}

TEST(CFile, TellsTheSameFileByItsIdentityNotItsName) {
    // Both files hold the same "x", so comparing contents could not tell them apart.
    const std::string file = WriteTestFile("x", ".same");
    const std::string other = WriteTestFile("x", ".other");
    const std::string link = TestFilePath(".link");
    const std::string hard = TestFilePath(".hard");
    ::unlink(link.c_str());
    ::unlink(hard.c_str());
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    ASSERT_EQ(::link(file.c_str(), hard.c_str()), 0);
    const std::string folder = OSKELT_TEST_OUTPUT_DIR;
    // With folder "/t/out" and file "/t/out/a" this gives "/t/out/../out/./a". It needs the file's
    // path to begin with the folder's text, and that text to end without a slash.
    const std::string roundabout = folder + "/../" +
                                   std::filesystem::path(folder).filename().native() + "/." +
                                   file.substr(folder.size());
    const CString f = CString::FromUtf8(file);
    for (const std::string& same : {file, link, hard, roundabout}) {
        EXPECT_TRUE(CFile::IsSameFile(f, CString::FromUtf8(same))) << same;
        EXPECT_TRUE(CFile::IsSameFile(CString::FromUtf8(same), f)) << same;
    }
    EXPECT_FALSE(CFile::IsSameFile(f, CString::FromUtf8(other)));
    EXPECT_FALSE(CFile::IsSameFile(f, CString::FromUtf8(TestFilePath(".missing"))));
    // Even one and the same name is not the same file when nothing exists there to identify.
    EXPECT_FALSE(CFile::IsSameFile(CString::FromUtf8(TestFilePath(".missing")),
                                   CString::FromUtf8(TestFilePath(".missing"))));
}

// Opened by its bytes: a name that is not UTF-8 is a name like any other.
TEST(CFile, OpensANameThatIsNotUtf8) {
    const std::string path = WriteTestFile("bytes", "-sc\xe8ne.txt");
    CFile file;
    CString reason;
    ASSERT_TRUE(file.Open(CString::FromUtf8(path), reason)) << reason.ToUtf8();
    EXPECT_EQ(file.GetLength(), 5u);
}

} // namespace
