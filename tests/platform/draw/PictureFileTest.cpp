// Pictures written to files by our own writers: whole, or not at all, with the
// pixels Qt's readers find there and Qt's writers wrote before.

#include "platform/draw/PictureFile.h"
#include "platform/draw/PictureFormat.h"
#include "platform/draw/PixelRows.h"
#include "platform/draw/QtPixels.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PlatformTestSupport.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Format = PictureFile::Format;

// 301 wide: a BMP row of 903 bytes needs padding to 904.
QImage Picture() {
    QImage picture(301, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
        }
    }
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    return picture;
}

const struct FormatCase {
    Format format;
    const char* reader;
    std::string signature;
    bool lossless;
} kFormats[] = {
    {Format::png, "PNG", "\x89PNG\r\n", true},
    {Format::bmp, "BMP", "BM", true},
    {Format::ppm, "PPM", "P6", true},
    {Format::jpeg, "JPEG", "\xff\xd8\xff", false},
};

QImage Decoded(const std::string& bytes, const char* reader) {
    return QImage::fromData(QByteArray::fromStdString(bytes), reader)
        .convertToFormat(QImage::Format_RGB32);
}

// The file Qt's own writer makes of picture, at its default settings.
std::string WrittenByQt(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(picture)) << format;
    return bytes.toStdString();
}

std::string Saved(const QImage& picture, Format format, const std::string& extension) {
    const std::string path = WriteTestFile("old", extension);
    CString reason;
    EXPECT_TRUE(
        PictureFile::Save(QtPixels::CopyOf(picture), CString::FromUtf8(path), format, reason))
        << reason.ToUtf8();
    return ReadFile(path);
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
    ASSERT_TRUE(PictureFile::Save(QtPixels::CopyOf(Picture()), CString::FromUtf8(path),
                                  PictureFile::Format::png, reason))
        << reason.ToUtf8();
    const QImage read(QString::fromStdString(path), "PNG");
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), Picture());
    EXPECT_EQ(FilesLike(path), 1);
}

// A write that fails part-way, in each writer, leaves the old file alone.
TEST(PictureFile, AWriteThatFailsPartWayKeepsTheOldFile) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.reader);
        const std::string path = WriteTestFile("old", std::string(".") + c.reader);
        CString reason;
        {
            const FileSizeLimit limit(1000);
            EXPECT_FALSE(PictureFile::Save(QtPixels::CopyOf(Picture()), CString::FromUtf8(path),
                                           c.format, reason));
        }
        EXPECT_EQ(reason, CString(L"File too large"));
        EXPECT_EQ(ReadFile(path), "old");
        EXPECT_EQ(FilesLike(path), 1);
    }
}

// Each format as its readers know it: the signature its files begin with,
// and the same pixels back where the format keeps them.
TEST(PictureFile, WritesEachFormat) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.reader);
        const std::string path = WriteTestFile("old", std::string(".") + c.reader);
        CString reason;
        ASSERT_TRUE(PictureFile::Save(QtPixels::CopyOf(Picture()), CString::FromUtf8(path),
                                      c.format, reason))
            << reason.ToUtf8();
        const std::string bytes = ReadFile(path);
        EXPECT_EQ(bytes.substr(0, c.signature.size()), c.signature);
        const QImage read = Decoded(bytes, c.reader);
        EXPECT_EQ(read.size(), Picture().size());
        if (c.lossless) {
            EXPECT_EQ(read, Picture());
        }
        EXPECT_EQ(FilesLike(path), 1);
    }
}

// The pictures of before, when Qt wrote them: the same pixels in every
// format, JPEG's losses included, and the same bytes but for PNG's
// compression, tuned to the program's flat pictures: the PNG of one of them
// may grow by half at most.
TEST(PictureFile, WritesThePixelsAndBytesOfQtsWriters) {
    const QImage drawn =
        QImage(QString(OSKELT_TEST_DATA_DIR "/../view/golden/three-spheres.png"), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(drawn.isNull());
    const QImage made = Picture();
    for (const QImage* picture : {&made, &drawn}) {
        for (const FormatCase& c : kFormats) {
            SCOPED_TRACE(c.reader);
            const std::string ours = Saved(*picture, c.format, std::string(".") + c.reader);
            const std::string qts = WrittenByQt(*picture, c.reader);
            EXPECT_EQ(Decoded(ours, c.reader), Decoded(qts, c.reader));
            if (c.format != Format::png) {
                EXPECT_EQ(ours, qts);
            } else if (picture == &drawn) {
                EXPECT_LE(ours.size(), qts.size() * 3 / 2);
            }
        }
    }
}

// A PNG of many blocks and chunks, of pixels that repeat and pixels that do
// not, opaque and with alpha: Qt's reader finds every pixel.
TEST(PictureFile, APngOfManyBlocksKeepsEveryPixel) {
    std::mt19937 random(3);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        SCOPED_TRACE(format);
        QImage picture(700, 400, format);
        picture.fill(qRgba(255, 255, 255, 0));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const bool noise = y < 150 || (x + y) % 41 == 0 || (x * 3 + y) % 97 < 2;
                if (noise) {
                    picture.setPixel(
                        x, y, random() | (format == QImage::Format_RGB32 ? 0xff000000u : 0u));
                }
            }
        }
        picture.setDotsPerMeterX(3780);
        picture.setDotsPerMeterY(3780);
        const std::string bytes = Saved(picture, Format::png, ".png");
        EXPECT_GT(bytes.size(), std::size_t{3} * 65536);
        const QImage read = QImage::fromData(QByteArray::fromStdString(bytes), "PNG");
        EXPECT_EQ(read.hasAlphaChannel(), format == QImage::Format_ARGB32);
        EXPECT_EQ(read.convertToFormat(format), picture);
    }
}

// A PNG deflated in two parts: the lower part's matches reach back into the
// two rows above it, which must be the very rows the reader has there. The
// first row of the lower half agrees with the row above only in its right
// part, the row two above is unlike both, and the rows after are the same.
TEST(PictureFile, APngInTwoPartsMatchesTheRowsAboveTheSplit) {
    QImage picture(20, 4400, QImage::Format_RGB32);
    picture.fill(qRgb(40, 120, 200));
    const int split = picture.height() / 2;
    std::mt19937 random(5);
    for (int x = 0; x < picture.width(); ++x) {
        picture.setPixel(x, split - 2, random() | 0xff000000u);
    }
    for (int x = 0; x < 10; ++x) {
        picture.setPixel(x, split, qRgb(250, 10, x));
    }
    const std::string bytes = Saved(picture, Format::png, ".png");
    const QImage read = QImage::fromData(QByteArray::fromStdString(bytes), "PNG");
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture);
}

// Every width's row, however many pixels are left over from groups of four
// and however much padding it needs: the bytes of Qt's writer.
TEST(PictureFile, WritesTheBmpRowsOfEveryWidth) {
    for (int width = 1; width <= 13; ++width) {
        SCOPED_TRACE(width);
        QImage picture(width, 3, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < width; ++x) {
                picture.setPixel(x, y, qRgb(x * 37 + y, 255 - x * 11, y * 91 + x * 5));
            }
        }
        picture.setDotsPerMeterX(3780);
        picture.setDotsPerMeterY(3780);
        EXPECT_EQ(Saved(picture, Format::bmp, ".bmp"), WrittenByQt(picture, "BMP"));
    }
}

// Qt's reader finds the text in whichever chunk it went: short or long,
// ASCII or not.
TEST(PictureFile, APngCarriesItsText) {
    const std::string texts[] = {
        "short",
        "{\"camera\": [0.5, 1, 2], \"a text long enough to be compressed\": true}\n",
        "gr\u00fc\u00dfe \u00d7 \u4e16\u754c",
        std::string(200, 'x') + "\u00e9",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::string path = WriteTestFile("old", ".png");
        CString reason;
        ASSERT_TRUE(PictureFile::Save(QtPixels::CopyOf(Picture()), CString::FromUtf8(path),
                                      Format::png, reason, "Oskelt key", text))
            << reason.ToUtf8();
        const QImage read(QString::fromStdString(path), "PNG");
        EXPECT_EQ(read.text("Oskelt key").toStdString(), text);
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), Picture());
    }
}

// 96 dots per inch times the picture's pixel ratio, as QImage reads it back.
TEST(PictureFile, KeepsTheResolution) {
    QImage picture = Picture();
    picture.setDotsPerMeterX(7560);
    picture.setDotsPerMeterY(7560);
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.reader);
        const QImage read =
            Decoded(Saved(picture, c.format, std::string(".") + c.reader), c.reader);
        if (c.format == Format::ppm) {
            continue;
        }
        // JPEG keeps whole dots per inch: 192, read back as 7559 a metre.
        EXPECT_NEAR(read.dotsPerMeterX(), 7560, 1);
        EXPECT_NEAR(read.dotsPerMeterY(), 7560, 1);
    }
}

// Rows as they lie in someone else's memory: a stride longer than the row.
TEST(PictureFile, ReadsRowsAtTheirStride) {
    const QImage picture = Picture();
    const int stride = picture.width() + 3;
    std::vector<std::uint32_t> words(static_cast<std::size_t>(stride) * picture.height(), 0);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            words[static_cast<std::size_t>(y) * stride + x] = picture.pixel(x, y);
        }
    }
    PixelRows rows;
    rows.top = words.data();
    rows.width = picture.width();
    rows.height = picture.height();
    rows.stride = stride * 4;
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.reader);
        const std::string path = WriteTestFile("old", std::string(".") + c.reader);
        CString reason;
        ASSERT_TRUE(PictureFile::Save(rows, CString::FromUtf8(path), c.format, reason))
            << reason.ToUtf8();
        EXPECT_EQ(Decoded(ReadFile(path), c.reader),
                  Decoded(WrittenByQt(picture, c.reader), c.reader));
    }
}

TEST(PictureFile, RefusesAPictureWithoutPixels) {
    const std::string path = WriteTestFile("old", ".png");
    CString reason;
    EXPECT_FALSE(PictureFile::Save(PixelBuffer(), CString::FromUtf8(path), Format::png, reason));
    EXPECT_EQ(reason, CString(L"there is no picture"));
    EXPECT_EQ(ReadFile(path), "old");
}

TEST(PictureFile, TheExtensionNamesTheFormat) {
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

// Each row of the table of formats is the whole of its format: every one of
// its extensions names it, in any case, and it is written by exactly one
// writer, a raster one through PictureFile with a case of its own above.
TEST(PictureFile, EveryFormatOfTheTableIsNamedAndWritten) {
    for (const PictureFormat& format : PictureFormat::All()) {
        SCOPED_TRACE(std::string(format.name));
        EXPECT_EQ(&PictureFormat::Of(format.id), &format);
        EXPECT_NE(format.raster == nullptr, format.vector == nullptr);
        ASSERT_FALSE(format.extensions[0].empty());
        for (std::string_view extension : format.extensions) {
            if (extension.empty()) {
                continue;
            }
            // Appended, not concatenated: GCC 12 at -O3 warns falsely of an overlap in "." + s.
            std::string dotted = ".";
            dotted += extension;
            std::string upper = dotted;
            for (char& ch : upper) {
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
            for (const std::string& name : {"dir/a" + dotted, "A" + upper}) {
                EXPECT_EQ(PictureFormat::OfName(CString::FromUtf8(name)), &format) << name;
            }
            EXPECT_NE(PictureFormat::ExtensionList().find(dotted), std::string::npos);
        }
        std::string first = ".";
        first += format.extensions[0];
        const std::string path = WriteTestFile("old", first);
        CString reason;
        if (format.IsVector()) {
            EXPECT_EQ(PictureFile::FormatOfName(CString::FromUtf8(path)), std::nullopt);
            EXPECT_FALSE(PictureFile::Save(QtPixels::CopyOf(Picture()), CString::FromUtf8(path),
                                           format.id, reason));
            EXPECT_EQ(ReadFile(path), "old");
            continue;
        }
        EXPECT_EQ(PictureFile::FormatOfName(CString::FromUtf8(path)), format.id);
        const auto tested =
            std::find_if(std::begin(kFormats), std::end(kFormats),
                         [&](const FormatCase& c) { return c.format == format.id; });
        ASSERT_NE(tested, std::end(kFormats)) << "no case of its own in kFormats";
        ASSERT_TRUE(PictureFile::Save(QtPixels::CopyOf(Picture()), CString::FromUtf8(path),
                                      format.id, reason))
            << reason.ToUtf8();
        EXPECT_EQ(ReadFile(path).rfind(tested->signature, 0), 0u);
    }
}

TEST(PictureFile, RefusesADevice) {
    const std::string node = TestFilePath(".null");
    ASSERT_NO_FATAL_FAILURE(MakeDeviceNode(node));
    CString reason;
    EXPECT_FALSE(PictureFile::Save(QtPixels::CopyOf(Picture()), CString::FromUtf8(node),
                                   PictureFile::Format::png, reason));
    EXPECT_EQ(reason, CString(L"it is not a regular file"));
    EXPECT_TRUE(IsDeviceNode(node));
    ::unlink(node.c_str());
}

} // namespace
