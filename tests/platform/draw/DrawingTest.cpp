// The drawing contract on small pictures: which pixels each call paints, in
// which colour, and that nothing ever lands outside the picture.

#include "platform/core/CResourceException.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CDC.h"
#include "platform/draw/CPaintDC.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/QtPixels.h"

#include "tests/platform/draw/DrawingCanvas.h"
#include "tests/support/PixelPicture.h"
#include "tests/support/PlatformTestSupport.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

namespace {

// ---------------------------------------------------------------- one-pixel lines

struct LineCase {
    // Also the suffix of the generated test's name, so it has to be unique in the suite and made
    // of letters, digits or underscores.
    const char* name;
    CPoint from;
    CPoint to;
    // The expected picture also sets the size of the canvas: the length of the first row is the
    // width and the number of rows the height. There must be at least one row.
    pixel::Rows rows;
};

class OnePixelLine : public testing::TestWithParam<LineCase> {};

// The end pixel stays unpainted, yet the current position moves onto it, so a following line can
// start there. That holds for a line of zero length too, which paints nothing.
TEST_P(OnePixelLine, PaintsUpToTheEndPixel) {
    const LineCase& c = GetParam();
    Canvas canvas(static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()));
    // In the midway case from (0, 0) to (4, 1) the line is at y = 0.5 in column 2 and takes row 1,
    // giving "##..." and "..##.". Drawn backwards, column 2 is again in row 1; only the omitted
    // end changes sides.
    canvas.Line(c.from, c.to);
    EXPECT_TRUE(pixel::Matches(canvas.image(), c.rows, kPalette, c.name));
    EXPECT_EQ(canvas.dc().GetCurrentPosition(), c.to);
}

// Every octant, the axes, the diagonal and a line passing midway between two
// pixels (the larger coordinate wins), each drawn both ways.
INSTANTIATE_TEST_SUITE_P(
    Octants, OnePixelLine,
    testing::Values(
        LineCase{"octant1", {0, 0}, {6, 2}, {"##.....", "..###..", ".....#."}},
        LineCase{"octant2", {0, 0}, {2, 6}, {"#..", "#..", ".#.", ".#.", ".#.", "..#", "..."}},
        LineCase{"octant3", {2, 0}, {0, 6}, {"..#", "..#", ".#.", ".#.", ".#.", "#..", "..."}},
        LineCase{"octant4", {6, 0}, {0, 2}, {".....##", "..###..", ".#....."}},
        LineCase{"octant5", {6, 2}, {0, 0}, {".#.....", "..###..", ".....##"}},
        LineCase{"octant6", {2, 6}, {0, 0}, {"...", "#..", ".#.", ".#.", ".#.", "..#", "..#"}},
        LineCase{"octant7", {0, 6}, {2, 0}, {"...", "..#", ".#.", ".#.", ".#.", "#..", "#.."}},
        LineCase{"octant8", {0, 2}, {6, 0}, {".....#.", "..###..", "##....."}},
        LineCase{"right", {1, 1}, {5, 1}, {".......", ".####..", "......."}},
        LineCase{"left", {5, 1}, {1, 1}, {".......", "..####.", "......."}},
        LineCase{"up", {1, 5}, {1, 1}, {"...", "...", ".#.", ".#.", ".#.", ".#.", "..."}},
        LineCase{"down", {1, 1}, {1, 5}, {"...", ".#.", ".#.", ".#.", ".#.", "...", "..."}},
        LineCase{"diagonal", {0, 0}, {4, 4}, {"#....", ".#...", "..#..", "...#.", "....."}},
        LineCase{"midway", {0, 0}, {4, 1}, {"##...", "..##."}},
        LineCase{"midwayBack", {4, 1}, {0, 0}, {".#...", "..###"}},
        LineCase{"zeroLength", {2, 1}, {2, 1}, {".....", ".....", "....."}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(LineTo, ContinuesFromTheCurrentPositionAndMoveToDrawsNothing) {
    Canvas canvas(5, 5);
    EXPECT_EQ(canvas.dc().MoveTo(0, 0), CPoint(0, 0));
    canvas.dc().LineTo(3, 0);
    // This line starts on (3, 0), the pixel the first one left out, so the corner is painted once
    // and has no gap. Its own end (3, 3) stays paper.
    canvas.dc().LineTo(3, 3);
    // MoveTo returns the position it leaves, here the end of the last line.
    EXPECT_EQ(canvas.dc().MoveTo(1, 4), CPoint(3, 3));
    EXPECT_EQ(canvas.dc().GetCurrentPosition(), CPoint(1, 4));
    EXPECT_TRUE(pixel::Matches(canvas.image(), {"####.", "...#.", "...#.", ".....", "....."},
                               kPalette, "polyline"));
}

// Swap exchanges what the two bitmaps hold, while a context stays tied to the picture it was given
// at selection. The sizes 3 x 2 and 2 x 4 differ so that each picture can be recognised.
TEST(CBitmap, SwapExchangesThePicturesAndContextsFollowWhenSelectedAgain) {
    Canvas a(3, 2);
    Canvas b(2, 4);
    CBrush ink(kInk);
    b.dc().FillRect(CRect(0, 0, 2, 4), &ink);
    CBitmap& first = a.bitmap();
    CBitmap& second = b.bitmap();
    // Kept to compare addresses after the swap: the same pixels must turn up under the other
    // bitmap.
    const unsigned char* firstBits = first.GetImage().Bits();
    first.Swap(second);
    EXPECT_EQ(first.GetSize(), CSize(2, 4));
    EXPECT_EQ(second.GetSize(), CSize(3, 2));
    EXPECT_EQ(second.GetImage().Bits(), firstBits) << "no pixel was copied";
    // Row 3 exists only in the picture that is 4 pixels high, and that one was filled with ink.
    EXPECT_EQ(first.GetImage().Pixel(1, 3), kInkRgb);
    // Until selected again, a's context draws into the picture it had.
    a.dc().FillRect(CRect(0, 0, 1, 1), &ink);
    EXPECT_EQ(second.GetImage().Pixel(0, 0), kInkRgb);
    // Selecting the bitmap again is what takes the context over to the new picture. Paper is used
    // next because that picture is all ink, where more ink would not show.
    a.dc().SelectObject(&first);
    CBrush paper(kPaperRef);
    a.dc().FillRect(CRect(0, 0, 1, 1), &paper);
    EXPECT_EQ(first.GetImage().Pixel(0, 0), kPaper);
    // An empty bitmap swaps too.
    CBitmap empty;
    // The empty side takes over the 3 x 2 picture and the other becomes invalid.
    empty.Swap(second);
    EXPECT_FALSE(second.IsValid());
    EXPECT_EQ(empty.GetSize(), CSize(3, 2));
}

TEST(PolyPolyline, DrawsEachPolylineAsMovesAndLinesWithoutTheCurrentPosition) {
    // Two polylines and one of a single point, which draws nothing.
    const CPoint points[] = {{0, 0}, {3, 0}, {3, 3}, {2, 2}, {4, 4}, {0, 4}};
    // The counts cut the array into points 0 to 2, point 3 alone and points 4 to 5. They must add
    // up to the number of points, here 3 + 1 + 2 = 6.
    const DWORD counts[] = {3, 1, 2};
    Canvas canvas(5, 5);
    canvas.dc().MoveTo(1, 1);
    EXPECT_TRUE(canvas.dc().PolyPolyline(points, counts, 3));
    // The position set before the call is unchanged, unlike after LineTo, which moves it.
    EXPECT_EQ(canvas.dc().GetCurrentPosition(), CPoint(1, 1));
    EXPECT_TRUE(pixel::Matches(canvas.image(), {"####.", "...#.", "...#.", ".....", ".####"},
                               kPalette, "polyPolyline"));

    // Wide pens and a moved origin: the pixels of the same moves and lines.
    for (int width : {0, 2, 3}) {
        // The same segments are drawn in one call and as single lines, and the pictures must be
        // equal. The lone point has no matching line on the other side.
        Canvas polylines(12, 10, width);
        Canvas lines(12, 10, width);
        polylines.dc().SetViewportOrg(2, 1);
        lines.dc().SetViewportOrg(2, 1);
        polylines.dc().PolyPolyline(points, counts, 3);
        lines.Line({0, 0}, {3, 0});
        lines.Line({3, 0}, {3, 3});
        lines.Line({4, 4}, {0, 4});
        EXPECT_EQ(polylines.image(), lines.image()) << "width " << width;
    }
    CDC none;
    // A context that was never created reports failure.
    EXPECT_FALSE(none.PolyPolyline(points, counts, 3));
}

// ---------------------------------------------------------------- pens

// A line drawn with a pen of width from one point to another, and the picture it makes.
struct PenLineCase {
    const char* name;
    // A width of 0 paints the same as 1. From 2 on, the pen has round ends and the end point is
    // included.
    int width;
    CPoint from;
    CPoint to;
    // As with the one-pixel cases, these rows give the canvas its size.
    pixel::Rows rows;
};

// Runs the cases near the origin. FarCoordinates further down takes the same kind of case for
// lines that leave the picture.
class PenWidth : public testing::TestWithParam<PenLineCase> {};

TEST_P(PenWidth, PaintsThatManyPixelsWideInTheExactColour) {
    const PenLineCase& c = GetParam();
    Canvas canvas(static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()), c.width);
    canvas.Line(c.from, c.to);
    // The palette holds only paper and ink, so a blended shade at the rim of a wide pen would not
    // match.
    EXPECT_TRUE(pixel::Matches(canvas.image(), c.rows, kPalette, c.name));
}

// Odd widths lie evenly about the line: width 3 on row 3 covers rows 2 to 4, and from column 2 to
// 6 it reaches columns 1 to 7. Width 2 cannot be centred and takes the side of the smaller
// coordinate, rows 2 and 3 and columns 1 to 6. A wide line of zero length paints nothing.
INSTANTIATE_TEST_SUITE_P(
    Widths, PenWidth,
    testing::Values(
        PenLineCase{"width0", 0, {1, 1}, {5, 1}, {".......", ".####..", "......."}},
        PenLineCase{"width1", 1, {1, 1}, {5, 1}, {".......", ".####..", "......."}},
        // Wider pens are round-ended and paint the end point.
        PenLineCase{"width2",
                    2,
                    {2, 3},
                    {6, 3},
                    {".........", ".........", ".######..", ".######..", ".........", ".........",
                     "........."}},
        PenLineCase{"width3",
                    3,
                    {2, 3},
                    {6, 3},
                    {".........", ".........", ".#######.", ".#######.", ".#######.", ".........",
                     "........."}},
        PenLineCase{"width3Vertical",
                    3,
                    {3, 1},
                    {3, 5},
                    {"..###..", "..###..", "..###..", "..###..", "..###..", "..###..", "..###.."}},
        PenLineCase{"width3Diagonal",
                    3,
                    {1, 1},
                    {5, 5},
                    {"###....", "####...", "#####..", ".#####.", "..#####", "...####", "....###"}},
        PenLineCase{"width5RoundEnds",
                    5,
                    {4, 4},
                    {5, 4},
                    {"..........", "..........", "...####...", "..######..", "..######..",
                     "..######..", "...####...", "..........", ".........."}},
        PenLineCase{
            "width3ZeroLength", 3, {2, 2}, {2, 2}, {".....", ".....", ".....", ".....", "....."}}),
    [](const testing::TestParamInfo<PenLineCase>& info) { return std::string(info.param.name); });

TEST(CPen, APenThatCannotBeMadeRaisesAResourceException) {
    // Either value alone is enough for a refusal: a negative or too large width with a known
    // style, or an unknown style with width 1.
    const struct {
        int style;
        int width;
    } refused[] = {{PS_SOLID, -1},
                   {PS_SOLID, CPen::kMaxWidth + 1},
                   {PS_SOLID, INT_MAX},
                   {PS_SOLID, INT_MIN},
                   {PS_DASH, -1},
                   {2, 1},
                   {-1, 1}};
    for (const auto& r : refused) {
        SCOPED_TRACE(testing::Message() << "style " << r.style << ", width " << r.width);
        // The two ways to make a pen report failure differently: the constructor throws, CreatePen
        // returns false and leaves the pen invalid.
        ExpectThrown<CResourceException>([&] { CPen pen(r.style, r.width, kInk); });
        CPen pen;
        EXPECT_FALSE(pen.CreatePen(r.style, r.width, kInk));
        EXPECT_FALSE(pen.IsValid());
    }
    // Both ends of the allowed range are included. The second CreatePen is called on a pen that
    // already holds one and must succeed as well.
    for (const int width : {0, 1, CPen::kMaxWidth}) {
        CPen pen;
        EXPECT_TRUE(pen.CreatePen(PS_SOLID, width, kInk)) << width;
        EXPECT_TRUE(pen.CreatePen(PS_DASH, width, kInk)) << width;
    }
}

// ---------------------------------------------------------------- rectangles

TEST(FillRect, FillsExactlyTheRectangleLeavingRightAndBottomOut) {
    // Right and bottom are exclusive, so {1, 1, 4, 3} fills columns 1 to 3 and rows 1 to 2. A
    // reversed rectangle is not turned round but counts as empty. In extremes the width is INT_MAX
    // - INT_MIN = 2^32 - 1, more than an int holds, so the edges have to be clipped before a width
    // is taken.
    const struct {
        const char* name;
        CRect rect;
        pixel::Rows rows;
    } cases[] = {
        {"inside", {1, 1, 4, 3}, {"......", ".###..", ".###..", "......"}},
        {"onePixel", {2, 1, 3, 2}, {"......", "..#...", "......", "......"}},
        {"empty", {3, 1, 3, 3}, {"......", "......", "......", "......"}},
        {"reversed", {4, 3, 1, 1}, {"......", "......", "......", "......"}},
        {"clipped", {-5, -5, 2, 2}, {"##....", "##....", "......", "......"}},
        {"huge",
         {-2000000000, -2000000000, 2000000000, 2000000000},
         {"######", "######", "######", "######"}},
        {"extremes", {INT_MIN, 2, INT_MAX, INT_MAX}, {"......", "......", "######", "######"}},
    };
    CBrush ink(kInk);
    for (const auto& c : cases) {
        // A new canvas for each case, so that no ink is left from the one before.
        Canvas canvas(6, 4);
        canvas.dc().FillRect(c.rect, &ink);
        EXPECT_TRUE(pixel::Matches(canvas.image(), c.rows, kPalette, c.name));
    }
}

// Three ways to have no colour are treated alike: a null pointer, the stock hollow brush and a
// brush that was never created.
TEST(FillRect, HollowAndNullBrushesFillNothing) {
    Canvas canvas(3, 2);
    canvas.dc().FillRect(CRect(0, 0, 3, 2), nullptr);
    canvas.dc().FillRect(CRect(0, 0, 3, 2),
                         static_cast<CBrush*>(CGdiObject::GetStockObject(NULL_BRUSH)));
    CBrush empty;
    canvas.dc().FillRect(CRect(0, 0, 3, 2), &empty);
    EXPECT_TRUE(pixel::Matches(canvas.image(), {"...", "..."}, kPalette, "nothing"));
}

TEST(Rectangle, OutlinesWithTheOnePixelPenAndLeavesTheInsideToTheHollowBrush) {
    Canvas canvas(7, 6);
    // Without this the default white brush would fill the inside, as the next test shows.
    canvas.dc().SelectStockObject(NULL_BRUSH);
    // The outline lies within the exclusive edges: the rectangle from 1 to 6 and 1 to 5 is drawn
    // on columns 1 and 5 and rows 1 and 4.
    EXPECT_TRUE(canvas.dc().Rectangle(CRect(1, 1, 6, 5)));
    EXPECT_TRUE(pixel::Matches(canvas.image(),
                               {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."},
                               kPalette, "hollow"));
    // Drawing a rectangle does not move the current position.
    EXPECT_EQ(canvas.dc().GetCurrentPosition(), CPoint(0, 0));
}

TEST(Rectangle, FillsTheInsideWithTheSelectedBrush) {
    Canvas canvas(5, 4);
    // White joins the palette because no brush is selected, and the default one paints the inside.
    const pixel::Palette palette = {{'.', kPaper}, {'#', kInkRgb}, {'w', qRgb(255, 255, 255)}};
    EXPECT_TRUE(canvas.dc().Rectangle(CRect(0, 0, 4, 4)));
    EXPECT_TRUE(
        pixel::Matches(canvas.image(), {"####.", "#ww#.", "#ww#.", "####."}, palette, "white"));
}

TEST(Rectangle, WiderPensAreCentredOnTheOutline) {
    Canvas canvas(9, 8, 3);
    canvas.dc().SelectStockObject(NULL_BRUSH);
    // The outline runs on columns 2 and 6 and rows 2 and 5. A pen of 3 adds one pixel on either
    // side, so the bands on rows 1 to 3 and 4 to 6 meet and the hollow inside is covered
    // completely.
    canvas.dc().Rectangle(CRect(2, 2, 7, 6));
    EXPECT_TRUE(pixel::Matches(canvas.image(),
                               {".........", ".#######.", ".#######.", ".#######.", ".#######.",
                                ".#######.", ".#######.", "........."},
                               kPalette, "width3"));
    Canvas big(11, 9, 3);
    big.dc().SelectStockObject(NULL_BRUSH);
    // A larger rectangle keeps its hole. The horizontal bands cover rows 1 to 3 and 5 to 7 and the
    // vertical ones columns 1 to 3 and 7 to 9, which leaves columns 4 to 6 of row 4 as paper.
    big.dc().Rectangle(CRect(2, 2, 9, 7));
    EXPECT_TRUE(
        pixel::Matches(big.image(),
                       {"...........", ".#########.", ".#########.", ".#########.", ".###...###.",
                        ".#########.", ".#########.", ".#########.", "..........."},
                       kPalette, "width3Open"));
}

// ---------------------------------------------------------------- clipping

class FarCoordinates : public testing::TestWithParam<PenLineCase> {};

// A naive walk of these lines would take billions of steps or write outside
// the picture; only the visible part may cost anything.
TEST_P(FarCoordinates, DrawOnlyWhatLiesInsideThePicture) {
    const PenLineCase& c = GetParam();
    Canvas canvas(static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()), c.width);
    // The ends may be up to 2^32 - 1 apart, which is more than an int can hold, and still the
    // visible pixels must be exact.
    canvas.Line(c.from, c.to);
    EXPECT_TRUE(pixel::Matches(canvas.image(), c.rows, kPalette, c.name));
}

// Lines just outside are as telling as those across. In endsAtTheEdge only the end point (0, 1) is
// in the picture, and a one-pixel pen leaves it out. In wideOutside a pen of 3 on row -2 covers
// rows -3 to -1 and stops right above row 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, FarCoordinates,
    testing::Values(
        PenLineCase{
            "acrossRow", 1, {-kFar, 2}, {kFar, 2}, {"......", "......", "######", "......"}},
        PenLineCase{
            "acrossRowBack", 1, {kFar, 2}, {-kFar, 2}, {"......", "......", "######", "......"}},
        PenLineCase{
            "acrossColumn", 1, {3, -kFar}, {3, kFar}, {"...#..", "...#..", "...#..", "...#.."}},
        PenLineCase{
            "diagonal", 1, {-kFar, -kFar}, {kFar, kFar}, {"#.....", ".#....", "..#...", "...#.."}},
        PenLineCase{"extremes",
                    1,
                    {INT_MIN, INT_MIN},
                    {INT_MAX, INT_MAX},
                    {"#.....", ".#....", "..#...", "...#.."}},
        // Passes x = 0.5 at row 0, so row 0 rounds up to column 1 like the rest.
        PenLineCase{
            "steepExact", 1, {0, -kFar}, {1, kFar}, {".#....", ".#....", ".#....", ".#...."}},
        PenLineCase{"above", 1, {-kFar, -1}, {kFar, -1}, kEmpty6x4},
        PenLineCase{"beside", 1, {100, 100}, {200, 300}, kEmpty6x4},
        PenLineCase{"endsAtTheEdge", 1, {-kFar, 1}, {0, 1}, kEmpty6x4},
        PenLineCase{
            "wideAcrossRow", 3, {-kFar, 1}, {kFar, 1}, {"######", "######", "######", "......"}},
        PenLineCase{
            "wideAcrossColumn", 3, {4, kFar}, {4, -kFar}, {"...###", "...###", "...###", "...###"}},
        PenLineCase{"wideOutside", 3, {-kFar, -2}, {kFar, -2}, kEmpty6x4},
        PenLineCase{"wideExtremes",
                    2,
                    {INT_MIN, 1},
                    {INT_MAX, 1},
                    {"######", "######", "......", "......"}}),
    [](const testing::TestParamInfo<PenLineCase>& info) { return std::string(info.param.name); });

// Clipping must not change which pixels a line paints: a small picture shows
// exactly the pixels that a large one, holding the whole line, has there.
TEST(Clipping, PaintsTheSamePixelsAsTheWholeLine) {
    // A fixed seed makes the same standard library draw the same lines on each run, so a failure
    // can be repeated.
    std::mt19937 random(20240611);
    // Ends fall on both sides of the 20 x 15 picture, so there are lines inside it, across it and
    // past it altogether.
    std::uniform_int_distribution<int> coordinate(-40, 59);
    for (const bool smooth : {false, true}) {
        // One-pixel, even and odd widths are all covered, crisp and smooth, with 400 lines for
        // each pair of settings, 3200 in all.
        for (const int width : {1, 2, 3, 6}) {
            for (int n = 0; n < 400; ++n) {
                const CPoint from(coordinate(random), coordinate(random));
                const CPoint to(coordinate(random), coordinate(random));
                Canvas small(20, 15, width);
                small.dc().SetSmoothLines(smooth);
                small.Line(from, to);
                Canvas whole(110, 110, width);
                whole.dc().SetSmoothLines(smooth);
                // Coordinates from -40 to 59 become 5 to 104 on the 110 x 110 canvas. That leaves
                // 5 pixels free on every side, enough for half the widest pen of 6, so this line
                // is drawn uncut.
                whole.dc().SetViewportOrg(45, 45);
                whole.Line(from, to);
                // The cut starts at (45, 45) because the origin puts logical (0, 0) there.
                // Changing the origin alone would compare different parts of the line.
                const QImage expected = whole.image().copy(45, 45, 20, 15);
                ASSERT_EQ(small.image(), expected)
                    << (smooth ? "smooth" : "crisp") << " width " << width << " from (" << from.x
                    << ", " << from.y << ") to (" << to.x << ", " << to.y << ")";
            }
        }
    }
}

} // namespace
