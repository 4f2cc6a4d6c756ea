#pragma once

#include "platform/window/resources/MenuResource.h"

#include <vector>

class CFrameWnd;
class QAction;
class QMenu;

// Builds a frame's menu bar from a menu resource. A command item is the
// frame's shared action of its command, which a toolbar button of the same
// command shows too; its text keeps the resource's markup, and Qt shows what
// follows "\t" as the item's key. Each pop-up of the bar brings the frame's
// command state up to date before it opens.
class MenuBuilder {
public:
    explicit MenuBuilder(CFrameWnd& frame) : m_frame(frame) {}

    // Adds menu's pop-ups and items to the frame's menu bar.
    void Build(const MenuResource& menu);

    // The pop-up that holds the resource's ID_FILE_MRU_FILE1 item and that
    // item, where the recent-file entries go; null when the menu has none.
    QMenu* GetRecentFileMenu() const { return m_recentFileMenu; }
    QAction* GetRecentFilePlaceholder() const { return m_recentFilePlaceholder; }

private:
    void Fill(QMenu* popup, const std::vector<MenuResource::Item>& items);

    CFrameWnd& m_frame;
    QMenu* m_recentFileMenu = nullptr;
    QAction* m_recentFilePlaceholder = nullptr;
};
