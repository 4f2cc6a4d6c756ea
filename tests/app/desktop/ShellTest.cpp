// The desktop shell as the user meets it: start-up, menus, toolbar, status
// bar, commands, keys, the title, New and Open, the recent-file list.

#include "platform/window/CRecentFileList.h"
#include "platform/window/CStatusBar.h"
#include "platform/window/CToolBar.h"
#include "tests/app/desktop/ShellTestFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace {

// A menu item that opens a submenu, in the tables of menus.
constexpr UINT kSubmenu = 0xFFFF;

const char* const kMalformed = "640 480\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5\n";

bool IsIdentity(const Matrix4& m) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m[i][j] != (i == j ? 1.0 : 0.0)) {
                return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------- start-up

TEST_F(ShellTest, StartsWithoutAFileOnAnEmptySceneInTheOneApplicationObject) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(AfxGetHost(), &app);
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Title(), CString(L"Untitled - Oskelt"));
    EXPECT_EQ(Doc().GetWireframeCount(), 0);
    EXPECT_EQ(Doc().GetPictureSize(), CSize(800, 600));
    EXPECT_TRUE(View().HasPicture());
    EXPECT_EQ(Frame().GetMessageBar()->GetPaneText(0), CString(L"Ready"));
    EXPECT_FALSE(Window().windowIcon().isNull());
}

TEST_F(ShellTest, StartsOnTheFileItIsGivenInAWindowThatShowsTheWholePicture) {
    ASSERT_TRUE(Start({kExample}));
    EXPECT_EQ(Title(), CString(L"three-spheres.txt - Oskelt"));
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
    EXPECT_EQ(Doc().GetPathName(), CString::FromUtf8(Abs(kExample)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    auto* area = qobject_cast<QAbstractScrollArea*>(View().GetWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(View().GetClientWidget()->size(), QSize(640, 480));
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

// After an Open of another picture size the window fits the picture again,
// as at start-up, until the user sizes it.
TEST_F(ShellTest, TheWindowFollowsThePictureSizeUntilTheUserSizesIt) {
    ASSERT_TRUE(Start({kExample}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    const auto client = [&] {
        QApplication::processEvents();
        return View().GetClientWidget()->size();
    };
    ASSERT_EQ(client(), QSize(640, 480));
    const std::string small = WriteTestFile("420 300\n0.01 0.5\n1 1 1 1 1 8 5 2\n"
                                            "1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n");
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(small)), nullptr);
    EXPECT_EQ(client(), QSize(420, 300));
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(kExample)), nullptr);
    EXPECT_EQ(client(), QSize(640, 480));
    EXPECT_FALSE(Frame().IsSizedByUser());

    Window().resize(Window().size() + QSize(30, 20));
    const QSize chosen = Window().size();
    EXPECT_TRUE(Frame().IsSizedByUser());
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(small)), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(Window().size(), chosen);
}

// The window's place, the size the user chose and the bars shown go to the
// settings when it closes, and come back at the next start.
TEST_F(ShellTest, TheWindowsPlaceSizeAndBarsAreRemembered) {
    ASSERT_TRUE(Start({kExample}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    Window().resize(Window().size() + QSize(40, 30));
    const QSize chosen = Window().size();
    Window().move(QPoint(30, 20));
    Choose(ID_VIEW_TOOLBAR);
    ASSERT_FALSE(Frame().GetToolBar().IsVisible());
    Window().close();
    {
        QSettings settings = AppSettings();
        EXPECT_EQ(settings.value("Window/Width").toInt(), chosen.width());
        EXPECT_EQ(settings.value("Window/Height").toInt(), chosen.height());
        EXPECT_EQ(settings.value("Window/Left").toInt(), Window().pos().x());
        EXPECT_EQ(settings.value("Window/ToolBar").toInt(), 0);
        EXPECT_EQ(settings.value("Window/StatusBar").toInt(), 1);
        EXPECT_EQ(settings.value("Window/Maximized").toInt(), 0);
    }
}

TEST_F(ShellTest, TheRememberedPlaceSizeAndBarsAreRestoredOnAScreenTheyFit) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QSettings settings = AppSettings();
        settings.setValue("Window/Positioned", 1);
        settings.setValue("Window/Left", screen.left() + 25);
        settings.setValue("Window/Top", screen.top() + 15);
        settings.setValue("Window/Width", 500);
        settings.setValue("Window/Height", screen.height() + 400);
        settings.setValue("Window/StatusBar", 0);
        settings.sync();
    }
    ASSERT_TRUE(Start({kExample}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    EXPECT_EQ(Window().width(), 500) << "the user's size, not the picture's";
    EXPECT_LE(Window().height(), screen.height()) << "within the screen";
    EXPECT_EQ(Window().pos(), screen.topLeft() + QPoint(25, 15));
    EXPECT_FALSE(Frame().GetStatusBar().IsVisible());
    EXPECT_TRUE(Frame().GetToolBar().IsVisible());
    EXPECT_TRUE(Frame().IsSizedByUser());
    // A picture of another size does not change the user's window.
    const std::string small = WriteTestFile("420 300\n0.01 0.5\n1 1 1 1 1 8 5 2\n"
                                            "1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n");
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(small)), nullptr);
    EXPECT_EQ(Window().width(), 500);
}

TEST_F(ShellTest, APlaceOnNoScreenIsLeftToTheWindowManagerAndTheWindowFitsItsPicture) {
    {
        QSettings settings = AppSettings();
        settings.setValue("Window/Positioned", 1);
        settings.setValue("Window/Left", -100000);
        settings.setValue("Window/Top", -100000);
        settings.sync();
    }
    ASSERT_TRUE(Start({kExample}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    EXPECT_NE(Window().pos(), QPoint(-100000, -100000));
    QApplication::processEvents();
    EXPECT_EQ(View().GetClientWidget()->size(), QSize(640, 480));
}

TEST_F(ShellTest, AFileThatCannotBeOpenedAtStartUpEndsItWithoutAWindow) {
    MessageBoxAnswerer answerer;
    const std::string missing = TestFilePath(".missing");
    EXPECT_FALSE(Start({missing}));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, QStringLiteral("Oskelt"));
    EXPECT_EQ(answerer.seen[0].text,
              QString::fromStdString("Cannot open the file \"" + missing + "\""));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
}

// ---------------------------------------------------------------- resources

TEST_F(ShellTest, TheMenusHaveTheirItemsTextsAndPrompts) {
    ASSERT_TRUE(Start());
    struct Entry {
        UINT id; // 0: a separator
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
    ASSERT_EQ(bar.size(), 4);
    for (std::size_t m = 0; m < std::size(menus); ++m) {
        SCOPED_TRACE(menus[m].title);
        EXPECT_EQ(bar[static_cast<int>(m)]->text().toStdString(), menus[m].title);
        QMenu* menu = bar[static_cast<int>(m)]->menu();
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(static_cast<std::size_t>(items.size()), menus[m].items.size());
        for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
            const Entry& e = menus[m].items[i];
            QAction* item = items[static_cast<int>(i)];
            SCOPED_TRACE(e.text);
            EXPECT_EQ(item->isSeparator(), e.id == 0);
            if (e.id == 0) {
                continue;
            }
            if (e.id == kSubmenu) {
                EXPECT_NE(item->menu(), nullptr);
                EXPECT_EQ(item->text().toStdString(), e.text);
                continue;
            }
            EXPECT_EQ(item->data().toUInt(), e.id);
            EXPECT_EQ(item->text().toStdString(), e.text);
            EXPECT_EQ(item->isEnabled(), e.enabled);
            EXPECT_EQ(item->statusTip().toStdString(), e.prompt);
        }
    }
    EXPECT_TRUE(Item(ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_TRUE(Item(ID_VIEW_STATUS_BAR)->isChecked());
    EXPECT_TRUE(Item(ID_VIEW_RELOAD_ON_CHANGE)->isChecked()) << "on by default";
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
    for (QAction* action : viewMenu->actions()) {
        if (action->menu() != nullptr && action->text() == QStringLiteral("Standard &Views")) {
            standard = action->menu();
        }
    }
    ASSERT_NE(standard, nullptr);
    emit standard->aboutToShow();
    const QList<QAction*> items = standard->actions();
    ASSERT_EQ(items.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(views[i].text);
        EXPECT_EQ(items[i]->data().toUInt(), views[i].id);
        EXPECT_EQ(items[i]->text().toStdString(), views[i].text);
        EXPECT_FALSE(items[i]->statusTip().isEmpty());
        Drag(View(), 30, 10);
        Choose(views[i].id);
        EXPECT_EQ(View().GetRotation(), StandardViewRotation(views[i].view));
    }
    Choose(ID_VIEW_ORTHOGRAPHIC);
    EXPECT_TRUE(View().GetCamera().IsOrthographic());
    emit viewMenu->aboutToShow();
    EXPECT_TRUE(Item(ID_VIEW_ORTHOGRAPHIC)->isChecked());
    Choose(ID_VIEW_ORTHOGRAPHIC);
    emit viewMenu->aboutToShow();
    EXPECT_FALSE(Item(ID_VIEW_ORTHOGRAPHIC)->isChecked());
    EXPECT_FALSE(View().GetCamera().IsOrthographic());
}

TEST_F(ShellTest, TheToolbarHasItsButtonsInOrderWithImagesAndTips) {
    ASSERT_TRUE(Start());
    CToolBar& bar = Frame().GetToolBar();
    const std::vector<UINT> order = {ID_FILE_NEW,        ID_FILE_OPEN,       ID_SEPARATOR,
                                     ID_VIEW_INITIALIZE, ID_VIEW_PARAMETERS, ID_SEPARATOR,
                                     ID_APP_ABOUT};
    ASSERT_EQ(bar.GetCount(), static_cast<int>(order.size()));
    for (int i = 0; i < bar.GetCount(); ++i) {
        EXPECT_EQ(bar.GetItemID(i), order[static_cast<std::size_t>(i)]) << i;
    }
    auto* toolBar = qobject_cast<QToolBar*>(bar.GetWidget());
    ASSERT_NE(toolBar, nullptr);
    const char* const tips[] = {"New", "Open", "", "Initialize", "Parameters", "", "About"};
    const QList<QAction*> actions = toolBar->actions();
    ASSERT_EQ(actions.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->isSeparator(), order[static_cast<std::size_t>(i)] == ID_SEPARATOR);
        if (!actions[i]->isSeparator()) {
            EXPECT_EQ(actions[i]->toolTip().toStdString(), tips[i]);
            EXPECT_FALSE(actions[i]->icon().isNull());
            EXPECT_EQ(actions[i], Item(order[static_cast<std::size_t>(i)]));
        }
    }
    EXPECT_EQ(toolBar->iconSize(), QSize(16, 15));
    EXPECT_TRUE(toolBar->isMovable());
    EXPECT_TRUE(toolBar->isFloatable());
    EXPECT_EQ(toolBar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(Window().toolBarArea(toolBar), Qt::TopToolBarArea);
}

TEST_F(ShellTest, TheStatusBarSaysReadyShowsPromptsAndHasTheLockKeys) {
    ASSERT_TRUE(Start());
    CStatusBar* bar = Frame().GetMessageBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetCount(), 4);
    EXPECT_EQ(bar->GetItemID(1), ID_INDICATOR_CAPS);
    EXPECT_EQ(bar->GetItemID(2), ID_INDICATOR_NUM);
    EXPECT_EQ(bar->GetItemID(3), ID_INDICATOR_SCRL);
    EXPECT_EQ(bar->GetPaneText(0), CString(L"Ready"));

    auto* statusBar = qobject_cast<QStatusBar*>(bar->GetWidget());
    QMenu* file = Menu(QStringLiteral("&File"));
    file->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    file->setActiveAction(Item(ID_FILE_OPEN));
    EXPECT_EQ(statusBar->currentMessage(), QStringLiteral("Open an existing document"));
    file->hide();
    EXPECT_EQ(statusBar->currentMessage(), QString());
    EXPECT_EQ(bar->GetPaneText(0), CString(L"Ready"));
}

// ---------------------------------------------------------------- commands

TEST_F(ShellTest, CommandsReachTheViewAndTheApplicationByTheirIds) {
    ASSERT_TRUE(Start({kExample}));
    Drag(View(), 30, 0);
    ASSERT_FALSE(IsIdentity(View().GetRotation()));
    Choose(ID_VIEW_INITIALIZE);
    EXPECT_TRUE(IsIdentity(View().GetRotation())) << "the view's View > Initialize";

    WhenModal<QDialog> about([](QDialog& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About Oskelt"));
        QStringList texts;
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains(QStringLiteral("Oskelt " OSKELT_PROJECT_VERSION)))
            << texts.join(",").toStdString();
        for (QPushButton* button : box.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("OK")) {
                button->click();
            }
        }
    });
    Choose(ID_APP_ABOUT);
    EXPECT_TRUE(about.ran) << "the application's Help > About";

    Choose(ID_APP_EXIT);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(ShellTest, F6AndShiftF6ChangeNothing) {
    ASSERT_TRUE(Start({kExample}));
    Activate();
    Drag(View(), 10, 5);
    const Matrix4 rotation = View().GetRotation();
    const double distance = View().GetDistance();
    MessageBoxAnswerer answerer;
    QTest::keyClick(&Window(), Qt::Key_F6);
    QTest::keyClick(&Window(), Qt::Key_F6, Qt::ShiftModifier);
    QTest::keyClick(View().GetClientWidget(), Qt::Key_F6);
    EXPECT_EQ(View().GetRotation(), rotation);
    EXPECT_EQ(View().GetDistance(), distance);
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
    EXPECT_EQ(Title(), CString(L"three-spheres.txt - Oskelt"));
    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The picture has the keyboard once the window shows, and keys typed into
// the window reach it there.
TEST_F(ShellTest, TheViewHasTheKeyboardAndItsKeysTurnTheScene) {
    ASSERT_TRUE(Start({kExample}));
    Activate();
    EXPECT_EQ(QApplication::focusWidget(), View().GetWidget());
    QTest::keyClick(Window().windowHandle(), Qt::Key_Right);
    QTest::keyClick(Window().windowHandle(), Qt::Key_Plus);
    COskeltView mouse;
    mouse.SetDocument(&Doc());
    mouse.InitializeCamera();
    Drag(mouse, 10, 0);
    mouse.OnMouseWheel(0, 120, CPoint());
    EXPECT_EQ(View().GetRotation(), mouse.GetRotation());
    EXPECT_EQ(View().GetDistance(), mouse.GetDistance());
}

// Help > Keyboard and Mouse, from F1 and from the menu: the controls of the
// mouse and of the picture, and every key of the accelerator table that does
// something.
TEST_F(ShellTest, F1AndTheHelpMenuShowTheControls) {
    ASSERT_TRUE(Start({kExample}));
    std::vector<QString> accelerators;
    for (const QAction* action : Frame().GetAcceleratorActions()) {
        if (Frame().IsCommandHandled(action->data().toUInt())) {
            accelerators.push_back(action->shortcut().toString(QKeySequence::PortableText));
        }
    }
    ASSERT_GE(accelerators.size(), 4u);
    // Modeless: the keys can be tried while it is open, and F1 or the menu
    // again bring the same window to the front.
    const auto keysWindow = [&]() -> QDialog* {
        CDialog* keys = app.GetKeysDialog();
        return keys != nullptr ? keys->GetDialogWidget() : nullptr;
    };
    const auto expectControls = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Keyboard and Mouse"));
        EXPECT_FALSE(dialog.isModal());
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (const char* control :
             {"Left-button drag", "Wheel away from you", "Wheel towards you", "Arrow keys",
              "Shift+arrow keys", "+ or =", "-", "Home", "Page Up, Page Down", "Ctrl+arrow keys",
              "Scroll by a tenth of the window", "A file dropped on it",
              "Opens as File > Open does"}) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(control))) << control;
        }
        for (const QString& key : accelerators) {
            EXPECT_TRUE(texts.contains(key)) << key.toStdString();
        }
    };
    Activate();
    QTest::keyClick(Window().windowHandle(), Qt::Key_F1);
    QDialog* dialog = keysWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    expectControls(*dialog);
    EXPECT_TRUE(IsIdentity(View().GetRotation())) << "F1 is no key of the picture's";

    Activate();
    QTest::keyClick(View().GetWidget(), Qt::Key_Right);
    EXPECT_FALSE(IsIdentity(View().GetRotation())) << "the picture's keys work meanwhile";
    QTest::keyClick(Window().windowHandle(), Qt::Key_F1);
    EXPECT_EQ(keysWindow(), dialog) << "the same window, again in front";
    EXPECT_TRUE(dialog->isVisible());

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    Choose(ID_HELP_KEYS);
    EXPECT_TRUE(dialog->isVisible());
    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        ok = button->text() == QStringLiteral("OK") ? button : ok;
    }
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ShellTest, CtrlNMakesANewDocumentAndCtrlOOffersAllFiles) {
    ASSERT_TRUE(Start({kExample}));
    Activate();
    WhenModal<QFileDialog> open([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open"));
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("All Files (*)")});
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.reject();
    });
    QTest::keyClick(&Window(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(open.ran);
    EXPECT_EQ(Doc().GetWireframeCount(), 7) << "cancelled: nothing changes";

    Activate();
    QTest::keyClick(&Window(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Title(), CString(L"Untitled - Oskelt"));
    EXPECT_EQ(Doc().GetWireframeCount(), 0);
}

TEST_F(ShellTest, CtrlQExitsLikeFileExit) {
    ASSERT_TRUE(Start({kExample}));
    Activate();
    QTest::keyClick(View().GetClientWidget(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(ShellTest, TheBarsToggleFromTheViewMenu) {
    ASSERT_TRUE(Start());
    for (UINT id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        SCOPED_TRACE(id);
        QWidget* bar = Frame().GetControlBar(id)->GetWidget();
        EXPECT_TRUE(bar->isVisible());
        Choose(id);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(Item(id)->isChecked());
        Choose(id);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(Item(id)->isChecked());
    }
}

// ---------------------------------------------------------------- New, Open

TEST_F(ShellTest, NewAfterOpenEmptiesTheSceneAndKeepsItsSizeForTheCamera) {
    ASSERT_TRUE(Start({kExample}));
    const Vector3 size = Doc().GetSceneSize();
    Doc().SetR(0.5);
    Choose(ID_FILE_NEW);
    EXPECT_EQ(Title(), CString(L"Untitled - Oskelt"));
    EXPECT_EQ(Doc().GetWireframeCount(), 0);
    EXPECT_EQ(Doc().GetPathName(), CString());
    EXPECT_EQ(Doc().GetR(), 0.01);
    EXPECT_EQ(Doc().GetD(), 1.0);
    EXPECT_EQ(Doc().GetPictureSize(), CSize(800, 600));
    EXPECT_EQ(Doc().GetSceneSize(), size);
    COskeltView fresh;
    fresh.SetDocument(&Doc());
    fresh.InitializeCamera();
    EXPECT_EQ(View().GetZNear(), fresh.GetZNear()) << "the camera of the loaded scene's size";
}

TEST_F(ShellTest, ANewOrOpenedDocumentStartsAtTheTopLeft) {
    const std::string large =
        WriteTestFile("3000 2000\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n");
    ASSERT_TRUE(Start({large}));
    Window().resize(400, 300);
    const auto scrolled = [&] {
        View().ScrollToPosition(CPoint(700, 500));
        return View().GetScrollPosition();
    };
    ASSERT_EQ(scrolled(), CPoint(700, 500));
    Choose(ID_FILE_NEW);
    EXPECT_EQ(View().GetScrollPosition(), CPoint(0, 0)) << "after New";

    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(large)), nullptr);
    ASSERT_EQ(scrolled(), CPoint(700, 500));
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(kExample)), nullptr);
    EXPECT_EQ(View().GetScrollPosition(), CPoint(0, 0)) << "after opening another file";
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(large)), nullptr);
    EXPECT_EQ(View().GetScrollPosition(), CPoint(0, 0)) << "after opening a large one";
}

TEST_F(ShellTest, OpeningAMalformedFileWarnsWithItsReasonAndShowsAnEmptyScene) {
    ASSERT_TRUE(Start({kExample}));
    const std::string bad = WriteTestFile(kMalformed, "-bad.txt");
    WhenModal<QFileDialog> open([&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(bad));
        static_cast<QDialog&>(dialog).accept();
    });
    MessageBoxAnswerer answerer;
    Choose(ID_FILE_OPEN);
    ASSERT_TRUE(open.ran);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, QStringLiteral("Oskelt"));
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("File is corrupt or has invalid format"));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
    ASSERT_FALSE(Doc().GetLoadError().IsEmpty());
    EXPECT_EQ(answerer.seen[0].informativeText.toStdWString(), Doc().GetLoadError().Str());
    EXPECT_EQ(Doc().GetWireframeCount(), 0);
    EXPECT_EQ(Title(),
              CString::FromUtf8(std::filesystem::path(bad).filename().string() + " - Oskelt"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ShellTest, AFileThatCannotBeOpenedChangesNothing) {
    ASSERT_TRUE(Start({kExample}));
    Drag(View(), 12, 7);
    const Matrix4 rotation = View().GetRotation();
    const std::filesystem::path folder = std::filesystem::path(TestFilePath("-folder"));
    std::filesystem::create_directories(folder);
    MessageBoxAnswerer answerer;
    EXPECT_EQ(app.OpenDocumentFile(CString::FromUtf8(folder.string())), nullptr);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text,
              QString::fromStdString("Cannot open the file \"" + folder.string() + "\""));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
    EXPECT_EQ(Title(), CString(L"three-spheres.txt - Oskelt"));
    EXPECT_EQ(View().GetRotation(), rotation) << "no initial update";
}

// The window must not name a file whose contents it does not show.
TEST_F(ShellTest, AnEmptyFileShowsTheEmptySceneAndSaysWhy) {
    ASSERT_TRUE(Start({kExample}));
    Drag(View(), 12, 7);
    const std::string empty = WriteTestFile("", "-empty.txt");
    MessageBoxAnswerer answerer;
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(empty)), nullptr);
    EXPECT_EQ(Doc().GetWireframeCount(), 0);
    EXPECT_EQ(Title(),
              CString::FromUtf8(std::filesystem::path(empty).filename().string() + " - Oskelt"));
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("File is corrupt or has invalid format"));
    EXPECT_EQ(answerer.seen[0].informativeText, QStringLiteral("the file is empty"));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(IsIdentity(View().GetRotation())) << "the initial update places the camera";
}

TEST_F(ShellTest, APictureThatCannotBeMadeIsToldInTheStatusBar) {
    ASSERT_TRUE(Start({WriteTestFile("20000 20000\n0.01 0.5\n1 1 1 1 1 8 5 2\n1 1 1 1 1 8 5 2\n"
                                     "1 1 1 1 1 8 5 2\n")}));
    EXPECT_FALSE(View().HasPicture());
    EXPECT_EQ(Frame().GetMessageBar()->GetPaneText(0),
              CString(L"The picture of 20000 \u00d7 20000 pixels cannot be made"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    QTest::qWait(20);

    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(kExample)), nullptr);
    EXPECT_TRUE(View().HasPicture());
    EXPECT_EQ(Frame().GetMessageBar()->GetPaneText(0), CString(L"Ready"));
}

// ---------------------------------------------------------------- recent files

TEST_F(ShellTest, TheRecentFilesAreKeptUnderTheApplicationsKeyAndListedInTheFileMenu) {
    const std::string a = WriteTestFile(ReadFile(kExample), "-a.txt");
    const std::string b = WriteTestFile(ReadFile(kExample), "-b.txt");
    {
        QSettings settings = AppSettings();
        settings.setValue(QStringLiteral("Recent File List/File1"), QString::fromStdString(a));
    }
    ASSERT_TRUE(Start());
    ASSERT_EQ(app.GetRecentFileList()->GetSize(), 1);
    EXPECT_TRUE(Item(ID_FILE_MRU_FILE1)->isEnabled()) << "read at start-up";

    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(b)), nullptr);
    QSettings settings = AppSettings();
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString().toStdString(),
              Abs(b));
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File2")).toString().toStdString(), a);

    const CString cwd(QDir::currentPath().toStdWString());
    const CRecentFileList& list = *app.GetRecentFileList();
    EXPECT_EQ(Item(ID_FILE_MRU_FILE1)->text().toStdWString(),
              L"&1 " + list.GetDisplayName(0, cwd).Str());
    EXPECT_EQ(Item(ID_FILE_MRU_FILE1 + 1)->text().toStdWString(),
              L"&2 " + list.GetDisplayName(1, cwd).Str());
    EXPECT_EQ(Item(ID_FILE_MRU_FILE1 + 1)->statusTip(), QStringLiteral("Open this document"));

    Choose(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(Doc().GetPathName(), CString::FromUtf8(a));
    EXPECT_EQ(list[0], CString::FromUtf8(a)) << "opened again: first";
}

// A name that is not UTF-8 goes from the command line, the recent-file list
// and the settings to the file system as its bytes; the title and the menu
// show its stray bytes escaped.
TEST_F(ShellTest, ANameThatIsNotUtf8IsOpenedShownAndRemembered) {
    const std::string folder = Abs(TestFilePath(".d"));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string latin1 = folder + "/sc\xe8ne.txt";
    const std::string plain = folder + "/plain.txt";
    std::filesystem::copy_file(kExample, latin1);
    std::filesystem::copy_file(kExample, plain);

    ASSERT_TRUE(Start({latin1}));
    EXPECT_EQ(Doc().GetWireframeCount(), 7);
    EXPECT_EQ(Doc().GetPathName().ToFileName(), latin1);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("sc\\xe8ne.txt - Oskelt"));
    EXPECT_TRUE(Item(ID_FILE_MRU_FILE1)->text().endsWith(QStringLiteral("/sc\\xe8ne.txt")))
        << Item(ID_FILE_MRU_FILE1)->text().toStdString();

    // File > Open's sequence, then the recent entry of the first file.
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(plain)), nullptr);
    {
        QSettings settings = AppSettings();
        EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(),
                  QString::fromStdString(plain));
        EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File2")).toByteArray(),
                  QByteArray::fromStdString(latin1));
    }
    Choose(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(Doc().GetPathName().ToFileName(), latin1);
    EXPECT_EQ(Doc().GetWireframeCount(), 7);

    // The next start reads the list back as it was.
    app.ExitInstance();
    CRecentFileList again(4);
    QSettings settings = AppSettings();
    again.ReadList(settings);
    ASSERT_EQ(again.GetSize(), 2);
    EXPECT_EQ(again[0].ToFileName(), latin1);
    EXPECT_EQ(again[1].ToFileName(), plain);
    std::filesystem::remove_all(folder);
}

// A settings file that cannot be written (its folder cannot be made: a file
// is where it belongs); the user hears of it once, not at every open.
TEST_F(ShellTest, ARecentFileListThatCannotBeSavedIsSaidOnce) {
    const QString file = AppSettings().fileName();
    const QString folder = QFileInfo(file).path();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    WriteFile(QFile::encodeName(folder).toStdString(), "");
    MessageBoxAnswerer answerer;
    ASSERT_TRUE(Start({kExample}));
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(kExample)), nullptr);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("Cannot save the list of recent files"));
    EXPECT_EQ(answerer.seen[0].informativeText, QStringLiteral("The settings file \"") + file +
                                                    QStringLiteral("\" cannot be written."));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(Doc().GetWireframeCount(), 7) << "the file opens all the same";
    QFile::remove(folder);
}

TEST_F(ShellTest, TheRecentFileListKeepsFourFilesAndANewOneDropsTheOldest) {
    std::vector<std::string> files;
    for (const char* name : {"-1.txt", "-2.txt", "-3.txt", "-4.txt", "-5.txt", "-6.txt"}) {
        files.push_back(Abs(WriteTestFile(ReadFile(kExample), name)));
    }
    {
        // Five entries from an earlier run, most recent first.
        QSettings settings = AppSettings();
        for (int i = 0; i < 5; ++i) {
            settings.setValue(QStringLiteral("Recent File List/File%1").arg(i + 1),
                              QString::fromStdString(files[static_cast<std::size_t>(i)]));
        }
    }
    ASSERT_TRUE(Start());
    const CRecentFileList& list = *app.GetRecentFileList();
    const auto entries = [&] {
        std::vector<std::string> paths;
        for (int i = 0; i < list.GetSize(); ++i) {
            paths.push_back(list[i].ToUtf8());
        }
        return paths;
    };
    const auto menuEntries = [&] {
        int n = 0;
        for (QAction* item : Menu(QStringLiteral("&File"))->actions()) {
            const UINT id = item->data().toUInt();
            n += item->isVisible() && id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(list.GetMaxSize(), 4);
    EXPECT_EQ(entries(), (std::vector<std::string>(files.begin(), files.begin() + 4)));
    EXPECT_EQ(menuEntries(), 4);

    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(files[5])), nullptr);
    EXPECT_EQ(entries(), (std::vector<std::string>{files[5], files[0], files[1], files[2]}));
    EXPECT_EQ(menuEntries(), 4);
    QSettings settings = AppSettings();
    settings.beginGroup(QStringLiteral("Recent File List"));
    EXPECT_EQ(settings.childKeys().size(), 4);
}

// ---------------------------------------------------------------- the program

struct ProgramRun {
    int status;
    std::string err;
};

ProgramRun RunOskelt(const std::string& environment, const std::string& file) {
    const std::string out = TestFilePath(".stdout");
    const std::string err = TestFilePath(".stderr");
    const std::string in = TestFilePath(".stdin");
    WriteFile(in, "");
    const std::string command = "env " + environment + " '" + OSKELT_EXECUTABLE + "' '" + file +
                                "' >'" + out + "' 2>'" + err + "' <'" + in + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(err)};
}

TEST(WindowMode, WithoutADisplayItSaysSoInsteadOfCrashing) {
    for (const char* platform : {"QT_QPA_PLATFORM=xcb", "-u QT_QPA_PLATFORM"}) {
        SCOPED_TRACE(platform);
        const ProgramRun run =
            RunOskelt(std::string("-u DISPLAY -u WAYLAND_DISPLAY ") + platform, kExample);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("oskelt: there is no display to show the window on"),
                  std::string::npos)
            << run.err;
    }
}

} // namespace
