// A scrolling view that records what it is told and draws a picture whose
// pixels tell where they came from, and the helpers that show and check it.

#pragma once

#include "platform/core/CInvalidArgException.h"
#include "platform/core/CResourceException.h"
#include "platform/draw/CBitmap.h"
#include "platform/draw/CBrush.h"
#include "platform/draw/CDC.h"
#include "platform/draw/CPaintDC.h"
#include "platform/draw/GdiConstants.h"
#include "platform/window/CScrollView.h"
#include "platform/window/VirtualKeys.h"
#include "tests/support/PlatformTestSupport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each test file that includes this has a view class of its own.
namespace {

// A picture whose every pixel tells where it came from.
inline QRgb Source(int x, int y) {
    return qRgb(x, y, 100);
}

class TestView : public CScrollView {
public:
    // With its window, as a frame makes it, unless window is false.
    explicit TestView(bool window = true) {
        if (window) {
            EXPECT_TRUE(Create(nullptr));
        }
    }

    struct Call {
        std::string what;
        UINT flags;
        CPoint point;
        short delta;
        UINT key = 0; // keys: the virtual-key code and the repeat count
        UINT repeat = 0;
        bool operator==(const Call&) const = default;
    };

    // Gives the view a picture of width × height pixels that OnDraw copies.
    void MakePicture(int width, int height) {
        m_pictureDC.CreateCompatibleDC(nullptr);
        ASSERT_TRUE(m_picture.CreateCompatibleBitmap(&m_pictureDC, width, height));
        m_pictureDC.SelectObject(&m_picture);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                CBrush brush(RGB(x, y, 100));
                m_pictureDC.FillRect(CRect(x, y, x + 1, y + 1), &brush);
            }
        }
    }

    void OnDraw(CDC* dc) override {
        ++draws;
        if (failDraw) {
            throw new CResourceException(L"no pen today");
        }
        const CSize size = m_picture.GetSize();
        dc->BitBlt(0, 0, size.cx, size.cy, &m_pictureDC, 0, 0, SRCCOPY);
    }
    void OnInitialUpdate() override {
        ++initialUpdates;
        CScrollView::OnInitialUpdate();
    }
    void OnLButtonDown(UINT flags, CPoint point) override {
        calls.push_back({"down", flags, point, 0});
    }
    void OnLButtonUp(UINT flags, CPoint point) override {
        calls.push_back({"up", flags, point, 0});
    }
    void OnMouseMove(UINT flags, CPoint point) override {
        calls.push_back({"move", flags, point, 0});
    }
    void OnMButtonDown(UINT flags, CPoint point) override {
        calls.push_back({"mdown", flags, point, 0});
    }
    void OnMButtonUp(UINT flags, CPoint point) override {
        calls.push_back({"mup", flags, point, 0});
    }
    BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point) override {
        calls.push_back({"wheel", flags, point, zDelta});
        return wheelResult;
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override {
        calls.push_back({"key", nFlags, {}, 0, nChar, nRepCnt});
    }

    QAbstractScrollArea* area() const { return static_cast<QAbstractScrollArea*>(GetWidget()); }
    QWidget* viewport() const { return GetClientWidget(); }

    std::vector<Call> calls;
    int draws = 0;
    int initialUpdates = 0;
    bool failDraw = false;
    BOOL wheelResult = TRUE;

private:
    CDC m_pictureDC;
    CBitmap m_picture;
};

inline std::ostream& operator<<(std::ostream& os, const TestView::Call& c) {
    return os << c.what << " flags " << c.flags << " at (" << c.point.x << ", " << c.point.y
              << ") delta " << c.delta << " key " << c.key << " x" << c.repeat;
}

// Shows the view's window at the given size and waits until Qt has painted it.
inline void Show(TestView& view, int width, int height) {
    view.GetWidget()->resize(width, height);
    view.GetWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.GetWidget()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.draws > 0; }));
}

// Checks that image shows the picture scrolled to scroll, background beyond it.
inline void ExpectScrolledPicture(const QImage& image, CPoint scroll, CSize picture,
                                  QRgb background) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int px = x + scroll.x;
            const int py = y + scroll.y;
            const bool inside = px < picture.cx && py < picture.cy;
            ASSERT_EQ(image.pixel(x, y), inside ? Source(px, py) : background)
                << "client pixel " << x << ", " << y;
        }
    }
}

inline QRgb Background(const TestView& view) {
    const QWidget* client = view.viewport();
    return client->palette().color(client->backgroundRole()).rgb();
}

} // namespace
