#pragma once

#include "view/HiddenLineMode.h"

class CCmdUI;
class COskeltView;
class CWinApp;

// The view's switches that the settings remember under CMainFrame's entries:
// View > Smooth Lines and Fit Picture to Window (1 on, 0 off) and View >
// Hidden Lines (0 Show All, 1 Dim, 2 Hide; any other number Show All). The
// view keeps them; these write them to the settings as they change and give
// them back at the next start. A null view or application does nothing.
class ViewSwitches {
public:
    using Get = bool (COskeltView::*)() const;
    using Set = void (COskeltView::*)(bool);

    // The switches as the settings remember them, off and Show All without.
    static void Restore(COskeltView& view, const CWinApp* app);
    // The switch of get and set turned over and remembered under entry.
    static void Toggle(COskeltView* view, const wchar_t* entry, Get get, Set set);
    // Its menu item checked while it is on, grayed without a view.
    static void Update(CCmdUI* pCmdUI, const COskeltView* view, Get get);

    static void SetHiddenLines(COskeltView* view, HiddenLineMode mode);
    // The item of the view's mode chosen, grayed without a view.
    static void UpdateHiddenLines(CCmdUI* pCmdUI, const COskeltView* view);
};
