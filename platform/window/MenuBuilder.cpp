/*
 * Walks the menu resource once and creates the matching Qt menus. Build handles the top level,
 * where separators are skipped, and hands each pop-up to Fill, which recurses into nested ones.
 * The recent-file item is noted on the way, so its getters mean something only after Build.
 */
#include "platform/window/MenuBuilder.h"

#include "platform/window/AfxRes.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/qt/QtString.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

void MenuBuilder::Build(const MenuResource& menu) {
    QMainWindow* window = m_frame.GetMainWindow();
    QMenuBar* bar = window->menuBar();
    for (const MenuResource::Item& item : menu.items) {
        if (item.kind == MenuResource::Item::Kind::Popup) {
            QMenu* popup = bar->addMenu(ToQString(item.text));
            Fill(popup, item.items);
            // The lambda captures the frame itself rather than this, so the builder may be gone
            // when a pop-up opens; the frame must still exist then.
            CFrameWnd& frame = m_frame;
            QObject::connect(popup, &QMenu::aboutToShow, window,
                             [&frame] { frame.UpdateCommandUI(); });
        } else if (item.kind == MenuResource::Item::Kind::Command) {
            QAction* action = m_frame.GetCommandAction(item.id, true);
            action->setText(ToQString(item.text));
            bar->addAction(action);
        }
    }
}

void MenuBuilder::Fill(QMenu* popup, const std::vector<MenuResource::Item>& items) {
    for (const MenuResource::Item& item : items) {
        switch (item.kind) {
        case MenuResource::Item::Kind::Separator:
            popup->addSeparator();
            break;
        case MenuResource::Item::Kind::Popup:
            Fill(popup->addMenu(ToQString(item.text)), item.items);
            break;
        case MenuResource::Item::Kind::Command: {
            QAction* action = m_frame.GetCommandAction(item.id, true);
            action->setText(ToQString(item.text));
            // An unchecked item leaves the shared action's checkable state alone.
            if (item.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            action->setEnabled(!item.grayed);
            popup->addAction(action);
            // Pop-ups at any depth are searched; with duplicates the last one wins.
            if (item.id == ID_FILE_MRU_FILE1) {
                m_recentFileMenu = popup;
                m_recentFilePlaceholder = action;
            }
            break;
        }
        }
    }
}
