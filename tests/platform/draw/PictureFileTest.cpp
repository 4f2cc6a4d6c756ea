// Pictures written to files through Qt's image writers: whole, or not at all.

#include "platform/draw/PictureFile.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/platform/PlatformTestSupport.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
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
    ASSERT_TRUE(
        PictureFile::Save(Picture(), CString::FromUtf8(path), PictureFile::Format::png, reason))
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
        EXPECT_FALSE(PictureFile::Save(Picture(), CString::FromUtf8(path), PictureFile::Format::png,
                                       reason));
    }
    EXPECT_EQ(reason, CString(L"File too large"));
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(FilesLike(path), 1);
}

// Each format as its readers know it: the signature its files begin with,
// and the same pixels back where the format keeps them.
TEST(PictureFile, WritesEachFormat) {
    using Format = PictureFile::Format;
    const struct {
        Format format;
        const char* reader;
        std::string signature;
        bool lossless;
    } cases[] = {
        {Format::png, "PNG", "\x89PNG\r\n", true},
        {Format::bmp, "BMP", "BM", true},
        {Format::ppm, "PPM", "P6", true},
        {Format::jpeg, "JPEG", "\xff\xd8\xff", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        const std::string path = WriteTestFile("old", std::string(".") + c.reader);
        CString reason;
        ASSERT_TRUE(PictureFile::Save(Picture(), CString::FromUtf8(path), c.format, reason))
            << reason.ToUtf8();
        const std::string bytes = ReadFile(path);
        EXPECT_EQ(bytes.substr(0, c.signature.size()), c.signature);
        const QImage read = QImage::fromData(QByteArray::fromStdString(bytes), c.reader)
                                .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(read.size(), Picture().size());
        if (c.lossless) {
            EXPECT_EQ(read, Picture());
        }
        EXPECT_EQ(FilesLike(path), 1);
    }
}

TEST(PictureFile, TheExtensionNamesTheFormat) {
    using Format = PictureFile::Format;
    const struct {
        const char* name;
        std::optional<Format> format;
    } cases[] = {
        {"a.png", Format::png},     {"dir/A.PNG", Format::png},  {"a.bmp", Format::bmp},
        {"a.Ppm", Format::ppm},     {"a.jpg", Format::jpeg},     {"a.JPEG", Format::jpeg},
        {"a.tar.png", Format::png}, {".png", Format::png},       {"a.png.tmp", std::nullopt},
        {"a.gif", std::nullopt},    {"a", std::nullopt},         {"a.", std::nullopt},
        {"a.pngx", std::nullopt},   {"dir.png/a", std::nullopt}, {"a.p\xe9ng", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureFile::FormatOfName(CString::FromUtf8(c.name)), c.format) << c.name;
    }
}

TEST(PictureFile, RefusesADevice) {
    CString reason;
    EXPECT_FALSE(PictureFile::Save(Picture(), L"/dev/null", PictureFile::Format::png, reason));
    EXPECT_EQ(reason, CString(L"it is not a regular file"));
}

} // namespace
