/*
 * Checks reading through a CArchive, over bytes in memory and over a CFile. A short or zero count
 * marks the end of the data, while a read error or a read from a storing archive arrives as a
 * CArchiveException.
 */
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/core/CFile.h"
#include "tests/support/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::string ReadByteByByte(CArchive& ar) {
    std::string out;
    BYTE b = 0;
    // A count of 0 ends the loop, so what comes back is the bytes up to the end; an exception from
    // Read passes through to the caller.
    while (ar.Read(&b, 1) == 1) {
        out.push_back(static_cast<char>(b));
    }
    return out;
}

TEST(CArchive, ReadsBytesFromMemoryThenReportsTheEnd) {
    // The length 6 is given because the literal holds a zero byte, at which a plain conversion
    // would stop after "a".
    const std::string bytes("a\0b\xff\r\n", 6);
    CArchive ar(bytes, CArchive::load);
    EXPECT_TRUE(ar.IsLoading());
    EXPECT_FALSE(ar.IsStoring());
    EXPECT_EQ(ReadByteByByte(ar), bytes);
    BYTE b = 0;
    EXPECT_EQ(ar.Read(&b, 1), 0u);
}

TEST(CArchive, ALongReadDeliversWhatIsLeft) {
    CArchive ar(std::string_view("abcde"), CArchive::load);
    char buffer[8] = {};
    EXPECT_EQ(ar.Read(buffer, 2), 2u);
    // Two of the five bytes are gone, so a request for 8 gets the 3 left and not an error.
    EXPECT_EQ(ar.Read(buffer, 8), 3u);
    EXPECT_EQ(std::string(buffer, 3), "cde");
    EXPECT_EQ(ar.Read(buffer, 8), 0u);
    EXPECT_EQ(ar.Read(buffer, 0), 0u);
}

// Buffer sizes around the file's length make reads cross every kind of
// buffer boundary.
TEST(CArchive, ReadsAFileThroughBuffersOfAnySize) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        // The cast keeps the low byte, and as 7 is odd the pattern repeats only after 256 bytes,
        // so skipped or doubled bytes show.
        bytes.push_back(static_cast<char>(i * 7));
    }
    const std::string path = WriteTestFile(bytes);
    for (UINT bufferSize : {0u, 1u, 3u, 999u, 1000u, 1001u, 4096u}) {
        CFile file;
        CString reason;
        ASSERT_TRUE(file.Open(CString::FromUtf8(path), reason));
        CArchive ar(&file, CArchive::load, bufferSize);
        std::string out;
        char chunk[7];
        BYTE b = 0;
        // Alternate single bytes with larger reads.
        for (;;) {
            if (ar.Read(&b, 1) == 0) {
                break;
            }
            out.push_back(static_cast<char>(b));
            // A pass takes up to 1 + 7 bytes, so 1000 bytes take 125 passes and the next single
            // read meets the end.
            const UINT n = ar.Read(chunk, sizeof chunk);
            out.append(chunk, n);
        }
        EXPECT_EQ(out, bytes) << "buffer of " << bufferSize;
    }
}

TEST(CArchive, AReadErrorOfTheFileReachesTheReader) {
    FailingFile file(std::string(10000, 'x'), 5000);
    CArchive ar(&file, CArchive::load);
    std::size_t read = 0;
    const CString reason = ExpectThrown<CArchiveException>([&] {
        BYTE b = 0;
        while (ar.Read(&b, 1) == 1) {
            ++read;
        }
    });
    // The bytes before the error must all be delivered first, however far ahead the archive
    // buffers.
    EXPECT_EQ(read, 5000u);
    EXPECT_EQ(reason, CString(L"read error at byte 5000"));
}

TEST(CArchive, AStoringArchiveReadsNothing) {
    CArchive memory(std::string_view("abc"), CArchive::store);
    CFile file;
    CArchive onFile(&file, CArchive::store);
    for (CArchive* ar : {&memory, &onFile}) {
        EXPECT_TRUE(ar->IsStoring());
        EXPECT_FALSE(ar->IsLoading());
        BYTE b = 0;
        ExpectThrown<CArchiveException>([&] { ar->Read(&b, 1); });
    }
}

} // namespace
