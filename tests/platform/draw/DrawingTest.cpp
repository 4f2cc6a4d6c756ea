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

#include "tests/support/PixelPicture.h"
#include "tests/support/PlatformTestSupport.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

namespace {

constexpr QRgb kPaper = qRgb(0xC0, 0xC8, 0xD0);
constexpr COLORREF kPaperRef = RGB(0xC0, 0xC8, 0xD0);
constexpr COLORREF kInk = RGB(0x12, 0x34, 0x56);
constexpr QRgb kInkRgb = qRgb(0x12, 0x34, 0x56);
const pixel::Palette kPalette = {{'.', kPaper}, {'#', kInkRgb}};

// A memory context with a picture of the given size, cleared to paper, and a
// solid ink pen of the given width selected.
class Canvas {
public:
    Canvas(int width, int height, int penWidth = 1) : m_pen(PS_SOLID, penWidth, kInk) {
        m_dc.CreateCompatibleDC(nullptr);
        EXPECT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, width, height));
        m_dc.SelectObject(&m_bitmap);
        m_old = m_dc.SelectObject(&m_pen);
        CBrush paper(kPaperRef);
        m_dc.FillRect(CRect(0, 0, width, height), &paper);
    }
    ~Canvas() { m_dc.SelectObject(m_old); }

    CDC& dc() { return m_dc; }
    CBitmap& bitmap() { return m_bitmap; }
    QImage image() const { return pixel::Of(m_bitmap.GetImage()); }
    void Line(CPoint from, CPoint to) {
        m_dc.MoveTo(from);
        m_dc.LineTo(to);
    }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CPen m_pen;
    CPen* m_old = nullptr;
};

// ---------------------------------------------------------------- one-pixel lines

struct LineCase {
    const char* name;
    CPoint from;
    CPoint to;
    pixel::Rows rows;
};

class OnePixelLine : public testing::TestWithParam<LineCase> {};

TEST_P(OnePixelLine, PaintsUpToTheEndPixel) {
    const LineCase& c = GetParam();
    Canvas canvas(static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()));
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
    canvas.dc().LineTo(3, 3);
    EXPECT_EQ(canvas.dc().MoveTo(1, 4), CPoint(3, 3));
    EXPECT_EQ(canvas.dc().GetCurrentPosition(), CPoint(1, 4));
    EXPECT_TRUE(pixel::Matches(canvas.image(), {"####.", "...#.", "...#.", ".....", "....."},
                               kPalette, "polyline"));
}

TEST(CBitmap, SwapExchangesThePicturesAndContextsFollowWhenSelectedAgain) {
    Canvas a(3, 2);
    Canvas b(2, 4);
    CBrush ink(kInk);
    b.dc().FillRect(CRect(0, 0, 2, 4), &ink);
    CBitmap& first = a.bitmap();
    CBitmap& second = b.bitmap();
    const unsigned char* firstBits = first.GetImage().Bits();
    first.Swap(second);
    EXPECT_EQ(first.GetSize(), CSize(2, 4));
    EXPECT_EQ(second.GetSize(), CSize(3, 2));
    EXPECT_EQ(second.GetImage().Bits(), firstBits) << "no pixel was copied";
    EXPECT_EQ(first.GetImage().Pixel(1, 3), kInkRgb);
    // Until selected again, a's context draws into the picture it had.
    a.dc().FillRect(CRect(0, 0, 1, 1), &ink);
    EXPECT_EQ(second.GetImage().Pixel(0, 0), kInkRgb);
    a.dc().SelectObject(&first);
    CBrush paper(kPaperRef);
    a.dc().FillRect(CRect(0, 0, 1, 1), &paper);
    EXPECT_EQ(first.GetImage().Pixel(0, 0), kPaper);
    // An empty bitmap swaps too.
    CBitmap empty;
    empty.Swap(second);
    EXPECT_FALSE(second.IsValid());
    EXPECT_EQ(empty.GetSize(), CSize(3, 2));
}

TEST(PolyPolyline, DrawsEachPolylineAsMovesAndLinesWithoutTheCurrentPosition) {
    // Two polylines and one of a single point, which draws nothing.
    const CPoint points[] = {{0, 0}, {3, 0}, {3, 3}, {2, 2}, {4, 4}, {0, 4}};
    const DWORD counts[] = {3, 1, 2};
    Canvas canvas(5, 5);
    canvas.dc().MoveTo(1, 1);
    EXPECT_TRUE(canvas.dc().PolyPolyline(points, counts, 3));
    EXPECT_EQ(canvas.dc().GetCurrentPosition(), CPoint(1, 1));
    EXPECT_TRUE(pixel::Matches(canvas.image(), {"####.", "...#.", "...#.", ".....", ".####"},
                               kPalette, "polyPolyline"));

    // Wide pens and a moved origin: the pixels of the same moves and lines.
    for (int width : {0, 2, 3}) {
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
    EXPECT_FALSE(none.PolyPolyline(points, counts, 3));
}

// ---------------------------------------------------------------- pens

// A line drawn with a pen of width from one point to another, and the picture it makes.
struct PenLineCase {
    const char* name;
    int width;
    CPoint from;
    CPoint to;
    pixel::Rows rows;
};

class PenWidth : public testing::TestWithParam<PenLineCase> {};

TEST_P(PenWidth, PaintsThatManyPixelsWideInTheExactColour) {
    const PenLineCase& c = GetParam();
    Canvas canvas(static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()), c.width);
    canvas.Line(c.from, c.to);
    EXPECT_TRUE(pixel::Matches(canvas.image(), c.rows, kPalette, c.name));
}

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
        ExpectThrown<CResourceException>([&] { CPen pen(r.style, r.width, kInk); });
        CPen pen;
        EXPECT_FALSE(pen.CreatePen(r.style, r.width, kInk));
        EXPECT_FALSE(pen.IsValid());
    }
    for (const int width : {0, 1, CPen::kMaxWidth}) {
        CPen pen;
        EXPECT_TRUE(pen.CreatePen(PS_SOLID, width, kInk)) << width;
        EXPECT_TRUE(pen.CreatePen(PS_DASH, width, kInk)) << width;
    }
}

// ---------------------------------------------------------------- rectangles

TEST(FillRect, FillsExactlyTheRectangleLeavingRightAndBottomOut) {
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
        Canvas canvas(6, 4);
        canvas.dc().FillRect(c.rect, &ink);
        EXPECT_TRUE(pixel::Matches(canvas.image(), c.rows, kPalette, c.name));
    }
}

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
    canvas.dc().SelectStockObject(NULL_BRUSH);
    EXPECT_TRUE(canvas.dc().Rectangle(CRect(1, 1, 6, 5)));
    EXPECT_TRUE(pixel::Matches(canvas.image(),
                               {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."},
                               kPalette, "hollow"));
    EXPECT_EQ(canvas.dc().GetCurrentPosition(), CPoint(0, 0));
}

TEST(Rectangle, FillsTheInsideWithTheSelectedBrush) {
    Canvas canvas(5, 4);
    const pixel::Palette palette = {{'.', kPaper}, {'#', kInkRgb}, {'w', qRgb(255, 255, 255)}};
    EXPECT_TRUE(canvas.dc().Rectangle(CRect(0, 0, 4, 4)));
    EXPECT_TRUE(
        pixel::Matches(canvas.image(), {"####.", "#ww#.", "#ww#.", "####."}, palette, "white"));
}

TEST(Rectangle, WiderPensAreCentredOnTheOutline) {
    Canvas canvas(9, 8, 3);
    canvas.dc().SelectStockObject(NULL_BRUSH);
    canvas.dc().Rectangle(CRect(2, 2, 7, 6));
    EXPECT_TRUE(pixel::Matches(canvas.image(),
                               {".........", ".#######.", ".#######.", ".#######.", ".#######.",
                                ".#######.", ".#######.", "........."},
                               kPalette, "width3"));
    Canvas big(11, 9, 3);
    big.dc().SelectStockObject(NULL_BRUSH);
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
    canvas.Line(c.from, c.to);
    EXPECT_TRUE(pixel::Matches(canvas.image(), c.rows, kPalette, c.name));
}

constexpr int kFar = 2000000000;
const pixel::Rows kEmpty6x4 = {"......", "......", "......", "......"};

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
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> coordinate(-40, 59);
    for (const bool smooth : {false, true}) {
        for (const int width : {1, 2, 3, 6}) {
            for (int n = 0; n < 400; ++n) {
                const CPoint from(coordinate(random), coordinate(random));
                const CPoint to(coordinate(random), coordinate(random));
                Canvas small(20, 15, width);
                small.dc().SetSmoothLines(smooth);
                small.Line(from, to);
                Canvas whole(110, 110, width);
                whole.dc().SetSmoothLines(smooth);
                whole.dc().SetViewportOrg(45, 45);
                whole.Line(from, to);
                const QImage expected = whole.image().copy(45, 45, 20, 15);
                ASSERT_EQ(small.image(), expected)
                    << (smooth ? "smooth" : "crisp") << " width " << width << " from (" << from.x
                    << ", " << from.y << ") to (" << to.x << ", " << to.y << ")";
            }
        }
    }
}

// ---------------------------------------------------------------- smooth lines

// Ink over paper by weight / 256, each channel rounded.
QRgb Shade(int weight) {
    const auto mix = [weight](int ink, int paper) {
        return (ink * weight + paper * (256 - weight) + 128) >> 8;
    };
    return qRgb(mix(qRed(kInkRgb), qRed(kPaper)), mix(qGreen(kInkRgb), qGreen(kPaper)),
                mix(qBlue(kInkRgb), qBlue(kPaper)));
}

const pixel::Palette kShades = {
    {'.', kPaper}, {'#', kInkRgb}, {'3', Shade(192)}, {'2', Shade(128)}, {'1', Shade(64)}};

// A one-pixel line shades, at each step along its longer axis, the pixel the
// crisp line paints and its neighbour on the exact line's side: from (0, 0)
// to (4, 1) the exact row is 0, 1/4, 1/2 and 3/4, the end pixel left out.
TEST(SmoothLines, AOnePixelLineShadesTheCrispPixelsAndTheirNeighbours) {
    const struct {
        const char* name;
        CPoint from;
        CPoint to;
        pixel::Rows rows;
    } cases[] = {
        {"shallow", {0, 0}, {4, 1}, {"#321.", ".123."}},
        {"shallowBack", {4, 1}, {0, 0}, {".321.", ".123#"}},
        {"steep", {0, 0}, {1, 4}, {"#.", "31", "22", "13", ".."}},
        // Through the pixels' centres: the crisp line, in full colour.
        {"diagonal", {0, 0}, {3, 3}, {"#...", ".#..", "..#.", "...."}},
        {"row", {0, 1}, {3, 1}, {"....", "###.", "...."}},
    };
    for (const auto& c : cases) {
        for (const int width : {0, 1}) {
            Canvas canvas(static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()),
                          width);
            canvas.dc().SetSmoothLines(true);
            canvas.Line(c.from, c.to);
            EXPECT_TRUE(pixel::Matches(canvas.image(), c.rows, kShades, c.name)) << width;
        }
    }
}

// Each line of a polyline leaves its end pixel to the next, so a joint is
// blended once: a bent polyline of two lines of the same slope is the one
// line, and a wide pen's round ends at the joint do not darken it either.
TEST(SmoothLines, APolylineBlendsItsJointsOnce) {
    for (const int width : {1, 2, 3}) {
        const CPoint bent[] = {{1, 2}, {7, 4}, {13, 6}};
        const CPoint straight[] = {{1, 2}, {13, 6}};
        const DWORD three = 3;
        const DWORD two = 2;
        Canvas polyline(16, 10, width);
        Canvas line(16, 10, width);
        polyline.dc().SetSmoothLines(true);
        line.dc().SetSmoothLines(true);
        polyline.dc().PolyPolyline(bent, &three, 1);
        line.dc().PolyPolyline(straight, &two, 1);
        EXPECT_EQ(polyline.image(), line.image()) << "width " << width;
        if (width == 1) {
            // Lines drawn one by one are the same for a one-pixel pen.
            Canvas lines(16, 10, width);
            lines.dc().SetSmoothLines(true);
            lines.Line(bent[0], bent[1]);
            lines.Line(bent[1], bent[2]);
            EXPECT_EQ(lines.image(), line.image());
        }
    }
}

// Beyond a right-angled joint, on its outer side, every pixel lies exactly as
// near to both lines (their common end is nearest to it): the later line
// paints it, once, as it paints it alone. Blended by both it would be darker
// than either line makes it.
TEST(SmoothLines, APixelAsNearToTwoLinesOfAPolylineIsBlendedOnce) {
    for (const int width : {3, 4, 5, 8}) {
        SCOPED_TRACE(width);
        const CPoint corner[] = {{4, 10}, {10, 10}, {10, 16}};
        const DWORD three = 3;
        Canvas polyline(20, 20, width);
        Canvas later(20, 20, width);
        polyline.dc().SetSmoothLines(true);
        later.dc().SetSmoothLines(true);
        polyline.dc().PolyPolyline(corner, &three, 1);
        later.Line(corner[1], corner[2]);
        int shaded = 0;
        for (int y = 0; y <= 9; ++y) {
            for (int x = 11; x < 20; ++x) {
                const QRgb alone = later.image().pixel(x, y);
                EXPECT_EQ(polyline.image().pixel(x, y), alone) << x << ", " << y;
                shaded += alone != kPaper && alone != kInkRgb ? 1 : 0;
            }
        }
        EXPECT_GT(shaded, 0) << "no pixel there is partly covered";
    }
}

// The smooth line of every pen is the crisp one with shades beside it: each
// pixel the crisp line paints is painted, those on the crisp line's centre
// line in full colour, and every other pixel touched lies next to a crisp one.
TEST(SmoothLines, StayWithinAPixelOfTheCrispLine) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(2, 27);
    for (const int width : {0, 1, 2, 3, 5}) {
        for (int n = 0; n < 200; ++n) {
            const CPoint from(coordinate(random), coordinate(random));
            const CPoint to(coordinate(random), coordinate(random));
            SCOPED_TRACE(testing::Message() << "width " << width << " from (" << from.x << ", "
                                            << from.y << ") to (" << to.x << ", " << to.y << ")");
            Canvas crisp(30, 30, width);
            crisp.Line(from, to);
            Canvas smooth(30, 30, width);
            smooth.dc().SetSmoothLines(true);
            smooth.Line(from, to);
            const QImage& c = crisp.image();
            const QImage& s = smooth.image();
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < 30; ++x) {
                    if (c.pixel(x, y) == kInkRgb) {
                        ASSERT_NE(s.pixel(x, y), kPaper) << "crisp pixel " << x << ", " << y;
                    } else if (s.pixel(x, y) != kPaper) {
                        bool near = false;
                        for (int dy = -1; dy <= 1; ++dy) {
                            for (int dx = -1; dx <= 1; ++dx) {
                                const QPoint p(x + dx, y + dy);
                                near = near || (c.valid(p) && c.pixel(p) == kInkRgb);
                            }
                        }
                        ASSERT_TRUE(near) << "shaded pixel " << x << ", " << y;
                    }
                }
            }
            if (width <= 1) {
                EXPECT_EQ(s.pixel(from.x, from.y), from == to ? kPaper : kInkRgb);
            }
        }
    }
}

TEST(SmoothLines, FarPointsDrawOnlyWhatLiesInsideThePicture) {
    const struct {
        const char* name;
        int width;
        CPoint from;
        CPoint to;
        pixel::Rows rows;
    } cases[] = {
        {"acrossRow", 1, {-kFar, 2}, {kFar, 2}, {"......", "......", "######", "......"}},
        {"diagonal",
         1,
         {INT_MIN, INT_MIN},
         {INT_MAX, INT_MAX},
         {"#.....", ".#....", "..#...", "...#.."}},
        {"wideAcrossRow", 3, {-kFar, 1}, {kFar, 1}, {"######", "######", "######", "......"}},
        {"wideAcrossColumn", 2, {3, kFar}, {3, -kFar}, {"..##..", "..##..", "..##..", "..##.."}},
        {"wideOutside", 3, {-kFar, -3}, {kFar, -3}, kEmpty6x4},
        {"wideExtremes", 2, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, kEmpty6x4},
    };
    for (const auto& c : cases) {
        Canvas canvas(6, 4, c.width);
        canvas.dc().SetSmoothLines(true);
        canvas.Line(c.from, c.to);
        EXPECT_TRUE(pixel::Matches(canvas.image(), c.rows, kShades, c.name));
    }
}

// Only the lines are smooth: fills and outlines keep their pixels.
TEST(SmoothLines, LeaveFillsAndOutlinesCrisp) {
    for (const int width : {1, 3}) {
        Canvas crisp(12, 10, width);
        Canvas smooth(12, 10, width);
        smooth.dc().SetSmoothLines(true);
        EXPECT_TRUE(smooth.dc().IsSmoothLines());
        for (Canvas* canvas : {&crisp, &smooth}) {
            CBrush ink(kInk);
            canvas->dc().FillRect(CRect(1, 1, 3, 9), &ink);
            canvas->dc().SelectStockObject(NULL_BRUSH);
            canvas->dc().Rectangle(CRect(4, 2, 11, 8));
        }
        EXPECT_EQ(smooth.image(), crisp.image()) << "width " << width;
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetSmoothLines(true);
    dc.CreateCompatibleDC(nullptr);
    EXPECT_FALSE(dc.IsSmoothLines()) << "a new context draws crisp lines";
}

TEST(ViewportOrigin, MovesEveryCallWithoutOverflow) {
    QImage target = pixel::Filled(6, 4, kPaper);
    PixelBuffer dcPixels = QtPixels::Over(target);
    CPaintDC dc(dcPixels);
    CPen pen(PS_SOLID, 1, kInk);
    CPen* old = dc.SelectObject(&pen);
    EXPECT_EQ(dc.SetViewportOrg(-kFar, 0), CPoint(0, 0));
    dc.MoveTo(kFar + 1, 1);
    dc.LineTo(kFar + 5, 1);
    dc.SetViewportOrg(INT_MIN, INT_MAX);
    dc.MoveTo(INT_MAX, INT_MIN);
    dc.LineTo(INT_MAX, INT_MIN + 2); // device column 2^31 - 1 - 2^31 = -1: outside
    dc.SetViewportOrg(2, 1);
    CBrush ink(kInk);
    dc.FillRect(CRect(0, 1, 1, 2), &ink);
    dc.SelectObject(old);
    EXPECT_TRUE(
        pixel::Matches(target, {"......", ".####.", "..#...", "......"}, kPalette, "origin"));
}

// ---------------------------------------------------------------- selection

TEST(SelectObject, ReturnsWhatWasSelectedBefore) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 3, RGB(0, 0, 255));
    EXPECT_EQ(dc.SelectObject(&red), CGdiObject::GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(&blue), &red);
    EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(&red)), &blue);
    EXPECT_EQ(dc.SelectStockObject(BLACK_PEN), &red);

    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), CGdiObject::GetStockObject(WHITE_BRUSH));
    CBrush green(RGB(0, 255, 0));
    EXPECT_EQ(dc.SelectObject(&green), CGdiObject::GetStockObject(NULL_BRUSH));

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 2, 2));
    EXPECT_EQ(dc.SelectObject(&bitmap), CGdiObject::GetDefaultBitmap());
    EXPECT_EQ(dc.SelectObject(&bitmap), &bitmap);

    EXPECT_EQ(dc.SelectStockObject(12345), nullptr);
}

TEST(SelectObject, RefusesEmptyObjectsAndKeepsTheSelection) {
    Canvas canvas(4, 2);
    CPen empty;
    EXPECT_EQ(canvas.dc().SelectObject(&empty), nullptr);
    CBitmap none;
    EXPECT_FALSE(none.CreateCompatibleBitmap(&canvas.dc(), 0, 0));
    EXPECT_EQ(canvas.dc().SelectObject(&none), nullptr);
    canvas.Line({0, 0}, {3, 0}); // still the ink pen, still the canvas picture
    EXPECT_TRUE(pixel::Matches(canvas.image(), {"###.", "...."}, kPalette, "kept"));
}

TEST(SelectObject, AContextOutlivesTheWrappersOfItsObjects) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 1));
        dc.SelectObject(&bitmap);
        EXPECT_TRUE(bitmap.DeleteObject());
        EXPECT_FALSE(bitmap.IsValid());
        EXPECT_FALSE(bitmap.DeleteObject());
    }
    {
        CPen pen(PS_SOLID, 1, kInk);
        dc.SelectObject(&pen);
    }
    CBrush paper(kPaperRef);
    dc.FillRect(CRect(0, 0, 4, 1), &paper);
    dc.MoveTo(1, 0);
    dc.LineTo(3, 0);
    QImage shown = pixel::Filled(4, 1, qRgb(0, 0, 0));
    PixelBuffer outPixels = QtPixels::Over(shown);
    CPaintDC out(outPixels);
    out.BitBlt(0, 0, 4, 1, &dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(pixel::Matches(shown, {".##."}, kPalette, "orphans"));
    // The wrappers are gone, so there is no previous object to give back.
    CPen other(PS_SOLID, 1, kInk);
    EXPECT_EQ(dc.SelectObject(&other), nullptr);
    CBitmap next;
    next.CreateCompatibleBitmap(&dc, 4, 1);
    EXPECT_EQ(dc.SelectObject(&next), nullptr);
}

TEST(DeleteObject, StockAndSystemObjectsStay) {
    EXPECT_FALSE(CGdiObject::GetStockObject(NULL_BRUSH)->DeleteObject());
    EXPECT_TRUE(CGdiObject::GetStockObject(NULL_BRUSH)->IsValid());
    EXPECT_FALSE(CGdiObject::GetStockObject(BLACK_PEN)->DeleteObject());
    CBrush* window = GetSysColorBrush(COLOR_WINDOW);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->DeleteObject());
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), window);
    EXPECT_EQ(GetSysColorBrush(9999), nullptr);
}

// ---------------------------------------------------------------- contexts

TEST(CDC, DefaultPenIsSolidBlackOnePixel) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 4, 2);
    dc.SelectObject(&bitmap);
    CBrush paper(kPaperRef);
    dc.FillRect(CRect(0, 0, 4, 2), &paper);
    dc.MoveTo(0, 1);
    dc.LineTo(3, 1);
    EXPECT_TRUE(pixel::Matches(pixel::Of(bitmap.GetImage()), {"....", "bbb."},
                               {{'.', kPaper}, {'b', qRgb(0, 0, 0)}}, "default"));
}

TEST(CDC, DeletedAndBitmaplessContextsDrawNowhere) {
    CDC dc;
    EXPECT_FALSE(dc.IsValid());
    EXPECT_FALSE(dc.LineTo(1, 1));
    EXPECT_FALSE(dc.DeleteDC());
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), nullptr);
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(dc.LineTo(5, 5)); // the default bitmap has no pixels
    EXPECT_TRUE(dc.Rectangle(CRect(0, 0, 3, 3)));
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 2, 2);
    dc.SelectObject(&bitmap);
    EXPECT_TRUE(dc.DeleteDC());
    EXPECT_FALSE(dc.IsValid());
    EXPECT_FALSE(dc.Rectangle(CRect(0, 0, 3, 3)));
    // A context made again starts over with the default objects.
    dc.CreateCompatibleDC(nullptr);
    EXPECT_EQ(dc.SelectObject(&bitmap), CGdiObject::GetDefaultBitmap());
}

TEST(CBitmap, RefusesSizesThatCannotOrShouldNotBeMade) {
    const struct {
        int width;
        int height;
    } refused[] = {{0, 0},
                   {0, 10},
                   {10, 0},
                   {-1, 10},
                   {10, -1},
                   {INT_MIN, INT_MIN},
                   {100000, 100000},
                   {INT_MAX, 1},
                   {CBitmap::kMaxSide + 1, 1},
                   {1, CBitmap::kMaxSide + 1},
                   {CBitmap::kMaxSide, CBitmap::kMaxSide}};
    CBitmap bitmap;
    for (const auto& r : refused) {
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 3, 3));
        EXPECT_FALSE(bitmap.CreateCompatibleBitmap(nullptr, r.width, r.height))
            << r.width << " x " << r.height;
        EXPECT_FALSE(bitmap.IsValid());
        EXPECT_EQ(bitmap.GetSize(), CSize(0, 0));
        EXPECT_TRUE(bitmap.GetImage().IsNull());
    }
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, CBitmap::kMaxSide, 2));
    EXPECT_EQ(bitmap.GetSize(), CSize(CBitmap::kMaxSide, 2));
    EXPECT_FALSE(bitmap.GetImage().HasAlpha());
}

// ---------------------------------------------------------------- system brush

TEST(GetSysColorBrush, PaintsTheApplicationsBaseColour) {
    const QPalette saved = QGuiApplication::palette();
    Canvas canvas(2, 1);
    canvas.dc().FillRect(CRect(0, 0, 1, 1), GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(canvas.image().pixel(0, 0), saved.color(QPalette::Base).rgb());

    QPalette tinted = saved;
    tinted.setColor(QPalette::Base, QColor(0x20, 0x40, 0x60));
    QGuiApplication::setPalette(tinted);
    canvas.dc().FillRect(CRect(1, 0, 2, 1), GetSysColorBrush(COLOR_WINDOW));
    QGuiApplication::setPalette(saved);
    EXPECT_EQ(canvas.image().pixel(1, 0), qRgb(0x20, 0x40, 0x60));
}

// ---------------------------------------------------------------- copies

TEST(BitBlt, CopiesThePixelsUnchanged) {
    // A source whose every pixel differs from every other, alpha aside.
    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&source, 4, 3);
    source.SelectObject(&bitmap);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            CBrush brush(RGB(17 * x + 1, 40 * y + 2, 255 - 3 * (x + y)));
            source.FillRect(CRect(x, y, x + 1, y + 1), &brush);
        }
    }
    const QImage s = pixel::Of(bitmap.GetImage());
    const struct {
        const char* name;
        int x, y, w, h, xs, ys;
        CPoint origin;
    } cases[] = {
        {"whole", 1, 1, 4, 3, 0, 0, {0, 0}},
        {"part", 0, 0, 2, 2, 1, 1, {0, 0}},
        {"clippedTopLeft", -1, -1, 4, 3, 0, 0, {0, 0}},
        {"beyondSource", 3, 2, 10, 10, 2, 1, {0, 0}},
        {"scrolled", 0, 0, 4, 3, 0, 0, {-2, -1}},
        {"far", INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0, 0, {0, 0}},
        {"farSource", 0, 0, 3, 3, INT_MIN, INT_MAX, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage target = pixel::Filled(6, 5, kPaper);
        PixelBuffer dcPixels = QtPixels::Over(target);
        CPaintDC dc(dcPixels);
        dc.SetViewportOrg(c.origin.x, c.origin.y);
        EXPECT_TRUE(dc.BitBlt(c.x, c.y, c.w, c.h, &source, c.xs, c.ys, SRCCOPY));
        for (int ty = 0; ty < 5; ++ty) {
            for (int tx = 0; tx < 6; ++tx) {
                // The source pixel this target pixel should hold, if any.
                const long long lx = static_cast<long long>(tx) - c.origin.x;
                const long long ly = static_cast<long long>(ty) - c.origin.y;
                const long long sx = lx - c.x + c.xs;
                const long long sy = ly - c.y + c.ys;
                const bool copied = lx >= c.x && lx < static_cast<long long>(c.x) + c.w &&
                                    ly >= c.y && ly < static_cast<long long>(c.y) + c.h &&
                                    sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
                const QRgb expected =
                    copied ? s.pixel(static_cast<int>(sx), static_cast<int>(sy)) : kPaper;
                EXPECT_EQ(target.pixel(tx, ty), expected) << tx << ", " << ty;
            }
        }
    }
}

TEST(BitBlt, RefusesOtherOperationsAndNegativeSizes) {
    Canvas source(2, 2);
    QImage target = pixel::Filled(2, 2, kPaper);
    PixelBuffer dcPixels = QtPixels::Over(target);
    CPaintDC dc(dcPixels);
    EXPECT_FALSE(dc.BitBlt(0, 0, 2, 2, &source.dc(), 0, 0, 0x00EE0086));
    EXPECT_FALSE(dc.BitBlt(0, 0, -2, 2, &source.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    CDC deleted;
    EXPECT_FALSE(dc.BitBlt(0, 0, 2, 2, &deleted, 0, 0, SRCCOPY));
    EXPECT_TRUE(pixel::Matches(target, {"..", ".."}, kPalette, "untouched"));
}

TEST(BitBlt, CopiesWithinOnePictureAsIfThroughACopy) {
    Canvas canvas(5, 3);
    canvas.Line({0, 0}, {3, 2});
    // Downwards and to the right: overlapping rows and columns.
    EXPECT_TRUE(canvas.dc().BitBlt(1, 1, 4, 2, &canvas.dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(pixel::Matches(canvas.image(), {"#....", ".#...", "..##."}, kPalette, "overlap"));
}

} // namespace
