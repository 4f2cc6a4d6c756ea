#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"
#include "platform/window/CWnd.h"
#include "platform/window/CommandActions.h"
#include "platform/window/RecentFileMenu.h"
#include "platform/window/WindowFit.h"

#include <array>
#include <memory>
#include <vector>

class CCmdUI;
class CControlBar;
class CDocument;
class CRecentFileList;
class CStatusBar;
class CView;
class QAction;
class QMainWindow;
class QObject;
struct CCreateContext;

// The main window: a QMainWindow with the menu, the accelerators, the control
// bars (toolbar, status bar) and the view as its client.
//
// Commands: every menu item, toolbar button and accelerator sends its command
// id to OnCmdMsg, which offers it in the framework's order to the view, the
// view's document, the frame and the application; the first message map with
// a handler takes it, and a command nobody handles does nothing. A menu item
// whose command nobody handles is grayed. An item with the id of one of the
// frame's bars (View > Toolbar, View > Status Bar) toggles that bar and carries
// a check mark while it is shown.
//
// The menu bar is built by MenuBuilder, the actions that send commands are
// made by CommandActions, the recent-file entries of the File menu are kept by
// RecentFileMenu, the window's size for the view by WindowFit, and dropped
// files are taken by FileDropTarget.
class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
    DECLARE_MESSAGE_MAP()

public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the window from the resources with id nIDResource: the menu, the
    // accelerator table, the title (the first part of the string) and the icon,
    // then runs OnCreate. FALSE, without a window, when the menu is missing or
    // OnCreate returns -1.
    virtual BOOL LoadFrame(UINT nIDResource, CCreateContext* pContext = nullptr);

    // The main window, once LoadFrame has made it; null before.
    QMainWindow* GetMainWindow() const;
    CView* GetActiveView() const { return m_pViewActive; }

    // Lets control bars dock at the sides in dwDockStyle (CBRS_ALIGN_*).
    void EnableDocking(DWORD dwDockStyle);
    // Docks pBar at the side nDockBarID (a CBRS_ALIGN_* bit), or at its own
    // creation side with 0.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay = FALSE);
    // The bar created in this frame with id nID, or null.
    CControlBar* GetControlBar(UINT nID) const;
    // The status bar (AFX_IDW_STATUS_BAR), or null.
    CStatusBar* GetMessageBar() const;

    // After the document template created or opened the document: the view's
    // initial update, the title, and with bMakeVisible the window shown.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // After the document template read the document again from its file (a
    // reload on change): the view's OnDocumentReloaded and the title.
    virtual void OnDocumentReloaded(CDocument* pDoc);
    // "<document title> - <frame title>", with a "*" before the document's
    // title while it has unsaved changes, or the frame title without a
    // document. Whoever changes the flag (an edit, a save) calls it again.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // Shows the window and brings it to the front. The first time it is shown,
    // it is sized so that the view shows all of its content, as far as the
    // screen allows; after each initial update and reload it is sized so
    // again, unless the user has resized or maximised it since
    // (IsSizedByUser).
    virtual void ActivateFrame(int nCmdShow = -1);
    // The window is maximised or full screen, or its size is no longer the
    // one it was last given to fit the view, or SetSizedByUser said so.
    bool IsSizedByUser() const;
    // A size the user chose before (the settings' one) counts as the user's.
    void SetSizedByUser() { m_fit.SetSizedByUser(); }
    // SW_SHOW, SW_SHOWNORMAL or SW_HIDE; TRUE when the window was visible before.
    BOOL ShowWindow(int nCmdShow);
    // Paints what waits to be painted now.
    void UpdateWindow();
    // Closes the window (File > Exit, the close box) once CanCloseFrame
    // allows it; the application ends when its last window closes.
    void OnClose();
    // The window may close: its document has no unsaved changes, or the user
    // saved or discarded them (CDocument::SaveModified).
    virtual BOOL CanCloseFrame();

    // The title the frame adds to the document's: the first part of string
    // nIDResource.
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const CString& title) { m_strTitle = title; }
    CString GetWindowText() const;

    // The message pane's text, shown whenever no command prompt covers it.
    void SetMessageText(const CString& text);
    void SetMessageText(UINT nID);

    BOOL OnCmdMsg(UINT nID) override;
    // Some message map along the command route has a handler for nID.
    BOOL IsCommandHandled(UINT nID) const;

    // The action that sends command nID, shared by the menu and the toolbar;
    // with create, one is made for a command the menu does not have.
    QAction* GetCommandAction(UINT nID, bool create = false);
    // The accelerator actions, one for each entry of the table.
    const std::vector<QAction*>& GetAcceleratorActions() const {
        return m_commands.GetAccelerators();
    }

    // Grays, enables and checks the menu items and buttons as the handlers and
    // bars are now: an item is enabled when its command is handled, and then
    // the first update handler along the command route (ON_UPDATE_COMMAND_UI)
    // may gray it or set its check mark. Runs before a menu opens and after
    // each command.
    void UpdateCommandUI();
    // Rebuilds the recent-file entries of the File menu from list.
    void UpdateRecentFileMenu(const CRecentFileList& list);

    void OnViewToolBar();
    void OnViewStatusBar();

    // With bAccept, files dropped onto the window go to OnDropFiles; without,
    // the window takes no drops. Taken by no frame until it asks.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    // Files dropped onto the window, in the order of the drop, each the bytes
    // of its local path (names that are not UTF-8 included). The base opens the
    // first as File > Open does and leaves the rest: the frame has one document.
    virtual void OnDropFiles(const std::vector<CString>& files);

protected:
    // The creation of the window, before it shows: the base makes the view of
    // pContext's class, attached to pContext's document, as the client; -1
    // when it cannot. Derived frames add their bars after it. -1 ends the
    // creation.
    virtual int OnCreate(CCreateContext* pContext);

private:
    friend class CControlBar;

    // The command route: the view, its document, the frame, the application;
    // null where there is none. OnCmdMsg runs the handler of the first of them
    // whose OnCmdMsg takes the command, IsCommandHandled only reads their
    // message maps: the recent-file entries, which the application's OnCmdMsg
    // takes without a map entry, are run but not found.
    std::array<CCmdTarget*, 4> CommandRoute() const;
    // The same route for the update handler of ui's command.
    void RouteUpdateCommandUI(CCmdUI& ui);
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    void OnBarCheck(UINT nID);
    void FitToView();
    // Fits the window to the view again once it has been shown, unless the
    // user sized it.
    void FollowView();

    CString m_strTitle;
    CString m_windowText;
    DWORD m_dockStyle = 0;
    std::unique_ptr<CView> m_view;
    CView* m_pViewActive = nullptr;
    std::vector<CControlBar*> m_bars;
    CommandActions m_commands{*this};
    RecentFileMenu m_recentFileMenu;
    bool m_shownBefore = false;
    WindowFit m_fit;
    std::unique_ptr<QObject> m_dropTarget;
    std::unique_ptr<QObject> m_closeGuard;
};
