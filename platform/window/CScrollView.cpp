/*
 * Connects a Qt scroll area to a view's OnDraw. The area's scroll bars hold the scroll position;
 * no copy is kept here, so each query and paint reads them. SetScrollSizes stores the sizes and
 * UpdateBars turns them into ranges and steps once a widget exists, so sizes may be set before
 * Create. Both ways of painting, into an image and through a painter, end in DrawClient, which
 * moves the context's origin by the scaled scroll position and calls OnDraw.
 */
#include "platform/window/CScrollView.h"

#include "platform/core/CInvalidArgException.h"
#include "platform/draw/CPaintDC.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/QtPixels.h"
#include "platform/window/qt/ScrollViewWidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CScrollView, CView)

namespace {

// The left and right codes have the same values as up and down, so these cases serve both bars.
// triggerAction uses the steps set by UpdateBars and stops at the ends of the range.
void Scroll(QScrollBar* bar, UINT code) {
    switch (code) {
    case SB_LINEUP:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case SB_LINEDOWN:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case SB_PAGEUP:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case SB_PAGEDOWN:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    default:
        break;
    }
}

} // namespace

// A zero along an axis makes UpdateBars work out the step itself.
const CSize CScrollView::sizeDefault{0, 0};

CScrollView::CScrollView() = default;

CScrollView::~CScrollView() {
    // The area was made with a pointer to this view, so it is detached before it is destroyed.
    if (ScrollViewWidget* area = Area()) {
        area->Detach();
    }
    DestroyWidget();
}

BOOL CScrollView::Create(CWnd* pParentWnd) {
    // Qt ends the program when a widget is made without a QApplication.
    if (GetWidget() != nullptr ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return FALSE;
    }
    auto* area = new ScrollViewWidget(this);
    if (pParentWnd != nullptr && pParentWnd->GetWidget() != nullptr) {
        area->setParent(pParentWnd->GetWidget());
    }
    // UpdateBars finds the area through GetWidget, so it has to come after AttachWidget; it
    // applies sizes set earlier.
    AttachWidget(area, area->viewport());
    UpdateBars();
    return TRUE;
}

ScrollViewWidget* CScrollView::Area() const {
    // The cast is unchecked: it relies on the attached widget being the one Create made.
    return static_cast<ScrollViewWidget*>(GetWidget());
}

void CScrollView::SetScrollSizes(int mapMode, CSize total, const CSize& page, const CSize& line) {
    // Checked before a size is stored, so a refused call leaves the old sizes and bars in place.
    if (mapMode != MM_TEXT) {
        throw new CInvalidArgException(L"only the MM_TEXT mapping mode is supported");
    }
    m_total = CSize(std::max<LONG>(total.cx, 0), std::max<LONG>(total.cy, 0));
    m_page = CSize(std::max<LONG>(page.cx, 0), std::max<LONG>(page.cy, 0));
    m_line = CSize(std::max<LONG>(line.cx, 0), std::max<LONG>(line.cy, 0));
    UpdateBars();
}

void CScrollView::UpdateBars() {
    ScrollViewWidget* area = Area();
    if (area == nullptr) {
        return;
    }
    // Bars shown now take room from the viewport; content that fits without
    // them needs none.
    QSize visible = area->viewport()->size();
    const QSize unbarred = area->MaximumViewportSize();
    // Both axes must fit, as a bar on one takes room from the other. With 300 x 200 unbarred and a
    // vertical bar 15 wide still showing, content of 290 x 150 measured against 285 would keep a
    // range of 5 and so its bars.
    if (m_total.cx <= unbarred.width() && m_total.cy <= unbarred.height()) {
        visible = unbarred;
    }
    const auto setUp = [](QScrollBar* bar, LONG total, int shown, LONG page, LONG line) {
        // A total of 1000 with 300 shown gives the range 0 to 700, a page of 300 and a line of 30.
        // The lower limits of 1 keep a tiny view or page from getting a step of 0.
        const int pageStep = page > 0 ? page : std::max(shown, 1);
        bar->setRange(0, std::max(0, total - shown));
        bar->setPageStep(pageStep);
        bar->setSingleStep(line > 0 ? line : std::max(pageStep / 10, 1));
    };
    setUp(area->horizontalScrollBar(), m_total.cx, visible.width(), m_page.cx, m_line.cx);
    setUp(area->verticalScrollBar(), m_total.cy, visible.height(), m_page.cy, m_line.cy);
}

void CScrollView::OnInitialUpdate() {
    ScrollToPosition(CPoint(0, 0));
    CView::OnInitialUpdate();
}

CPoint CScrollView::GetScrollPosition() const {
    const ScrollViewWidget* area = Area();
    if (area == nullptr) {
        return {};
    }
    return {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
}

void CScrollView::ScrollToPosition(CPoint point) {
    if (ScrollViewWidget* area = Area()) {
        // setValue clamps to the current range, so when content grows, SetScrollSizes must come
        // before scrolling into the new part.
        area->horizontalScrollBar()->setValue(point.x);
        area->verticalScrollBar()->setValue(point.y);
    }
}

void CScrollView::OnHScroll(UINT nSBCode) {
    if (ScrollViewWidget* area = Area()) {
        Scroll(area->horizontalScrollBar(), nSBCode);
    }
}

void CScrollView::OnVScroll(UINT nSBCode) {
    if (ScrollViewWidget* area = Area()) {
        Scroll(area->verticalScrollBar(), nSBCode);
    }
}

double CScrollView::GetDevicePixelRatio() const {
    const ScrollViewWidget* area = Area();
    return area != nullptr ? area->viewport()->devicePixelRatioF() : 1.0;
}

void CScrollView::SetContentScale(double scale) {
    // Zero, negative values and NaN all fail this test and keep the old scale; PaintClient divides
    // by it.
    if (scale > 0) {
        m_contentScale = scale;
    }
}

void CScrollView::PaintInto(QImage& target) {
    PaintClient(target, CPoint());
}

Rgb32 CScrollView::ClientBackground() const {
    const QWidget* client = GetClientWidget();
    return client != nullptr ? client->palette().color(client->backgroundRole()).rgb()
                             : QColor(Qt::white).rgb();
}

void CScrollView::PaintClient(QImage& target, CPoint clientOrigin) {
    PixelBuffer pixels = QtPixels::Over(target);
    pixels.Fill(ClientBackground());
    CPaintDC dc(pixels);
    DrawClient(dc, clientOrigin);
}

void CScrollView::PaintClient(QPainter& painter, const QRect& frame) {
    // target starts empty. If it is still null after drawing, the paint consisted of copies listed
    // in dc; otherwise it holds the whole frame as one picture.
    PixelBuffer target;
    CPaintDC dc(target, CSize(frame.width(), frame.height()), ClientBackground());
    // What was drawn is shown, also when OnDraw fails part-way.
    const auto show = [&] {
        const double scale = m_contentScale;
        // Maps a rectangle relative to frame into the painter's logical pixels: at scale 2, with
        // frame.left() 100, a left of 20 becomes 60 and a width of 50 becomes 25.
        const auto logical = [&](const QRect& r) {
            return QRectF((frame.left() + r.left()) / scale, (frame.top() + r.top()) / scale,
                          r.width() / scale, r.height() / scale);
        };
        if (!target.IsNull()) {
            const QImage shown = QtPixels::Image(target);
            painter.drawImage(logical(QRect(QPoint(), frame.size())), shown, QRectF(shown.rect()));
            return;
        }
        const auto rect = [](const CRect& r) {
            return QRect(r.left, r.top, r.Width(), r.Height());
        };
        // The background is filled only where no copy lands. The copies are then drawn in list
        // order, a later one covering an earlier one where they overlap.
        QRegion rest(QRect(QPoint(), frame.size()));
        for (const CPaintDC::Copy& c : dc.GetCopies()) {
            rest -= rect(c.to);
        }
        for (const QRect& r : rest) {
            painter.fillRect(logical(r), QColor(dc.GetBackground()));
        }
        for (const CPaintDC::Copy& c : dc.GetCopies()) {
            painter.drawImage(logical(rect(c.to)), QtPixels::Image(c.from),
                              QRectF(c.at.x, c.at.y, c.to.Width(), c.to.Height()));
        }
    };
    try {
        DrawClient(dc, CPoint(frame.left(), frame.top()));
    } catch (...) {
        show();
        throw;
    }
    show();
}

void CScrollView::DrawClient(CDC& dc, CPoint clientOrigin) {
    const CPoint logical = GetScrollPosition();
    const auto scaled = [this](LONG v) {
        return static_cast<LONG>(std::floor(static_cast<double>(v) * m_contentScale + 0.5));
    };
    // Rounding happens before the origin is built, so every part of one paint shifts by the same
    // whole pixels. At scale 1.5 a position of 3 gives 4.5, rounded to 5; with clientOrigin.x 20
    // the origin is -25, and content pixel 25 lands on the context's pixel 0.
    const CPoint scroll(scaled(logical.x), scaled(logical.y));
    dc.SetViewportOrg(-scroll.x - clientOrigin.x, -scroll.y - clientOrigin.y);
    OnDraw(&dc);
}
