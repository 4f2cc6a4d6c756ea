// The colours the drawing tests paint with and the memory context they paint
// on, with the far coordinates that only clipping makes cheap.

#pragma once

#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CDC.h"
#include "platform/draw/CPen.h"
#include "platform/draw/GdiConstants.h"

#include "tests/support/PixelPicture.h"

#include <gtest/gtest.h>

inline constexpr QRgb kPaper = qRgb(0xC0, 0xC8, 0xD0);
inline constexpr COLORREF kPaperRef = RGB(0xC0, 0xC8, 0xD0);
inline constexpr COLORREF kInk = RGB(0x12, 0x34, 0x56);
inline constexpr QRgb kInkRgb = qRgb(0x12, 0x34, 0x56);
inline const pixel::Palette kPalette = {{'.', kPaper}, {'#', kInkRgb}};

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

inline constexpr int kFar = 2000000000;
inline const pixel::Rows kEmpty6x4 = {"......", "......", "......", "......"};
