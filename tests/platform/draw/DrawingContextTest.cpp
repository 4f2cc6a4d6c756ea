// The drawing context's state on small pictures: the viewport origin, what is
// selected, contexts without a picture, the system brush and copies.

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

// One picture is painted under three origins in turn. Each call adds the origin in force at that
// moment, so a later SetViewportOrg leaves earlier pixels where they are.
TEST(ViewportOrigin, MovesEveryCallWithoutOverflow) {
    QImage target = pixel::Filled(6, 4, kPaper);
    PixelBuffer dcPixels = QtPixels::Over(target);
    CPaintDC dc(dcPixels);
    CPen pen(PS_SOLID, 1, kInk);
    CPen* old = dc.SelectObject(&pen);
    EXPECT_EQ(dc.SetViewportOrg(-kFar, 0), CPoint(0, 0));
    // The device columns are kFar + 1 - kFar = 1 and kFar + 5 - kFar = 5. The end pixel is left
    // out, so columns 1 to 4 of row 1 take the ink.
    dc.MoveTo(kFar + 1, 1);
    dc.LineTo(kFar + 5, 1);
    dc.SetViewportOrg(INT_MIN, INT_MAX);
    // The rows come to INT_MIN + INT_MAX = -1 and, two further on, 1, so the line does cross the
    // height of the picture and only its column keeps it out of sight.
    dc.MoveTo(INT_MAX, INT_MIN);
    dc.LineTo(INT_MAX, INT_MIN + 2); // device column 2^31 - 1 - 2^31 = -1: outside
    dc.SetViewportOrg(2, 1);
    CBrush ink(kInk);
    // With the origin at (2, 1) the logical pixel (0, 1) falls on device pixel (2, 2), the lone
    // mark in the third row below.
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
    // A new context starts with the stock black pen, so even the first selection has something to
    // return.
    EXPECT_EQ(dc.SelectObject(&red), CGdiObject::GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(&blue), &red);
    // Passed as a plain CGdiObject, the pen must still replace the pen: the blue one comes back,
    // not a brush or a bitmap.
    EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(&red)), &blue);
    EXPECT_EQ(dc.SelectStockObject(BLACK_PEN), &red);

    // Pens and brushes are held apart. After four pen selections the brush is still the white one
    // the context began with.
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), CGdiObject::GetStockObject(WHITE_BRUSH));
    CBrush green(RGB(0, 255, 0));
    EXPECT_EQ(dc.SelectObject(&green), CGdiObject::GetStockObject(NULL_BRUSH));

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 2, 2));
    EXPECT_EQ(dc.SelectObject(&bitmap), CGdiObject::GetDefaultBitmap());
    // Selecting what is already selected returns that same object.
    EXPECT_EQ(dc.SelectObject(&bitmap), &bitmap);

    // An index that names no stock object gives null.
    EXPECT_EQ(dc.SelectStockObject(12345), nullptr);
}

// Null from SelectObject here means refusal, and the former selection must go on working. The line
// at the end proves it for both the pen and the bitmap.
TEST(SelectObject, RefusesEmptyObjectsAndKeepsTheSelection) {
    Canvas canvas(4, 2);
    CPen empty;
    EXPECT_EQ(canvas.dc().SelectObject(&empty), nullptr);
    CBitmap none;
    // A size of 0 x 0 fails and leaves the bitmap empty, which is the state the next call must
    // refuse.
    EXPECT_FALSE(none.CreateCompatibleBitmap(&canvas.dc(), 0, 0));
    EXPECT_EQ(canvas.dc().SelectObject(&none), nullptr);
    canvas.Line({0, 0}, {3, 0}); // still the ink pen, still the canvas picture
    EXPECT_TRUE(pixel::Matches(canvas.image(), {"###.", "...."}, kPalette, "kept"));
}

// The context keeps the picture and the pen themselves alive, not just pointers to their wrappers.
// It must go on drawing after one wrapper gave its object up and both were destroyed.
TEST(SelectObject, AContextOutlivesTheWrappersOfItsObjects) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 1));
        dc.SelectObject(&bitmap);
        EXPECT_TRUE(bitmap.DeleteObject());
        EXPECT_FALSE(bitmap.IsValid());
        // The wrapper let go of its object in the first call, so a second one has nothing to
        // delete and says so.
        EXPECT_FALSE(bitmap.DeleteObject());
    }
    {
        CPen pen(PS_SOLID, 1, kInk);
        dc.SelectObject(&pen);
    }
    CBrush paper(kPaperRef);
    dc.FillRect(CRect(0, 0, 4, 1), &paper);
    // Columns 1 and 2 are inked by a pen whose wrapper ended with its block; column 3 is the end
    // pixel and stays paper.
    dc.MoveTo(1, 0);
    dc.LineTo(3, 0);
    // Black is not in the palette, so a copy that moved nothing could not pass for a match.
    QImage shown = pixel::Filled(4, 1, qRgb(0, 0, 0));
    PixelBuffer outPixels = QtPixels::Over(shown);
    CPaintDC out(outPixels);
    // No wrapper holds the picture any more, so copying out of the context is how the test gets to
    // see it.
    out.BitBlt(0, 0, 4, 1, &dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(pixel::Matches(shown, {".##."}, kPalette, "orphans"));
    // The wrappers are gone, so there is no previous object to give back.
    CPen other(PS_SOLID, 1, kInk);
    EXPECT_EQ(dc.SelectObject(&other), nullptr);
    CBitmap next;
    next.CreateCompatibleBitmap(&dc, 4, 1);
    EXPECT_EQ(dc.SelectObject(&next), nullptr);
}

// Stock and system objects are shared by all callers, so DeleteObject must refuse them and leave
// them usable.
TEST(DeleteObject, StockAndSystemObjectsStay) {
    EXPECT_FALSE(CGdiObject::GetStockObject(NULL_BRUSH)->DeleteObject());
    EXPECT_TRUE(CGdiObject::GetStockObject(NULL_BRUSH)->IsValid());
    EXPECT_FALSE(CGdiObject::GetStockObject(BLACK_PEN)->DeleteObject());
    CBrush* window = GetSysColorBrush(COLOR_WINDOW);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->DeleteObject());
    // The same pointer comes back after the refused deletion; an index without a system colour
    // gives null.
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
    // No pen is selected, so this line shows the default one: columns 0 to 2 turn black and column
    // 3, the end, does not.
    dc.MoveTo(0, 1);
    dc.LineTo(3, 1);
    EXPECT_TRUE(pixel::Matches(pixel::Of(bitmap.GetImage()), {"....", "bbb."},
                               {{'.', kPaper}, {'b', qRgb(0, 0, 0)}}, "default"));
}

// Two kinds of nothing are told apart. A context that was not created, or was deleted, returns
// false; a created one with the default bitmap returns true although no pixel changes.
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
    // The bitmap was still selected when the context was deleted. Getting the default bitmap back
    // shows that this selection was forgotten, and that the bitmap itself can be selected again.
    EXPECT_EQ(dc.SelectObject(&bitmap), CGdiObject::GetDefaultBitmap());
}

TEST(CBitmap, RefusesSizesThatCannotOrShouldNotBeMade) {
    // The last entry has two sides that are each allowed, as the check after the loop shows for
    // one of them, yet their product is refused: the area is limited as well as the side.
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
        // Every round begins with a valid 3 x 3 picture, so the checks below prove that a failed
        // call drops the old picture instead of keeping it.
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
    // The palette belongs to the whole application, so it is saved here and put back before the
    // last check.
    const QPalette saved = QGuiApplication::palette();
    Canvas canvas(2, 1);
    canvas.dc().FillRect(CRect(0, 0, 1, 1), GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(canvas.image().pixel(0, 0), saved.color(QPalette::Base).rgb());

    QPalette tinted = saved;
    tinted.setColor(QPalette::Base, QColor(0x20, 0x40, 0x60));
    QGuiApplication::setPalette(tinted);
    // The brush is asked for again after the change and must paint the new colour, so a colour
    // remembered from the first call would fail.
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
            // Red tells the columns apart and green the rows. Pixel (3, 2) gets 17 * 3 + 1 = 52,
            // 40 * 2 + 2 = 82 and 255 - 3 * 5 = 240.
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
        // The result is true even for the cases where source and target do not meet and nothing is
        // copied.
        EXPECT_TRUE(dc.BitBlt(c.x, c.y, c.w, c.h, &source, c.xs, c.ys, SRCCOPY));
        for (int ty = 0; ty < 5; ++ty) {
            for (int tx = 0; tx < 6; ++tx) {
                // The source pixel this target pixel should hold, if any.
                const long long lx = static_cast<long long>(tx) - c.origin.x;
                const long long ly = static_cast<long long>(ty) - c.origin.y;
                // In clippedTopLeft, target pixel (0, 0) has sx = 0 - (-1) + 0 = 1 and likewise sy
                // = 1, so it shows source pixel (1, 1). The sums use long long because the far
                // cases go beyond int.
                const long long sx = lx - c.x + c.xs;
                const long long sy = ly - c.y + c.ys;
                // A pixel is copied only if it lies in the requested rectangle and its source
                // exists. In beyondSource the request is 10 x 10, but from source (2, 1) only 2 x
                // 2 pixels remain.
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

// Each refusal returns false before a pixel changes, which the single comparison at the end checks
// for all four calls.
TEST(BitBlt, RefusesOtherOperationsAndNegativeSizes) {
    Canvas source(2, 2);
    QImage target = pixel::Filled(2, 2, kPaper);
    PixelBuffer dcPixels = QtPixels::Over(target);
    CPaintDC dc(dcPixels);
    EXPECT_FALSE(dc.BitBlt(0, 0, 2, 2, &source.dc(), 0, 0, 0x00EE0086));
    EXPECT_FALSE(dc.BitBlt(0, 0, -2, 2, &source.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    // This context was never created, and as a source it is refused just like a null pointer.
    CDC deleted;
    EXPECT_FALSE(dc.BitBlt(0, 0, 2, 2, &deleted, 0, 0, SRCCOPY));
    EXPECT_TRUE(pixel::Matches(target, {"..", ".."}, kPalette, "untouched"));
}

// The line leaves "#....", ".##.." and an empty row. The last row must receive the old middle row
// and become "..##."; copying in place from the top would read the row just overwritten and give
// "..#..".
TEST(BitBlt, CopiesWithinOnePictureAsIfThroughACopy) {
    Canvas canvas(5, 3);
    canvas.Line({0, 0}, {3, 2});
    // Downwards and to the right: overlapping rows and columns.
    EXPECT_TRUE(canvas.dc().BitBlt(1, 1, 4, 2, &canvas.dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(pixel::Matches(canvas.image(), {"#....", ".#...", "..##."}, kPalette, "overlap"));
}

} // namespace
