#pragma once

// Small pictures written as text rows, one character a pixel, and their exact
// comparison with an image; and the exact comparison of two images. On a
// mismatch both pictures are saved as PNG files in the test's output folder
// (expected-NAME.png and actual-NAME.png), and a picture compared with text
// rows is printed in their notation.

#include "platform/draw/PixelBuffer.h"
#include "platform/draw/QtPixels.h"

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pixel {

using Rows = std::vector<std::string>;
using Palette = std::map<char, QRgb>;

// The pixels of a picture as they are now, in an image of their own that
// later drawing into the picture leaves as it is.
inline QImage Of(const PixelBuffer& picture) {
    return QtPixels::Image(picture).copy();
}

inline QImage Filled(int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

inline QImage FromRows(const Rows& rows, const Palette& palette) {
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto it = palette.find(rows[y][x]);
            image.setPixel(x, y, it != palette.end() ? it->second : qRgb(255, 0, 255));
        }
    }
    return image;
}

inline std::string ToRows(const QImage& image, const Palette& palette) {
    std::string text;
    for (int y = 0; y < image.height(); ++y) {
        text += "    \"";
        for (int x = 0; x < image.width(); ++x) {
            char c = '?';
            for (const auto& [key, color] : palette) {
                if (color == image.pixel(x, y)) {
                    c = key;
                    break;
                }
            }
            text += c;
        }
        text += "\"\n";
    }
    return text;
}

// A file name made of the running test's name and what, safe for any file system.
inline std::string OutputName(const std::string& what) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name() + "-" + what;
    for (char& c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            c = '_';
        }
    }
    return name;
}

// Saves both pictures in the test's output folder as actual-NAME.png and
// expected-NAME.png, NAME being OutputName(what); returns NAME.
inline std::string SaveBoth(const QImage& actual, const QImage& expected, const std::string& what) {
    const std::string base = std::string(OSKELT_TEST_OUTPUT_DIR) + "/";
    const std::string name = OutputName(what);
    expected.save(QString::fromStdString(base + "expected-" + name + ".png"));
    actual.save(QString::fromStdString(base + "actual-" + name + ".png"));
    return name;
}

inline testing::AssertionResult Matches(const QImage& actual, const Rows& rows,
                                        const Palette& palette, const std::string& what) {
    const QImage expected = FromRows(rows, palette);
    const QImage got = actual.convertToFormat(QImage::Format_RGB32);
    if (got.size() == expected.size()) {
        bool same = true;
        for (int y = 0; y < got.height() && same; ++y) {
            for (int x = 0; x < got.width() && same; ++x) {
                same = got.pixel(x, y) == expected.pixel(x, y);
            }
        }
        if (same) {
            return testing::AssertionSuccess();
        }
    }
    const std::string name = SaveBoth(got, expected, what);
    return testing::AssertionFailure()
           << what << ": the picture differs (saved as " << OSKELT_TEST_OUTPUT_DIR << "/actual-"
           << name << ".png); it is\n"
           << ToRows(got, palette);
}

// actual == expected, as QImage compares them; otherwise both are saved and
// the failure tells their sizes and where the first pixel differs.
inline testing::AssertionResult Same(const QImage& actual, const QImage& expected,
                                     const std::string& what) {
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    const std::string name = SaveBoth(actual, expected, what);
    int differ = 0;
    QPoint first(-1, -1);
    if (actual.size() == expected.size()) {
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                if (actual.pixel(x, y) != expected.pixel(x, y) && differ++ == 0) {
                    first = QPoint(x, y);
                }
            }
        }
    }
    return testing::AssertionFailure()
           << what << ": the actual picture has " << actual.width() << " x " << actual.height()
           << " pixels, the expected one " << expected.width() << " x " << expected.height() << "; "
           << differ << " pixels differ, the first at (" << first.x() << ", " << first.y()
           << "); saved as actual-" << name << ".png and expected-" << name << ".png in "
           << OSKELT_TEST_OUTPUT_DIR;
}

} // namespace pixel
