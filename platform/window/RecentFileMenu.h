#pragma once

#include <QPointer>

#include <vector>

class CRecentFileList;
class CommandActions;
class QAction;
class QMenu;

// The recent-file entries of the File menu. They stand where the menu
// resource has its ID_FILE_MRU_FILE1 item: that grayed placeholder shows
// while the list is empty; otherwise one entry for each file, "&1 name", with
// the ids from ID_FILE_MRU_FILE1 on.
class RecentFileMenu {
public:
    // The placeholder item of menu; without one, Update does nothing.
    void Attach(QMenu* menu, QAction* placeholder);

    // Replaces the entries with those of list, made by actions.
    void Update(const CRecentFileList& list, const CommandActions& actions);

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_placeholder;
    std::vector<QPointer<QAction>> m_entries;
};
