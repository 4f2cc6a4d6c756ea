/*
 * Rebuilds the recent-file entries of a menu in place. Attach must come first; each Update then
 * removes the entries of the previous one, shows or hides the placeholder and inserts new actions
 * before it. The pointers are QPointers, so a menu or action that Qt has deleted reads as null.
 */
#include "platform/window/RecentFileMenu.h"

#include "platform/core/CString.h"
#include "platform/window/AfxRes.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/CommandActions.h"
#include "platform/window/qt/QtString.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// "&" marks a mnemonic in menu texts; a file name shows its own literally.
QString WithoutMnemonics(const CString& text) {
    return ToQString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void RecentFileMenu::Attach(QMenu* menu, QAction* placeholder) {
    m_menu = menu;
    m_placeholder = placeholder;
}

void RecentFileMenu::Update(const CRecentFileList& list, const CommandActions& actions) {
    QMenu* menu = m_menu;
    QAction* placeholder = m_placeholder;
    if (menu == nullptr || placeholder == nullptr) {
        return;
    }
    // The entry being triggered may be among these: it goes once its signal
    // has returned.
    for (const QPointer<QAction>& action : m_entries) {
        if (action != nullptr) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    m_entries.clear();

    const int count =
        std::min(list.GetSize(), static_cast<int>(ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1));
    placeholder->setVisible(count == 0);
    placeholder->setEnabled(false);
    // With an error code the call does not throw; on failure the directory is an empty string.
    std::error_code noDirectory;
    const CString currentDirectory =
        CString::FromUtf8(std::filesystem::current_path(noDirectory).native());
    for (int i = 0; i < count; ++i) {
        const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(i);
        QAction* action = actions.Make(id, menu);
        // The number is filled in first, so a "%1" inside a name is not replaced: entry 0 shown as
        // "a&b.txt" becomes "&1 a&&b.txt".
        action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(
            WithoutMnemonics(list.GetDisplayName(i, currentDirectory))));
        action->setStatusTip(ToQString(CommandActions::GetCommandText(id, 0)));
        // Inserting before the fixed placeholder keeps the entries in list order.
        menu->insertAction(placeholder, action);
        m_entries.push_back(action);
    }
}
