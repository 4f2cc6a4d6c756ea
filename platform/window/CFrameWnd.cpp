/*
 * Builds the main window from resources and keeps its menu, bars, title and size in step with the
 * document and view. LoadFrame must come first: it makes the window, the shared command actions
 * and, through OnCreate, the view. From then on commands and their update handlers walk the same
 * route, and UpdateCommandUI writes the outcome into the actions that menu and toolbar share.
 * m_view owns the view while m_pViewActive only points to it, so the two are cleared together.
 * m_shownBefore separates the first showing, which fits the window itself, from later updates,
 * which go through FollowView.
 */
#include "platform/window/CFrameWnd.h"

#include "platform/core/CDocument.h"
#include "platform/window/AfxRes.h"
#include "platform/window/CControlBar.h"
#include "platform/window/CCreateContext.h"
#include "platform/window/CScrollView.h"
#include "platform/window/CStatusBar.h"
#include "platform/window/CView.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CloseGuard.h"
#include "platform/window/FileDropTarget.h"
#include "platform/window/ImageResource.h"
#include "platform/window/MenuBuilder.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/qt/QtString.h"
#include "platform/window/resources/ResourceSet.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QToolBar>

#include <algorithm>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolBar)
ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
END_MESSAGE_MAP()

namespace {

// A window title shows "[*]" only written twice: once, it stands for the
// window's modified mark.
QString TitleText(const CString& title) {
    return ToQString(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

bool IsRecentFileCommand(UINT id) {
    return id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST;
}

} // namespace

CFrameWnd::CFrameWnd() = default;

// The bars are not owned here, so they are told that their frame is gone, or they would keep a
// pointer to a dead object. The view is deleted next, while the window still exists, and the
// window last.
CFrameWnd::~CFrameWnd() {
    for (CControlBar* bar : m_bars) {
        bar->m_pDockSite = nullptr;
    }
    m_bars.clear();
    m_pViewActive = nullptr;
    m_view.reset();
    DestroyWidget();
}

// Null before LoadFrame and after a failed one, as qobject_cast passes a null widget through;
// callers use that as the test for having a window.
QMainWindow* CFrameWnd::GetMainWindow() const {
    return qobject_cast<QMainWindow*>(GetWidget());
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, CCreateContext* pContext) {
    const ResourceSet* resources = AfxGetResources();
    const MenuResource* menu = resources != nullptr ? resources->FindMenu(nIDResource) : nullptr;
    // Checked before anything is made, so a missing menu leaves nothing to undo. Past this point
    // resources cannot be null, which the accelerator lookup below relies on.
    if (menu == nullptr) {
        return FALSE;
    }
    auto* window = new QMainWindow;
    AttachWidget(window, window);
    m_shownBefore = false;
    // The window only refers to an event filter and does not own it, so the frame keeps the guard
    // alive. The call is virtual, so a derived frame's CanCloseFrame is the one asked.
    m_closeGuard = std::make_unique<CloseGuard>([this] { return CanCloseFrame() != FALSE; });
    window->installEventFilter(m_closeGuard.get());

    ResourceSet::ExtractSubString(m_strTitle, AfxLoadString(nIDResource), 0);
    // An empty title, as when the string is missing, falls back to the application's.
    if (const CAppHost* host = AfxGetHost(); m_strTitle.IsEmpty() && host != nullptr) {
        m_strTitle = host->GetAppTitle();
    }
    window->setWindowTitle(TitleText(m_strTitle));
    const QIcon icon = LoadIconResource(nIDResource);
    if (!icon.isNull()) {
        window->setWindowIcon(icon);
        // The main frame's icon is the application's (the About box shows it).
        QApplication::setWindowIcon(icon);
    }

    // The menu is built before OnCreate runs, so that GetCommandAction, when asked there for an
    // action, finds the menu's own and makes a new one only for a command the menu lacks.
    MenuBuilder menuBuilder(*this);
    menuBuilder.Build(*menu);
    m_recentFileMenu.Attach(menuBuilder.GetRecentFileMenu(),
                            menuBuilder.GetRecentFilePlaceholder());
    m_commands.LoadAccelerators(resources->FindAccelerators(nIDResource), window);
    // A failed creation is undone in the destructor's order: the borrowed pointer, the view, then
    // the window.
    if (OnCreate(pContext) == -1) {
        m_pViewActive = nullptr;
        m_view.reset();
        DestroyWidget();
        return FALSE;
    }
    if (const CWinApp* app = AfxGetApp(); app != nullptr && app->GetRecentFileList() != nullptr) {
        UpdateRecentFileMenu(*app->GetRecentFileList());
    }
    // Last, because the items' states depend on the bars and the view that OnCreate has just made.
    UpdateCommandUI();
    return TRUE;
}

// No context, or one without a view class, is not a failure: the frame then has no view and an
// empty client area.
int CFrameWnd::OnCreate(CCreateContext* pContext) {
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) {
        return 0;
    }
    // Held by a smart pointer until it has proved to be a view and its window was made, so either
    // failure deletes it.
    std::unique_ptr<CObject> object(pContext->m_pNewViewClass->CreateObject());
    auto* view = dynamic_cast<CView*>(object.get());
    if (view == nullptr || !view->Create(this)) {
        return -1;
    }
    // object and m_view would otherwise both own the same view and delete it twice.
    object.release();
    m_view.reset(view);
    view->SetDocument(pContext->m_pCurrentDoc);
    // The main window takes ownership of the view's widget, while the view object itself stays
    // with m_view.
    GetMainWindow()->setCentralWidget(view->GetWidget());
    m_pViewActive = view;
    return 0;
}

QAction* CFrameWnd::GetCommandAction(UINT nID, bool create) {
    return create ? m_commands.FindOrMake(nID, GetMainWindow()) : m_commands.Find(nID);
}

// Worked out on each call, so it follows the active view and its current document. Without a view
// the first two places are null, and callers must skip null entries.
std::array<CCmdTarget*, 4> CFrameWnd::CommandRoute() const {
    CDocument* doc = m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
    // Const for IsCommandHandled, which only reads the maps along it.
    return {m_pViewActive, doc, const_cast<CFrameWnd*>(this), AfxGetApp()};
}

// A virtual call on the frame itself would come straight back here and never end, hence the
// qualified call for that one target.
BOOL CFrameWnd::OnCmdMsg(UINT nID) {
    for (CCmdTarget* target : CommandRoute()) {
        // The frame's own map, not this override, which is the route.
        if (target != nullptr && (target == this ? CWnd::OnCmdMsg(nID) : target->OnCmdMsg(nID))) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CFrameWnd::IsCommandHandled(UINT nID) const {
    for (const CCmdTarget* target : CommandRoute()) {
        if (target != nullptr && target->HasCommandHandler(nID)) {
            return TRUE;
        }
    }
    return FALSE;
}

void CFrameWnd::UpdateCommandUI() {
    for (const auto& [id, action] : m_commands.GetShared()) {
        // The application takes the recent-file commands without a map entry, so IsCommandHandled
        // would not find them and they would be grayed here.
        if (action == nullptr || IsRecentFileCommand(id)) {
            continue;
        }
        // A bar's item takes its state from the bar alone, and no handler is asked. It is made
        // checkable first, because Qt ignores setChecked on an action that is not.
        if (const CControlBar* bar = GetControlBar(id)) {
            action->setEnabled(true);
            action->setCheckable(true);
            action->setChecked(bar->IsVisible() != FALSE);
            continue;
        }
        // An update handler along the route has the last word on the item.
        CCmdUI ui(id, IsCommandHandled(id) != FALSE);
        RouteUpdateCommandUI(ui);
        action->setEnabled(ui.IsEnabled());
        // When no handler set a check, the action's mark is left as it is.
        if (ui.IsCheckSet()) {
            action->setCheckable(true);
            // An exclusive group of its own gives the item the round mark,
            // and a click on the set item leaves it set; the handlers keep
            // the marks of a choice's items.
            if (ui.IsRadio() && action->actionGroup() == nullptr) {
                // The action is the group's parent and deletes it. The test for an existing group
                // matters because this runs again after each command.
                auto* group = new QActionGroup(action);
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
                group->addAction(action);
            }
            action->setChecked(ui.GetCheck() != 0);
        }
    }
}

// When no target takes the update, ui keeps the state the caller gave it.
void CFrameWnd::RouteUpdateCommandUI(CCmdUI& ui) {
    for (CCmdTarget* target : CommandRoute()) {
        if (target != nullptr && target->OnUpdateCmdUI(&ui)) {
            return;
        }
    }
}

void CFrameWnd::UpdateRecentFileMenu(const CRecentFileList& list) {
    m_recentFileMenu.Update(list, m_commands);
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    m_dockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID) {
    QMainWindow* window = GetMainWindow();
    // Only a bar whose widget is a QToolBar can be docked here; for others, such as a QDockWidget
    // pane, the call does nothing.
    auto* bar = pBar != nullptr ? qobject_cast<QToolBar*>(pBar->GetWidget()) : nullptr;
    if (window == nullptr || bar == nullptr) {
        return;
    }
    // Both the bar and the frame must allow a side: top and bottom for the bar with bottom and
    // left for the frame leaves bottom only.
    const DWORD allowed = pBar->GetDockingStyle() & m_dockStyle;
    bar->setMovable(allowed != 0);
    // With no side in common the bar is fixed, but its areas stay open because it is still placed
    // at its side below.
    bar->setAllowedAreas(allowed != 0 ? CControlBar::ToolBarAreasOf(allowed) : Qt::AllToolBarAreas);
    const DWORD side = nDockBarID != 0 ? nDockBarID : pBar->GetBarStyle();
    window->addToolBar(CControlBar::ToolBarAreaOf(side), bar);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL /*bDelay*/) {
    if (pBar == nullptr || pBar->GetWidget() == nullptr) {
        return;
    }
    pBar->GetWidget()->setVisible(bShow != FALSE);
    // The change did not have to come from the menu, so the check mark is brought in line here.
    UpdateCommandUI();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
    for (CControlBar* bar : m_bars) {
        if (bar->GetBarId() == nID) {
            return bar;
        }
    }
    return nullptr;
}

CStatusBar* CFrameWnd::GetMessageBar() const {
    return dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
}

// A bar added twice is listed once. The list does not own its bars.
void CFrameWnd::AddControlBar(CControlBar* bar) {
    if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end()) {
        m_bars.push_back(bar);
    }
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
}

void CFrameWnd::OnViewToolBar() {
    OnBarCheck(ID_VIEW_TOOLBAR);
}

void CFrameWnd::OnViewStatusBar() {
    OnBarCheck(ID_VIEW_STATUS_BAR);
}

// The new state is derived from the bar, not from the menu item's check mark, which Qt has already
// flipped when a checkable item is clicked.
void CFrameWnd::OnBarCheck(UINT nID) {
    if (CControlBar* bar = GetControlBar(nID)) {
        ShowControlBar(bar, bar->IsVisible() ? FALSE : TRUE);
    }
}

void CFrameWnd::DragAcceptFiles(BOOL bAccept) {
    QMainWindow* window = GetMainWindow();
    if (window == nullptr) {
        return;
    }
    // The old filter goes first, so asking twice does not leave two filters that both handle one
    // drop.
    if (m_dropTarget != nullptr) {
        window->removeEventFilter(m_dropTarget.get());
        m_dropTarget.reset();
    }
    window->setAcceptDrops(bAccept != FALSE);
    if (bAccept) {
        m_dropTarget = std::make_unique<FileDropTarget>([this](const std::vector<CString>& files) {
            OnDropFiles(files);
            // A drop does not pass through OnCmdMsg, so the items' states are refreshed here.
            UpdateCommandUI();
        });
        window->installEventFilter(m_dropTarget.get());
    }
}

// The user is asked about unsaved changes only when there is a file to open, and refusing keeps
// the current document.
void CFrameWnd::OnDropFiles(const std::vector<CString>& files) {
    if (CWinApp* app = AfxGetApp();
        app != nullptr && !files.empty() && app->SaveModifiedDocument()) {
        app->OpenDocumentFile(files.front());
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* /*pDoc*/, BOOL bMakeVisible) {
    // The view is updated before the window is fitted to it below.
    if (m_pViewActive != nullptr) {
        m_pViewActive->OnInitialUpdate();
    }
    OnUpdateFrameTitle(TRUE);
    // The items' states follow the new document (Save may be grayed).
    UpdateCommandUI();
    // Does nothing before the first showing; ActivateFrame then fits the window through
    // ShowWindow.
    FollowView();
    if (bMakeVisible) {
        ActivateFrame();
    }
}

void CFrameWnd::OnDocumentReloaded(CDocument* /*pDoc*/) {
    if (m_pViewActive != nullptr) {
        m_pViewActive->OnDocumentReloaded();
    }
    OnUpdateFrameTitle(TRUE);
    FollowView();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    const CDocument* doc = m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
    // A "*" before the document's name while it has unsaved changes.
    m_windowText = bAddToTitle && doc != nullptr ? CString(doc->IsModified() ? L"*" : L"") +
                                                       doc->GetTitle() + L" - " + m_strTitle
                                                 : m_strTitle;
    if (QMainWindow* window = GetMainWindow()) {
        window->setWindowTitle(TitleText(m_windowText));
    }
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    QMainWindow* window = GetMainWindow();
    if (window == nullptr) {
        return;
    }
    // Any other value, the default -1 included, shows the window.
    if (nCmdShow == SW_HIDE) {
        window->hide();
        return;
    }
    ShowWindow(SW_SHOW);
    window->raise();
    window->activateWindow();
}

BOOL CFrameWnd::ShowWindow(int nCmdShow) {
    QMainWindow* window = GetMainWindow();
    if (window == nullptr) {
        return FALSE;
    }
    const BOOL wasVisible = window->isVisible() ? TRUE : FALSE;
    if (nCmdShow == SW_HIDE) {
        window->hide();
        return wasVisible;
    }
    // Hiding returns above and so does not use up the first showing. The fit is done before
    // show(), so the window appears at its final size; a size the user chose earlier is kept.
    if (!m_shownBefore) {
        m_shownBefore = true;
        if (!m_fit.HasUserSize()) {
            FitToView();
        }
    }
    window->show();
    return wasVisible;
}

void CFrameWnd::UpdateWindow() {
    if (QMainWindow* window = GetMainWindow(); window != nullptr && window->isVisible()) {
        window->repaint();
    }
}

BOOL CFrameWnd::CanCloseFrame() {
    CDocument* doc = m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
    return doc == nullptr || doc->SaveModified() ? TRUE : FALSE;
}

// Goes through the window's own close event, as the close box does, so the guard installed in
// LoadFrame covers both.
void CFrameWnd::OnClose() {
    if (QMainWindow* window = GetMainWindow()) {
        window->close();
    }
}

CString CFrameWnd::GetWindowText() const {
    return m_windowText;
}

void CFrameWnd::SetMessageText(const CString& text) {
    if (CStatusBar* bar = GetMessageBar()) {
        bar->SetPaneText(0, text);
    }
}

void CFrameWnd::SetMessageText(UINT nID) {
    SetMessageText(AfxLoadString(nID));
}

void CFrameWnd::FitToView() {
    // The cast gives null for a view that does not scroll, or for none.
    m_fit.Fit(GetMainWindow(), dynamic_cast<const CScrollView*>(m_pViewActive));
}

void CFrameWnd::FollowView() {
    if (m_shownBefore && !IsSizedByUser()) {
        FitToView();
    }
}

bool CFrameWnd::IsSizedByUser() const {
    return m_fit.IsSizedByUser(GetMainWindow());
}
