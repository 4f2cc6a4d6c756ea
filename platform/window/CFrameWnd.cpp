#include "platform/window/CFrameWnd.h"

#include "platform/core/CDocument.h"
#include "platform/window/AcceleratorResource.h"
#include "platform/window/AfxRes.h"
#include "platform/window/CControlBar.h"
#include "platform/window/CCreateContext.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/CScrollView.h"
#include "platform/window/CStatusBar.h"
#include "platform/window/CView.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ImageResource.h"
#include "platform/window/MenuResource.h"
#include "platform/window/QtString.h"
#include "platform/window/ResourceSet.h"
#include "platform/window/WindowStyles.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <system_error>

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

// "&" marks a mnemonic in menu texts; a file name shows its own literally.
QString WithoutMnemonics(const CString& text) {
    return ToQString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

CString Part(const CString& full, int index) {
    CString part;
    ResourceSet::ExtractSubString(part, full, index);
    return part;
}

bool IsRecentFileCommand(UINT id) {
    return id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST;
}

// The key of an accelerator entry; an empty sequence for a key without a Qt
// name here.
QKeySequence KeyOf(const AcceleratorResource::Entry& entry) {
    int key = 0;
    if ((entry.key >= 'A' && entry.key <= 'Z') || (entry.key >= '0' && entry.key <= '9')) {
        key = static_cast<int>(entry.key); // Qt's letter and digit keys are their ASCII codes
    } else if (entry.key >= VK_F1 && entry.key <= VK_F12) {
        key = Qt::Key_F1 + static_cast<int>(entry.key - VK_F1);
    } else {
        return {};
    }
    Qt::KeyboardModifiers modifiers;
    if ((entry.modifiers & AcceleratorResource::Shift) != 0) {
        modifiers |= Qt::ShiftModifier;
    }
    if ((entry.modifiers & AcceleratorResource::Control) != 0) {
        modifiers |= Qt::ControlModifier;
    }
    if ((entry.modifiers & AcceleratorResource::Alt) != 0) {
        modifiers |= Qt::AltModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

Qt::ToolBarArea FirstAreaOf(DWORD style) {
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

} // namespace

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
    for (CControlBar* bar : m_bars) {
        bar->m_pDockSite = nullptr;
    }
    m_bars.clear();
    m_pViewActive = nullptr;
    m_view.reset();
    DestroyWidget();
}

QMainWindow* CFrameWnd::GetMainWindow() const {
    return qobject_cast<QMainWindow*>(GetWidget());
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, CCreateContext* pContext) {
    const CAppHost* host = AfxGetHost();
    const ResourceSet* resources = host != nullptr ? host->GetResources() : nullptr;
    const MenuResource* menu = resources != nullptr ? resources->FindMenu(nIDResource) : nullptr;
    if (menu == nullptr) {
        return FALSE;
    }
    auto* window = new QMainWindow;
    AttachWidget(window, window);
    m_shownBefore = false;

    m_strTitle = Part(AfxLoadString(nIDResource), 0);
    if (m_strTitle.IsEmpty() && host != nullptr) {
        m_strTitle = host->GetAppTitle();
    }
    window->setWindowTitle(TitleText(m_strTitle));
    const QIcon icon = LoadIconResource(nIDResource);
    if (!icon.isNull()) {
        window->setWindowIcon(icon);
        // The main frame's icon is the application's (the About box shows it).
        QApplication::setWindowIcon(icon);
    }

    CreateActions(*menu, nIDResource);
    if (OnCreate(pContext) == -1) {
        m_pViewActive = nullptr;
        m_view.reset();
        DestroyWidget();
        return FALSE;
    }
    if (const CWinApp* app = AfxGetApp(); app != nullptr && app->GetRecentFileList() != nullptr) {
        UpdateRecentFileMenu(*app->GetRecentFileList());
    }
    UpdateCommandUI();
    return TRUE;
}

int CFrameWnd::OnCreate(CCreateContext* pContext) {
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) {
        return 0;
    }
    std::unique_ptr<CObject> object(pContext->m_pNewViewClass->CreateObject());
    auto* view = dynamic_cast<CView*>(object.get());
    if (view == nullptr || view->GetWidget() == nullptr) {
        return -1;
    }
    object.release();
    m_view.reset(view);
    view->SetDocument(pContext->m_pCurrentDoc);
    GetMainWindow()->setCentralWidget(view->GetWidget());
    m_pViewActive = view;
    return 0;
}

void CFrameWnd::CreateActions(const MenuResource& menu, UINT nIDResource) {
    QMainWindow* window = GetMainWindow();
    using Item = MenuResource::Item;

    const auto fill = [&](auto& self, QMenu* popup, const std::vector<Item>& items) -> void {
        for (const Item& item : items) {
            switch (item.kind) {
            case Item::Kind::Separator:
                popup->addSeparator();
                break;
            case Item::Kind::Popup:
                self(self, popup->addMenu(ToQString(item.text)), item.items);
                break;
            case Item::Kind::Command: {
                QAction* action = GetCommandAction(item.id, true);
                // Qt shows what follows "\t" as the item's key, like the resource.
                action->setText(ToQString(item.text));
                if (item.checked) {
                    action->setCheckable(true);
                    action->setChecked(true);
                }
                action->setEnabled(!item.grayed);
                popup->addAction(action);
                if (item.id == ID_FILE_MRU_FILE1) {
                    m_recentFileMenu = popup;
                    m_recentFilePlaceholder = action;
                }
                break;
            }
            }
        }
    };

    QMenuBar* bar = window->menuBar();
    for (const Item& item : menu.items) {
        if (item.kind == Item::Kind::Popup) {
            QMenu* popup = bar->addMenu(ToQString(item.text));
            fill(fill, popup, item.items);
            QObject::connect(popup, &QMenu::aboutToShow, window, [this] { UpdateCommandUI(); });
        } else if (item.kind == Item::Kind::Command) {
            QAction* action = GetCommandAction(item.id, true);
            action->setText(ToQString(item.text));
            bar->addAction(action);
        }
    }

    m_accelerators.clear();
    const CAppHost* host = AfxGetHost();
    const ResourceSet* resources = host != nullptr ? host->GetResources() : nullptr;
    const AcceleratorResource* table =
        resources != nullptr ? resources->FindAccelerators(nIDResource) : nullptr;
    if (table == nullptr) {
        return;
    }
    for (const AcceleratorResource::Entry& entry : table->entries) {
        const QKeySequence key = KeyOf(entry);
        if (key.isEmpty()) {
            continue;
        }
        auto* action = new QAction(window);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setData(entry.command);
        const UINT command = entry.command;
        QObject::connect(action, &QAction::triggered, window, [this, command] {
            OnCmdMsg(command);
            UpdateCommandUI();
        });
        window->addAction(action);
        m_accelerators.push_back(action);
    }
}

QAction* CFrameWnd::GetCommandAction(UINT nID, bool create) {
    const auto it = m_actions.find(nID);
    if (it != m_actions.end() && it->second != nullptr) {
        return it->second;
    }
    QMainWindow* window = GetMainWindow();
    if (!create || window == nullptr) {
        return nullptr;
    }
    auto* action = new QAction(window);
    action->setData(nID);
    const CString strings = AfxLoadString(nID);
    action->setStatusTip(ToQString(Part(strings, 0)));
    action->setToolTip(ToQString(Part(strings, 1)));
    QObject::connect(action, &QAction::triggered, window, [this, nID] {
        OnCmdMsg(nID);
        UpdateCommandUI();
    });
    m_actions[nID] = action;
    return action;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID) {
    if (m_pViewActive != nullptr) {
        if (m_pViewActive->OnCmdMsg(nID)) {
            return TRUE;
        }
        if (CDocument* doc = m_pViewActive->GetDocument(); doc != nullptr && doc->OnCmdMsg(nID)) {
            return TRUE;
        }
    }
    if (CWnd::OnCmdMsg(nID)) {
        return TRUE;
    }
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->OnCmdMsg(nID)) {
        return TRUE;
    }
    return FALSE;
}

BOOL CFrameWnd::IsCommandHandled(UINT nID) const {
    if (m_pViewActive != nullptr) {
        if (m_pViewActive->HasCommandHandler(nID)) {
            return TRUE;
        }
        if (const CDocument* doc = m_pViewActive->GetDocument();
            doc != nullptr && doc->HasCommandHandler(nID)) {
            return TRUE;
        }
    }
    if (HasCommandHandler(nID)) {
        return TRUE;
    }
    const CWinApp* app = AfxGetApp();
    return app != nullptr && app->HasCommandHandler(nID) ? TRUE : FALSE;
}

void CFrameWnd::UpdateCommandUI() {
    for (const auto& [id, action] : m_actions) {
        if (action == nullptr || IsRecentFileCommand(id)) {
            continue;
        }
        if (const CControlBar* bar = GetControlBar(id)) {
            action->setEnabled(true);
            action->setCheckable(true);
            action->setChecked(bar->IsVisible() != FALSE);
            continue;
        }
        action->setEnabled(IsCommandHandled(id) != FALSE);
    }
}

void CFrameWnd::UpdateRecentFileMenu(const CRecentFileList& list) {
    QMenu* menu = m_recentFileMenu;
    QAction* placeholder = m_recentFilePlaceholder;
    if (menu == nullptr || placeholder == nullptr) {
        return;
    }
    // The entry being triggered may be among these: it goes once its signal
    // has returned.
    for (const QPointer<QAction>& action : m_recentFileActions) {
        if (action != nullptr) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    m_recentFileActions.clear();

    const int count =
        std::min(list.GetSize(), static_cast<int>(ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1));
    placeholder->setVisible(count == 0);
    placeholder->setEnabled(false);
    std::error_code noDirectory;
    const CString currentDirectory =
        CString::FromUtf8(std::filesystem::current_path(noDirectory).native());
    for (int i = 0; i < count; ++i) {
        const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(i);
        const QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(
            WithoutMnemonics(list.GetDisplayName(i, currentDirectory)));
        auto* action = new QAction(text, menu);
        action->setData(id);
        action->setStatusTip(ToQString(Part(AfxLoadString(id), 0)));
        QObject::connect(action, &QAction::triggered, menu, [this, id] {
            OnCmdMsg(id);
            UpdateCommandUI();
        });
        menu->insertAction(placeholder, action);
        m_recentFileActions.push_back(action);
    }
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    m_dockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID) {
    QMainWindow* window = GetMainWindow();
    auto* bar = pBar != nullptr ? qobject_cast<QToolBar*>(pBar->GetWidget()) : nullptr;
    if (window == nullptr || bar == nullptr) {
        return;
    }
    const DWORD allowed = pBar->GetDockingStyle() & m_dockStyle;
    bar->setMovable(allowed != 0);
    bar->setAllowedAreas(allowed != 0 ? CControlBar::ToolBarAreasOf(allowed) : Qt::AllToolBarAreas);
    const DWORD side = nDockBarID != 0 ? nDockBarID : pBar->GetBarStyle();
    window->addToolBar(FirstAreaOf(side), bar);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL /*bDelay*/) {
    if (pBar == nullptr || pBar->GetWidget() == nullptr) {
        return;
    }
    pBar->GetWidget()->setVisible(bShow != FALSE);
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

void CFrameWnd::OnBarCheck(UINT nID) {
    if (CControlBar* bar = GetControlBar(nID)) {
        ShowControlBar(bar, bar->IsVisible() ? FALSE : TRUE);
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* /*pDoc*/, BOOL bMakeVisible) {
    if (m_pViewActive != nullptr) {
        m_pViewActive->OnInitialUpdate();
    }
    OnUpdateFrameTitle(TRUE);
    if (bMakeVisible) {
        ActivateFrame();
    }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    const CDocument* doc = m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
    m_windowText =
        bAddToTitle && doc != nullptr ? doc->GetTitle() + L" - " + m_strTitle : m_strTitle;
    if (QMainWindow* window = GetMainWindow()) {
        window->setWindowTitle(TitleText(m_windowText));
    }
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    QMainWindow* window = GetMainWindow();
    if (window == nullptr) {
        return;
    }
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
    if (!m_shownBefore) {
        m_shownBefore = true;
        FitToView();
    }
    window->show();
    return wasVisible;
}

void CFrameWnd::UpdateWindow() {
    if (QMainWindow* window = GetMainWindow(); window != nullptr && window->isVisible()) {
        window->repaint();
    }
}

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
    QMainWindow* window = GetMainWindow();
    const auto* view = dynamic_cast<const CScrollView*>(m_pViewActive);
    QWidget* area = view != nullptr ? view->GetWidget() : nullptr;
    if (window == nullptr || area == nullptr) {
        return;
    }
    const CSize total = view->GetTotalSize();
    if (total.cx <= 0 || total.cy <= 0) {
        return;
    }
    // Measured on the laid-out window: whatever the bars and the menu take,
    // and the area's frame.
    if (QLayout* layout = window->layout()) {
        layout->activate();
    }
    const auto* frame = qobject_cast<const QFrame*>(area);
    const int border = frame != nullptr ? 2 * frame->frameWidth() : 0;
    const QSize client = area->size() - QSize(border, border);
    QSize wanted = window->size() - client + QSize(total.cx, total.cy);
    if (const QScreen* screen =
            window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen()) {
        wanted = wanted.boundedTo(screen->availableGeometry().size());
    }
    window->resize(wanted);
}
