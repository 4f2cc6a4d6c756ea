// The desktop shell's menus, toolbar and status bar as the user meets them.

#include "platform/window/CStatusBar.h"
#include "platform/window/CToolBar.h"
#include "tests/app/desktop/ShellTestFixture.h"

#include <QStatusBar>
#include <QToolBar>

namespace {

// A menu item that opens a submenu, in the tables of menus.
constexpr UINT kSubmenu = 0xFFFF;

// ---------------------------------------------------------------- resources

TEST_F(ShellTest, TheMenusHaveTheirItemsTextsAndPrompts) {
    // No file on the command line, so the table describes a fresh start: nothing to undo or redo,
    // and no recent file, because the fixture clears the settings before every test.
    ASSERT_TRUE(Start());
    // One expected item of a menu. A separator's row is checked by its id alone and a submenu's by
    // its id and text, so the other fields of those rows only fill the places.
    struct Entry {
        UINT id; // 0: a separator
        // The whole action text, compared literally: & stands before the mnemonic letter, and what
        // follows the tab is the key shown beside the item.
        const char* text;
        bool enabled;
        const char* prompt;
    };
    const struct {
        const char* title;
        std::vector<Entry> items;
    } menus[] = {
        {"&File",
         {{ID_FILE_NEW, "&New\tCtrl+N", true, "Create a new document"},
          {ID_FILE_OPEN, "&Open...\tCtrl+O", true, "Open an existing document"},
          {ID_FILE_SAVE, "&Save\tCtrl+S", true, "Save the active document"},
          {ID_FILE_SAVE_AS, "Save &As...\tCtrl+Shift+S", true,
           "Save the active document under a new name"},
          {0, "", true, ""},
          {ID_FILE_EXPORT_PICTURE, "&Export Picture...\tCtrl+E", true,
           "Save the picture as a PNG, JPEG, BMP or SVG file"},
          {0, "", true, ""},
          {ID_FILE_MRU_FILE1, "Recent File", false, "Open this document"},
          {0, "", true, ""},
          {ID_APP_EXIT, "E&xit\tCtrl+Q", true, "Quit the application; prompts to save documents"}}},
        {"&Edit",
         {{ID_EDIT_UNDO, "&Undo\tCtrl+Z", false, "Undo the last action"},
          {ID_EDIT_REDO, "&Redo\tCtrl+Shift+Z", false, "Redo the action last undone"},
          {0, "", true, ""},
          {ID_EDIT_COPY_PICTURE, "&Copy Picture\tCtrl+C", true,
           "Copy the picture to the clipboard as an image"},
          {ID_EDIT_COPY_CAMERA, "Copy C&amera\tCtrl+Shift+C", true,
           "Copy the camera to the clipboard as text, to paste it back later"},
          {ID_EDIT_PASTE_CAMERA, "&Paste Camera\tCtrl+Shift+V", true,
           "Take the camera from the clipboard's text"}}},
        {"&View",
         {{ID_VIEW_TOOLBAR, "&Toolbar", true, "Show or hide the toolbar"},
          {ID_VIEW_STATUS_BAR, "&Status Bar", true, "Show or hide the status bar"},
          {ID_VIEW_SCENE_PANEL, "Sc&ene Panel\tF4", true,
           "Show or hide the panel of the scene's numbers"},
          {0, "", true, ""},
          {ID_VIEW_INITIALIZE, "&Initialize\tHome", true, "Initialize scene"},
          {ID_VIEW_PARAMETERS, "&Parameters", true, "Change parameters"},
          {0, "", true, ""},
          {kSubmenu, "Standard &Views", true, ""},
          {ID_VIEW_ORTHOGRAPHIC, "&Orthographic\t5", true,
           "Draw without perspective, parallel lines staying parallel"},
          {0, "", true, ""},
          {ID_VIEW_SMOOTH_LINES, "S&mooth Lines", true,
           "Draw the lines antialiased, with soft edges"},
          {ID_VIEW_FIT_PICTURE, "&Fit Picture to Window", true,
           "Make the picture as large as the window and follow its size"},
          {kSubmenu, "&Hidden Lines", true, ""},
          {ID_VIEW_RELOAD_ON_CHANGE, "&Reload on Change", true,
           "Load the scene again whenever its file changes on disk"}}},
        {"&Help",
         {{ID_HELP_KEYS, "&Keyboard and Mouse\tF1", true, "Show the mouse and keyboard controls"},
          {ID_APP_ABOUT, "&About Oskelt...", true,
           "Display program information, version number and copyright"}}},
    };
    const QList<QAction*> bar = Window().menuBar()->actions();
    // ASSERT rather than EXPECT, because the loop below indexes the bar once for each of the
    // table's four menus.
    ASSERT_EQ(bar.size(), 4);
    for (std::size_t m = 0; m < std::size(menus); ++m) {
        SCOPED_TRACE(menus[m].title);
        EXPECT_EQ(bar[static_cast<int>(m)]->text().toStdString(), menus[m].title);
        QMenu* menu = bar[static_cast<int>(m)]->menu();
        ASSERT_NE(menu, nullptr);
        // Emitted by hand, this tells the shell that the menu is about to open, without a popup on
        // the screen. The items are read after it, in the state the user would find them in.
        emit menu->aboutToShow();
        const QList<QAction*> items = menu->actions();
        // An item missing from the menu or from the table fails here, before the indexes of the
        // two lists could drift apart or run past the end.
        ASSERT_EQ(static_cast<std::size_t>(items.size()), menus[m].items.size());
        for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
            const Entry& e = menus[m].items[i];
            QAction* item = items[static_cast<int>(i)];
            SCOPED_TRACE(e.text);
            // Works both ways: a row with an id must not meet a separator, nor a separator's row
            // an ordinary item.
            EXPECT_EQ(item->isSeparator(), e.id == 0);
            if (e.id == 0) {
                continue;
            }
            if (e.id == kSubmenu) {
                // The submenu's own items are not looked at here. The test of the standard views
                // opens one of them and checks what it holds.
                EXPECT_NE(item->menu(), nullptr);
                EXPECT_EQ(item->text().toStdString(), e.text);
                continue;
            }
            // The command id travels in the action's data, which is also where the fixture's
            // Item() looks for it.
            EXPECT_EQ(item->data().toUInt(), e.id);
            EXPECT_EQ(item->text().toStdString(), e.text);
            EXPECT_EQ(item->isEnabled(), e.enabled);
            EXPECT_EQ(item->statusTip().toStdString(), e.prompt);
        }
    }
    // Item() searches the menus as they stand, so these check marks are the ones left by the
    // loop's aboutToShow for the View menu.
    EXPECT_TRUE(Item(ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_TRUE(Item(ID_VIEW_STATUS_BAR)->isChecked());
    EXPECT_TRUE(Item(ID_VIEW_RELOAD_ON_CHANGE)->isChecked()) << "on by default";
    // Checkable is tested apart from checked, because Qt reports a plain action as unchecked too:
    // the next line alone would pass for an item that can carry no check mark.
    EXPECT_TRUE(Item(ID_VIEW_SMOOTH_LINES)->isCheckable());
    EXPECT_FALSE(Item(ID_VIEW_SMOOTH_LINES)->isChecked()) << "off by default";
    EXPECT_TRUE(Item(ID_VIEW_FIT_PICTURE)->isCheckable());
    EXPECT_FALSE(Item(ID_VIEW_FIT_PICTURE)->isChecked()) << "off by default";
    EXPECT_TRUE(Item(ID_VIEW_ORTHOGRAPHIC)->isCheckable());
    EXPECT_FALSE(Item(ID_VIEW_ORTHOGRAPHIC)->isChecked()) << "perspective by default";
}

// View > Standard Views: every view in order with its key, each setting the
// view's rotation; View > Orthographic carries a check mark while it is on.
TEST_F(ShellTest, TheStandardViewsAndOrthographicAreInTheViewMenu) {
    ASSERT_TRUE(Start({kExample}));
    const struct {
        UINT id;
        const char* text;
        StandardView view;
    } views[] = {
        {ID_VIEW_FRONT, "&Front\t1", StandardView::front},
        {ID_VIEW_BACK, "&Back\tCtrl+1", StandardView::back},
        {ID_VIEW_LEFT, "&Left\tCtrl+3", StandardView::left},
        {ID_VIEW_RIGHT, "&Right\t3", StandardView::right},
        {ID_VIEW_TOP, "&Top\t7", StandardView::top},
        {ID_VIEW_BOTTOM, "B&ottom\tCtrl+7", StandardView::bottom},
        {ID_VIEW_ISOMETRIC, "&Isometric\t9", StandardView::isometric},
    };
    QMenu* viewMenu = Menu(QStringLiteral("&View"));
    QMenu* standard = nullptr;
    // The fixture's Menu() looks at the top level of the bar only, so the submenu has to be found
    // among the View menu's own actions.
    for (QAction* action : viewMenu->actions()) {
        if (action->menu() != nullptr && action->text() == QStringLiteral("Standard &Views")) {
            standard = action->menu();
        }
    }
    // The next line emits a signal on this pointer, so the test has to stop here if the submenu
    // was not found.
    ASSERT_NE(standard, nullptr);
    emit standard->aboutToShow();
    const QList<QAction*> items = standard->actions();
    ASSERT_EQ(items.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(views[i].text);
        EXPECT_EQ(items[i]->data().toUInt(), views[i].id);
        EXPECT_EQ(items[i]->text().toStdString(), views[i].text);
        EXPECT_FALSE(items[i]->statusTip().isEmpty());
        // Turns the view away from where the previous round left it. Without the drag, a command
        // that did nothing could pass whenever the view already stood at the expected rotation.
        Drag(View(), 30, 10);
        Choose(views[i].id);
        // Compared exactly: the command sets the rotation outright, so nothing of the drag before
        // it may remain.
        EXPECT_EQ(View().GetRotation(), StandardViewRotation(views[i].view));
    }
    Choose(ID_VIEW_ORTHOGRAPHIC);
    EXPECT_TRUE(View().GetCamera().IsOrthographic());
    // The camera changes with the command itself, while the check mark is read after another
    // aboutToShow, as the user sees it on opening the menu again.
    emit viewMenu->aboutToShow();
    EXPECT_TRUE(Item(ID_VIEW_ORTHOGRAPHIC)->isChecked());
    // The same command a second time switches back to perspective, so both the check mark and the
    // camera have to return.
    Choose(ID_VIEW_ORTHOGRAPHIC);
    emit viewMenu->aboutToShow();
    EXPECT_FALSE(Item(ID_VIEW_ORTHOGRAPHIC)->isChecked());
    EXPECT_FALSE(View().GetCamera().IsOrthographic());
}

TEST_F(ShellTest, TheToolbarHasItsButtonsInOrderWithImagesAndTips) {
    ASSERT_TRUE(Start());
    CToolBar& bar = Frame().GetToolBar();
    // Separators take places of their own in the bar, so this list, the bar's items, the tips and
    // Qt's actions share the indexes 0 to 6.
    const std::vector<UINT> order = {ID_FILE_NEW,        ID_FILE_OPEN,       ID_SEPARATOR,
                                     ID_VIEW_INITIALIZE, ID_VIEW_PARAMETERS, ID_SEPARATOR,
                                     ID_APP_ABOUT};
    // The loop below runs to the bar's own count, so a bar longer than the list would read past
    // its end if this did not stop the test.
    ASSERT_EQ(bar.GetCount(), static_cast<int>(order.size()));
    for (int i = 0; i < bar.GetCount(); ++i) {
        EXPECT_EQ(bar.GetItemID(i), order[static_cast<std::size_t>(i)]) << i;
    }
    auto* toolBar = qobject_cast<QToolBar*>(bar.GetWidget());
    ASSERT_NE(toolBar, nullptr);
    // The empty strings at 2 and 5 stand in the separators' places and are not compared.
    const char* const tips[] = {"New", "Open", "", "Initialize", "Parameters", "", "About"};
    const QList<QAction*> actions = toolBar->actions();
    ASSERT_EQ(actions.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->isSeparator(), order[static_cast<std::size_t>(i)] == ID_SEPARATOR);
        if (!actions[i]->isSeparator()) {
            EXPECT_EQ(actions[i]->toolTip().toStdString(), tips[i]);
            EXPECT_FALSE(actions[i]->icon().isNull());
            // The button has to be the very action of the menu item and not a second one with the
            // same id. Enabled state, check mark and triggering are then shared by menu and
            // toolbar.
            EXPECT_EQ(actions[i], Item(order[static_cast<std::size_t>(i)]));
        }
    }
    EXPECT_EQ(toolBar->iconSize(), QSize(16, 15));
    // The user may drag the bar to any edge or let it float; docked at the top is merely where it
    // starts.
    EXPECT_TRUE(toolBar->isMovable());
    EXPECT_TRUE(toolBar->isFloatable());
    EXPECT_EQ(toolBar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(Window().toolBarArea(toolBar), Qt::TopToolBarArea);
}

TEST_F(ShellTest, TheStatusBarSaysReadyShowsPromptsAndHasTheLockKeys) {
    ASSERT_TRUE(Start());
    CStatusBar* bar = Frame().GetMessageBar();
    ASSERT_NE(bar, nullptr);
    // Pane 0 holds the message text, and the three after it are the lock key indicators, checked
    // by id in their order from left to right.
    ASSERT_EQ(bar->GetCount(), 4);
    EXPECT_EQ(bar->GetItemID(1), ID_INDICATOR_CAPS);
    EXPECT_EQ(bar->GetItemID(2), ID_INDICATOR_NUM);
    EXPECT_EQ(bar->GetItemID(3), ID_INDICATOR_SCRL);
    EXPECT_EQ(bar->GetPaneText(0), CString(L"Ready"));

    auto* statusBar = qobject_cast<QStatusBar*>(bar->GetWidget());
    QMenu* file = Menu(QStringLiteral("&File"));
    // Unlike the tests that only emit aboutToShow, this one really opens the menu, because a
    // prompt belongs to the highlighted item of an open menu. popup() returns at once, where
    // exec() would hold the test until the menu closed.
    file->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // Highlights the item without triggering it, so no Open dialog appears.
    file->setActiveAction(Item(ID_FILE_OPEN));
    EXPECT_EQ(statusBar->currentMessage(), QStringLiteral("Open an existing document"));
    file->hide();
    // The prompt is the status bar's temporary message, kept apart from the text of pane 0.
    // Closing the menu clears it, and the pane still says Ready without being set again.
    EXPECT_EQ(statusBar->currentMessage(), QString());
    EXPECT_EQ(bar->GetPaneText(0), CString(L"Ready"));
}

} // namespace
