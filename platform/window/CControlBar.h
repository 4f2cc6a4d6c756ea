#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/window/CWnd.h"

#include <Qt>

class CFrameWnd;

// A bar laid out by its frame along one of the frame's sides: the toolbar or
// the status bar. The bar's id is its command too: the frame's View menu item
// with the same id shows or hides it.
class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)

public:
    ~CControlBar() override;

    // The id given at creation (AFX_IDW_TOOLBAR, AFX_IDW_STATUS_BAR); 0 before.
    UINT GetBarId() const { return m_barId; }
    // The CBRS_* styles given at creation.
    DWORD GetBarStyle() const { return m_barStyle; }

    // The sides (CBRS_ALIGN_*) the user may drag the bar to; 0 keeps it where
    // it is. Only toolbars move.
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetDockingStyle() const { return m_dockStyle; }

    // The bar is shown in its frame, or will be when the frame shows.
    BOOL IsVisible() const;

    // The frame the bar was created in; null before, or after the frame went.
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }

    // The toolbar areas of the sides named by CBRS_ALIGN_* flags in style.
    static Qt::ToolBarAreas ToolBarAreasOf(DWORD style);
    // The first of them in the order top, bottom, left, right; the top
    // without any.
    static Qt::ToolBarArea ToolBarAreaOf(DWORD style);

protected:
    CControlBar();

    // Makes widget (a child of frame's main window, owned by this bar) the bar.
    void AttachBar(CFrameWnd* frame, QWidget* widget, UINT id, DWORD style);

private:
    friend class CFrameWnd;

    CFrameWnd* m_pDockSite = nullptr;
    UINT m_barId = 0;
    DWORD m_barStyle = 0;
    DWORD m_dockStyle = 0;
};
