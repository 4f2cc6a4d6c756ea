// Pictures written to files through Qt's PNG writer: whole, or not at all.

#include "platform/draw/PictureFile.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/platform/PlatformTestSupport.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

QImage Picture() {
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
        }
    }
    return picture;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int FilesLike(const std::string& path) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        n += entry.path().filename().native().find(fs::path(path).filename().native()) !=
                     std::string::npos
                 ? 1
                 : 0;
    }
    return n;
}

TEST(PictureFile, WritesThePictureAsPng) {
    const std::string path = WriteTestFile("old", ".png");
    CString reason;
    ASSERT_TRUE(PictureFile::SavePng(Picture(), CString::FromUtf8(path), reason))
        << reason.ToUtf8();
    const QImage read(QString::fromStdString(path), "PNG");
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), Picture());
    EXPECT_EQ(FilesLike(path), 1);
}

// Qt's encoder is not told of the failure; the writer finds it all the same.
TEST(PictureFile, AWriteThatFailsPartWayKeepsTheOldFile) {
    const std::string path = WriteTestFile("old", ".png");
    CString reason;
    {
        const FileSizeLimit limit(1000);
        EXPECT_FALSE(PictureFile::SavePng(Picture(), CString::FromUtf8(path), reason));
    }
    EXPECT_EQ(reason, CString(L"File too large"));
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(FilesLike(path), 1);
}

TEST(PictureFile, RefusesADevice) {
    CString reason;
    EXPECT_FALSE(PictureFile::SavePng(Picture(), L"/dev/null", reason));
    EXPECT_EQ(reason, CString(L"it is not a regular file"));
}

} // namespace
