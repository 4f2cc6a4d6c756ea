/*
 * Builds a Qt toolbar in the frame's main window and fills it from a toolbar resource. CreateEx
 * has to succeed before LoadToolBar, which finds the Qt bar again through GetWidget and gives up
 * without it. While loading, m_items takes one id for each button or separator added to the Qt
 * bar, so a slot index means the same place in both.
 */
#include "platform/window/CToolBar.h"

#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ImageResource.h"
#include "platform/window/resources/ResourceSet.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// The desktop theme's names for the framework's stock commands.
const char* ThemeIconName(UINT id) {
    // Null tells LoadToolBar to use the bitmap's cell alone.
    switch (id) {
    case ID_FILE_NEW:
        return "document-new";
    case ID_FILE_OPEN:
        return "document-open";
    case ID_APP_ABOUT:
        return "help-about";
    default:
        return nullptr;
    }
}

} // namespace

CToolBar::CToolBar() = default;

CToolBar::~CToolBar() = default;

BOOL CToolBar::CreateEx(CFrameWnd* pParentWnd, DWORD /*dwCtrlStyle*/, DWORD dwStyle,
                        CRect /*rcBorders*/, UINT nID) {
    QMainWindow* window = pParentWnd != nullptr ? pParentWnd->GetMainWindow() : nullptr;
    if (window == nullptr) {
        return FALSE;
    }
    auto* bar = new QToolBar(window);
    // The main window keeps the layout of its bars by their object names.
    bar->setObjectName(QStringLiteral("toolbar-%1").arg(nID));
    bar->setMovable(false);
    bar->setFloatable(false);
    window->addToolBar(ToolBarAreaOf(dwStyle), bar);
    m_items.clear();
    AttachBar(pParentWnd, bar, nID, dwStyle);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    auto* bar = qobject_cast<QToolBar*>(GetWidget());
    CFrameWnd* frame = GetDockingFrame();
    const ResourceSet* resources = AfxGetResources();
    const ToolBarResource* toolBar =
        resources != nullptr ? resources->FindToolBar(nIDResource) : nullptr;
    // Checked before anything is cleared, so a load that fails here leaves the present buttons and
    // m_items as they were.
    if (bar == nullptr || frame == nullptr || toolBar == nullptr) {
        return FALSE;
    }
    bar->clear();
    m_items.clear();
    const QSize cell(toolBar->buttonSize.cx, toolBar->buttonSize.cy);
    bar->setIconSize(cell);
    const QImage strip = LoadBitmapResource(toolBar->bitmapId);

    int image = 0;
    for (UINT id : toolBar->buttons) {
        m_items.push_back(id);
        if (id == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        QAction* action = frame->GetCommandAction(id, true);
        QIcon own;
        const QRect source(image * cell.width(), 0, cell.width(), cell.height());
        // Cells are counted without separators: for button, separator, button and cells 16 wide,
        // the second button's cell starts at x = 16. A strip that is null or too short for the
        // cell leaves the icon empty.
        if (!strip.isNull() && strip.rect().contains(source)) {
            own = QIcon(QPixmap::fromImage(strip.copy(source)));
        }
        // Counts themed buttons too, since they have a cell in the strip; otherwise the buttons
        // after them would show the wrong image.
        ++image;
        const char* themeName = ThemeIconName(id);
        action->setIcon(themeName != nullptr ? QIcon::fromTheme(QString::fromLatin1(themeName), own)
                                             : own);
        // The menus show texts only, as the toolbar's images are the bar's own.
        action->setIconVisibleInMenu(false);
        bar->addAction(action);
    }
    return TRUE;
}

UINT CToolBar::GetItemID(int index) const {
    // Tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= GetCount()) {
        return ID_SEPARATOR;
    }
    return m_items[static_cast<std::size_t>(index)];
}
