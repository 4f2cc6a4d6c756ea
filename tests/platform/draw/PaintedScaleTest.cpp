// Pictures with alpha scaled by no more than half, or grown, against Qt's
// painting of them (QImage::scaled of an ARGB32 image, which Qt paints
// rather than smooth-scales there): every bit of every pixel.

#include "platform/draw/PaintedScale.h"
#include "platform/draw/PaintedSpans.h"
#include "platform/draw/QtPixels.h"
#include "tests/platform/draw/PixelDifference.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

PixelBuffer QtPainted(const PixelBuffer& picture, int width, int height) {
    return QtPixels::CopyOf(QtPixels::Image(picture).scaled(width, height, Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation));
}

enum class Alpha { kRandom, kClearOrWhole, kWhole, kNone, kFew, kDark };

PixelBuffer RandomPicture(int width, int height, Alpha alpha, unsigned seed) {
    PixelBuffer picture(width, height);
    picture.SetAlpha(true);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb32 word = static_cast<Rgb32>(random());
            switch (alpha) {
            case Alpha::kRandom:
                break;
            case Alpha::kClearOrWhole:
                word = (word & 0x1000000u) != 0 ? word | 0xFF000000u : word & 0xFFFFFFu;
                break;
            case Alpha::kWhole:
                word |= 0xFF000000u;
                break;
            case Alpha::kNone:
                word &= 0xFFFFFFu;
                break;
            case Alpha::kDark:
                word = (word & 0x7F7F7Fu) | 0xFF000000u;
                break;
            case Alpha::kFew:
                word = (word & 0x7000000u) != 0 ? word | 0xFF000000u : word;
                break;
            }
            picture.SetPixel(x, y, word);
        }
    }
    return picture;
}

struct Case {
    int fromWidth;
    int fromHeight;
    int toWidth;
    int toHeight;
};

// Each side shrunk by no more than half, kept, or grown: sides of one
// pixel, odd ones, the exact half, a pixel more, rows longer than the
// engine's buffers, pictures just under 2^20 pixels.
const Case kCases[] = {
    {1, 1, 1, 2},
    {1, 1, 2, 2},
    {1, 1, 7, 3},
    {1, 1, 255, 200},
    {2, 2, 1, 1},
    {2, 3, 1, 2},
    {3, 2, 2, 1},
    {5, 5, 3, 3},
    {5, 5, 4, 4},
    {7, 1, 4, 1},
    {1, 7, 1, 4},
    {17, 9, 9, 5},
    {9, 17, 5, 9},
    {64, 48, 32, 24},
    {64, 48, 33, 24},
    {64, 48, 65, 49},
    {640, 480, 320, 240},
    {640, 480, 480, 360},
    {640, 480, 641, 480},
    {641, 479, 321, 240},
    {333, 777, 171, 399},
    {100, 3, 150, 4},
    {3, 100, 2, 51},
    {255, 1, 128, 1},
    {1024, 1023, 512, 512},
    {1023, 1024, 1000, 1000},
    {2100, 3, 1500, 2},
    {3, 2100, 2, 1500},
    {640, 480, 1000, 750},
    {10, 10, 2550, 2550},
    {4100, 7, 4200, 8},
    {1, 3000, 1, 1500},
    // The last column or row covered by 254/255 (the engine's rounding),
    // rows of two spans, in the rasterizer's batches and the threads' parts.
    {47, 1, 24, 1},
    {47, 2, 48, 2},
    {47, 136, 48, 138},
    {47, 700, 48, 715},
    {2115, 3, 2116, 4},
    {3, 43, 4, 57},
    // The right end a hair past the picture, cut back, the width made up.
    {14, 1, 29, 2},
    {21, 3, 23, 3},
    {19, 2, 21, 2},
    {11, 7, 25, 15},
    // Grown 256 times or more, or so wide that a position leaves an int: the
    // engine samples in floating point instead of fixed point.
    {1, 1, 256, 256},
    {1, 1, 256, 1},
    {1, 1, 1, 256},
    {1, 1, 300, 2},
    {2, 1, 2, 600},
    {10, 10, 2700, 300},
    {32800, 2, 33000, 3},
};

TEST(PaintedScale, GivesQtsPaintedPixels) {
    unsigned seed = 1;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.fromWidth) + " x " + std::to_string(c.fromHeight) + " to " +
                     std::to_string(c.toWidth) + " x " + std::to_string(c.toHeight));
        ASSERT_TRUE(
            PaintedScale::Paints(CSize(c.fromWidth, c.fromHeight), CSize(c.toWidth, c.toHeight)));
        for (const Alpha alpha : {Alpha::kRandom, Alpha::kClearOrWhole, Alpha::kWhole, Alpha::kNone,
                                  Alpha::kFew, Alpha::kDark}) {
            PixelBuffer picture = RandomPicture(c.fromWidth, c.fromHeight, alpha, ++seed);
            picture.SetDotsPerMetre(7560, 3780);
            const PixelBuffer ours = PaintedScale::Scaled(picture, c.toWidth, c.toHeight);
            const PixelBuffer qt = QtPainted(picture, c.toWidth, c.toHeight);
            ASSERT_EQ(PixelDifference(ours, qt, false), "") << "alpha " << static_cast<int>(alpha);
            EXPECT_TRUE(ours.HasAlpha());
            EXPECT_EQ(ours.DotsPerMetreX(), qt.DotsPerMetreX());
            EXPECT_EQ(ours.DotsPerMetreY(), qt.DotsPerMetreY());
        }
    }
}

// Qt told to leave out a processor feature paints on other paths.
TEST(PaintedScale, LeavesItToQtWhenQtLeavesOutAFeature) {
    ASSERT_TRUE(PaintedScale::Paints(CSize(640, 480), CSize(320, 240)));
    ASSERT_EQ(setenv("QT_NO_CPU_FEATURE", "avx2", 1), 0);
    EXPECT_FALSE(PaintedScale::Paints(CSize(640, 480), CSize(320, 240)));
    EXPECT_TRUE(
        PaintedScale::Scaled(RandomPicture(640, 480, Alpha::kRandom, 3), 320, 240).IsNull());
    ASSERT_EQ(unsetenv("QT_NO_CPU_FEATURE"), 0);
    EXPECT_TRUE(PaintedScale::Paints(CSize(640, 480), CSize(320, 240)));
}

// The blender joins a row's adjacent spans into one run only within a part of
// a batch: the rasterizer hands spans over 256 at a time and the blender
// cuts a batch into (count + 32) / 64 parts for its threads.
TEST(PaintedSpans, JoinsARowsSpansOnlyWithinAPartOfABatch) {
    struct Case {
        int rows;
        std::vector<std::string> split;
    };
    // Rows of three spans. Of 100 rows, parts start at spans 64, 128 and 192,
    // the second batch at span 256; of 160, the second batch of 224 spans is
    // cut in four, at spans 312 (a row's first), 368 and 424.
    const std::vector<std::string> firstBatch = {"21:0+1 spans 63-64",    "21:1+10 spans 64-66",
                                                 "42:0+10 spans 126-128", "42:10+1 spans 128-129",
                                                 "85:0+1 spans 255-256",  "85:1+10 spans 256-258"};
    std::vector<std::string> twoBatches = firstBatch;
    for (const char* run : {"122:0+10 spans 366-368", "122:10+1 spans 368-369",
                            "141:0+1 spans 423-424", "141:1+10 spans 424-426"}) {
        twoBatches.push_back(run);
    }
    for (const Case& c : {Case{100, firstBatch}, Case{160, twoBatches}}) {
        SCOPED_TRACE(c.rows);
        std::vector<PaintedSpans::Span> spans;
        for (int y = 0; y < c.rows; ++y) {
            spans.push_back({0, 1, y, 100});
            spans.push_back({1, 9, y, 255});
            spans.push_back({10, 1, y, 100});
        }
        const std::vector<PaintedSpans::Run> runs = PaintedSpans::Runs(spans);
        ASSERT_EQ(runs.size(), static_cast<std::size_t>(c.rows) + c.split.size() / 2);
        std::vector<std::string> split;
        for (const PaintedSpans::Run& run : runs) {
            if (run.length != 11) {
                split.push_back(std::to_string(run.y) + ":" + std::to_string(run.x) + "+" +
                                std::to_string(run.length) + " spans " +
                                std::to_string(run.firstSpan) + "-" + std::to_string(run.endSpan));
            }
        }
        EXPECT_EQ(split, c.split);
    }
}

// A run no longer than the blender's buffer, the next one starting afresh.
TEST(PaintedSpans, CutsALongRowIntoRunsOfTheBlendersBuffer) {
    const std::vector<PaintedSpans::Span> spans = {{0, 5000, 0, 255}, {5000, 1, 0, 254}};
    const std::vector<PaintedSpans::Run> runs = PaintedSpans::Runs(spans);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].x, PaintedSpans::kLongestRun);
    EXPECT_EQ(runs[2].x, 2 * PaintedSpans::kLongestRun);
    EXPECT_EQ(runs[2].length, 5001 - 2 * PaintedSpans::kLongestRun);
    EXPECT_EQ(runs[2].firstSpan, 0);
    EXPECT_EQ(runs[2].endSpan, 2);
}

} // namespace
