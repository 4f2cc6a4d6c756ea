#include "platform/core/CFile.h"
#include "platform/core/CArchiveException.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(CFile, ReadsARegularFileToItsEnd) {
    const std::string path = WriteTestFile("0123456789");
    CFile file;
    CString reason = L"stale";
    ASSERT_TRUE(file.Open(CString::FromUtf8(path), reason));
    EXPECT_TRUE(reason.IsEmpty());
    EXPECT_EQ(file.GetLength(), 10u);

    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(file.Read(buffer, 4), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.GetPosition(), 10u);
}

TEST(CFile, RefusesWhatIsNotARegularFileWithoutBlocking) {
    const std::string fifo = TestFilePath(".fifo");
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const struct {
        std::string path;
        const wchar_t* reason;
    } cases[] = {
        {OSKELT_TEST_OUTPUT_DIR, L"it is a directory"},
        {fifo, L"it is not a regular file"}, // no writer: a blocking open would hang
        {"/dev/null", L"it is not a regular file"},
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
}

TEST(CFile, ReportsAFileItMayNotRead) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const std::string path = WriteTestFile("secret");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    CFile file;
    CString reason;
    EXPECT_FALSE(file.Open(CString::FromUtf8(path), reason));
    EXPECT_EQ(reason, CString(L"Permission denied"));
}

// Reading /proc/self/mem at offset 0 fails with EIO: a regular file whose
// read fails, which a disk seldom offers on demand.
TEST(CFile, AReadErrorNamesTheByteThatFailed) {
    CFile file;
    CString reason;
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
    ASSERT_TRUE(file.Open(CString::FromUtf8(b), reason));
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.GetLength(), 1u);
    EXPECT_EQ(file.Read(&ch, 1), 1u);
    EXPECT_EQ(ch, 'b');
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    ExpectThrown<CArchiveException>([&] { file.GetLength(); });
}

} // namespace
