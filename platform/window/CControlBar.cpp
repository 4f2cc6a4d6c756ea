/*
 * Ties a bar's widget to the frame that lays it out and turns CBRS_* flags into Qt's toolbar
 * areas. A derived bar makes its widget and passes it to AttachBar, which records id and style and
 * enters the bar in the frame's list. The frame pointer is the shared state: while it is set, the
 * frame has the bar on its list, so it must be withdrawn there before the bar goes or moves.
 */
#include "platform/window/CControlBar.h"

#include "platform/window/CFrameWnd.h"
#include "platform/window/WindowStyles.h"

#include <QMainWindow>
#include <QToolBar>

#include <utility>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

Qt::ToolBarAreas CControlBar::ToolBarAreasOf(DWORD style) {
    Qt::ToolBarAreas areas;
    if ((style & CBRS_ALIGN_LEFT) != 0) {
        areas |= Qt::LeftToolBarArea;
    }
    if ((style & CBRS_ALIGN_TOP) != 0) {
        areas |= Qt::TopToolBarArea;
    }
    if ((style & CBRS_ALIGN_RIGHT) != 0) {
        areas |= Qt::RightToolBarArea;
    }
    if ((style & CBRS_ALIGN_BOTTOM) != 0) {
        areas |= Qt::BottomToolBarArea;
    }
    return areas;
}

Qt::ToolBarArea CControlBar::ToolBarAreaOf(DWORD style) {
    for (const auto& [bit, area] : {std::pair{CBRS_ALIGN_TOP, Qt::TopToolBarArea},
                                    std::pair{CBRS_ALIGN_BOTTOM, Qt::BottomToolBarArea},
                                    std::pair{CBRS_ALIGN_LEFT, Qt::LeftToolBarArea},
                                    std::pair{CBRS_ALIGN_RIGHT, Qt::RightToolBarArea}}) {
        if ((style & bit) != 0) {
            return area;
        }
    }
    return Qt::TopToolBarArea;
}

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
    if (m_pDockSite != nullptr) {
        m_pDockSite->RemoveControlBar(this);
    }
}

void CControlBar::AttachBar(CFrameWnd* frame, QWidget* widget, UINT id, DWORD style) {
    if (m_pDockSite != nullptr) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    AttachWidget(widget, widget);
    m_barId = id;
    m_barStyle = style;
    widget->setVisible((style & WS_VISIBLE) != 0);
    // The frame is told last, when widget, id and style are already in place for it to read.
    if (frame != nullptr) {
        m_pDockSite = frame;
        frame->AddControlBar(this);
    }
}

// Call this after AttachBar: the sides are kept in any case, but only an existing QToolBar takes
// them on.
void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    if (auto* bar = qobject_cast<QToolBar*>(GetWidget())) {
        bar->setMovable(m_dockStyle != 0);
        bar->setFloatable(m_dockStyle != 0 && (m_barStyle & CBRS_SIZE_DYNAMIC) != 0);
        bar->setAllowedAreas(m_dockStyle != 0 ? ToolBarAreasOf(m_dockStyle) : Qt::AllToolBarAreas);
    }
}

BOOL CControlBar::IsVisible() const {
    const QWidget* widget = GetWidget();
    if (widget == nullptr) {
        return FALSE;
    }
    const QWidget* window = m_pDockSite != nullptr ? m_pDockSite->GetWidget() : nullptr;
    // isVisibleTo answers as if the frame were already shown, so a bar in a still hidden frame
    // counts as visible unless it was hidden itself.
    return (window != nullptr ? widget->isVisibleTo(window) : !widget->isHidden()) ? TRUE : FALSE;
}
