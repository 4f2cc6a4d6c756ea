#pragma once

#include "platform/core/CRect.h"
#include "platform/window/AfxRes.h"
#include "platform/window/CControlBar.h"
#include "platform/window/WindowStyles.h"

#include <vector>

class CFrameWnd;

// A toolbar on a QToolBar in its frame's main window. Its buttons are the
// frame's command actions, shared with the menu, so a button and its menu item
// always agree on being enabled or checked; each shows the tooltip of its
// command's string (after the "\n") and, while hovered, the prompt (before it)
// in the status bar. Buttons are flat whatever the control style.
//
// Images: the cell of the button in the toolbar's bitmap (LoadBitmapResource),
// except where the desktop theme has a standard icon for a stock command (New,
// Open, About), which it then shows instead.
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar();
    ~CToolBar() override;

    // Creates the empty bar in pParentWnd at the side of dwStyle's CBRS_ALIGN_*
    // bits (the top without one), shown with WS_VISIBLE. FALSE without a frame
    // window to put it in.
    BOOL CreateEx(CFrameWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);

    // Fills the bar with the buttons of toolbar resource nIDResource, in its
    // order. FALSE when the bar was not created or the resource is missing.
    BOOL LoadToolBar(UINT nIDResource);

    // The slots, separators included.
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The command of slot index; ID_SEPARATOR (0) for a separator or outside the bar.
    UINT GetItemID(int index) const;

private:
    std::vector<UINT> m_items;
};
