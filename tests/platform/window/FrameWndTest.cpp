// The desktop shell's framework on a small application of the test's own:
// command routing, menus, accelerators, bars, the status bar and the title.

#include "platform/core/AfxMessageBox.h"
#include "platform/core/CArchive.h"
#include "platform/core/CDocument.h"
#include "platform/draw/GdiConstants.h"
#include "platform/window/AfxRes.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/CScrollView.h"
#include "platform/window/CSingleDocTemplate.h"
#include "platform/window/CStatusBar.h"
#include "platform/window/CToolBar.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/CWinApp.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/qt/ElidedLabel.h"
#include "platform/window/resources/AcceleratorResource.h"
#include "platform/window/resources/ResourceSet.h"
#include "tests/platform/window/ShellTestApp.h"
#include "tests/support/ModalDialogDriver.h"
#include "tests/support/PlatformTestSupport.h"
#include "tests/support/ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------- commands

TEST_F(ShellFramework, CommandsGoToTheViewTheDocumentTheFrameAndTheApplicationInThatOrder) {
    StartNew();
    // Each handled row expects exactly one name: the routing stops at the first object that takes
    // the command, and a second call further along would make the lists differ. The last row
    // expects no call and FALSE.
    const struct {
        UINT id;
        std::vector<std::string> calls;
        BOOL handled;
    } cases[] = {
        {ID_VIEW_DOC_FRAME_APP, {"view"}, TRUE},
        {ID_DOC_FRAME_APP, {"document"}, TRUE},
        {ID_FRAME_APP, {"frame"}, TRUE},
        {ID_APP_ONLY, {"app"}, TRUE},
        {ID_NOBODY, {}, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The record is emptied before each way of sending, so the direct call and the menu item
        // are judged separately.
        app.calls.clear();
        EXPECT_EQ(app.Frame().OnCmdMsg(c.id), c.handled);
        EXPECT_EQ(app.calls, c.calls);

        // The menu item sends the same command.
        app.calls.clear();
        QAction* item = MenuItem(app.Window(), QStringLiteral("&Test"), c.id);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(app.calls, c.calls);
    }
}

TEST_F(ShellFramework, AMenuItemNobodyHandlesIsGrayedTheOthersAreNot) {
    StartNew();
    // Brings the enabled state of the items up to date without a menu being opened, so that it can
    // be read directly below.
    app.Frame().UpdateCommandUI();
    for (UINT id : {ID_VIEW_DOC_FRAME_APP, ID_DOC_FRAME_APP, ID_FRAME_APP, ID_APP_ONLY}) {
        EXPECT_TRUE(MenuItem(app.Window(), QStringLiteral("&Test"), id)->isEnabled()) << id;
    }
    EXPECT_FALSE(MenuItem(app.Window(), QStringLiteral("&Test"), ID_NOBODY)->isEnabled());
}

TEST_F(ShellFramework, AcceleratorsSendTheirCommandsAndTheUnhandledOnesDoNothing) {
    StartNew();
    const std::vector<QAction*>& keys = app.Frame().GetAcceleratorActions();
    // Asserted, because the three entries are indexed next and in this order.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(keys[1]->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(keys[2]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F6));
    for (QAction* key : keys) {
        // A window shortcut works while its own window is active, which is why the test waits for
        // activation before it sends any key.
        EXPECT_EQ(key->shortcutContext(), Qt::WindowShortcut);
    }

    app.Frame().ActivateFrame();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.Window()));
    QTest::keyClick(&app.Window(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(app.calls, std::vector<std::string>{"view"});

    app.calls.clear();
    // F6 and Shift+F6 belong to commands that nobody handles. The record of calls stays empty and
    // the title stays the same, so pressing them has no visible effect.
    const CString title = app.Frame().GetWindowText();
    QTest::keyClick(&app.Window(), Qt::Key_F6);
    QTest::keyClick(&app.Window(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(app.calls.empty());
    EXPECT_EQ(app.Frame().GetWindowText(), title);
    // Shows that the silence above comes from the missing handler: the same command sent directly
    // is refused too.
    EXPECT_EQ(app.Frame().OnCmdMsg(ID_NEXT_PANE), FALSE);
}

TEST_F(ShellFramework, TheToolbarSharesTheMenusActions) {
    StartNew();
    CToolBar& bar = app.Frame().m_toolBar;
    ASSERT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetItemID(0), ID_VIEW_DOC_FRAME_APP);
    EXPECT_EQ(bar.GetItemID(1), ID_SEPARATOR);
    EXPECT_EQ(bar.GetItemID(2), ID_APP_ONLY);
    // An index just past the last of the three items answers with the separator's id instead of
    // failing.
    EXPECT_EQ(bar.GetItemID(3), ID_SEPARATOR);

    auto* toolBar = qobject_cast<QToolBar*>(bar.GetWidget());
    ASSERT_NE(toolBar, nullptr);
    const QList<QAction*> actions = toolBar->actions();
    ASSERT_EQ(actions.size(), 3);
    // The same QAction object and not a copy, so the button and the menu item cannot differ in
    // enabled state or check mark.
    EXPECT_EQ(actions[0], MenuItem(app.Window(), QStringLiteral("&Test"), ID_VIEW_DOC_FRAME_APP));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->toolTip(), QStringLiteral("Application"));
    EXPECT_EQ(actions[2]->statusTip(), QStringLiteral("Application's command"));
    EXPECT_EQ(toolBar->iconSize(), QSize(16, 15));
    EXPECT_EQ(toolBar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_TRUE(toolBar->isMovable());
    EXPECT_EQ(app.Window().toolBarArea(toolBar), Qt::TopToolBarArea);
}

TEST_F(ShellFramework, TheBarCommandsShowAndHideTheBarsWithACheckMark) {
    StartNew();
    app.Frame().ActivateFrame();
    for (UINT id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        SCOPED_TRACE(id);
        CControlBar* bar = app.Frame().GetControlBar(id);
        ASSERT_NE(bar, nullptr);
        QAction* item = MenuItem(app.Window(), QStringLiteral("&View"), id);
        ASSERT_NE(item, nullptr);
        // Sets the check marks for the first look. After the triggers below there is no such call,
        // so the command itself has to leave the mark right.
        app.Frame().UpdateCommandUI();
        EXPECT_TRUE(item->isCheckable());
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(bar->GetWidget()->isVisible());

        item->trigger();
        // Both the bar's own answer and the Qt widget are asked, as the two could come apart if
        // one were changed without the other.
        EXPECT_FALSE(bar->IsVisible());
        EXPECT_FALSE(bar->GetWidget()->isVisible());
        EXPECT_FALSE(item->isChecked());

        item->trigger();
        EXPECT_TRUE(bar->IsVisible());
        EXPECT_TRUE(item->isChecked());
    }
    // Hidden some other way (the bars' context menu), the item follows when
    // its menu opens.
    CControlBar* toolBar = app.Frame().GetControlBar(ID_VIEW_TOOLBAR);
    // Goes past the command and hides the Qt widget directly, so the check mark is out of date
    // until something refreshes it.
    toolBar->GetWidget()->hide();
    QAction* item = MenuItem(app.Window(), QStringLiteral("&View"), ID_VIEW_TOOLBAR);
    QMenu* view = MenuOf(app.Window(), QStringLiteral("&View"));
    ASSERT_NE(view, nullptr);
    // Emitting the signal runs what is connected to the opening of the menu without putting a
    // popup on the screen.
    emit view->aboutToShow();
    EXPECT_FALSE(item->isChecked());
}

// ---------------------------------------------------------------- status bar

TEST_F(ShellFramework, TheStatusBarShowsIdleTextPromptsAndTheLockKeys) {
    StartNew();
    CStatusBar* bar = app.Frame().GetMessageBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetCount(), 4);
    EXPECT_EQ(bar->GetItemID(0), ID_SEPARATOR);
    EXPECT_EQ(bar->GetItemID(1), ID_INDICATOR_CAPS);
    EXPECT_EQ(bar->GetItemID(2), ID_INDICATOR_NUM);
    EXPECT_EQ(bar->GetItemID(3), ID_INDICATOR_SCRL);
    EXPECT_EQ(bar->GetPaneText(0), CString(L"Idle"));
    // All keys off.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(bar->GetPaneText(i), CString()) << i;
    }

    app.Frame().ActivateFrame();
    auto* statusBar = qobject_cast<QStatusBar*>(bar->GetWidget());
    QAction* item = MenuItem(app.Window(), QStringLiteral("&Test"), ID_FRAME_APP);
    // Sends the status tip event that hovering over the item would cause. The menu bar passes it
    // up to the main window, which shows it in the status bar.
    item->showStatusText(app.Window().menuBar());
    EXPECT_EQ(statusBar->currentMessage(), QStringLiteral("Frame's command"));
    // An empty tip is what Qt sends when the pointer leaves the item, and it clears the temporary
    // message.
    QStatusTipEvent left{QString()};
    QApplication::sendEvent(app.Window().menuBar(), &left);
    EXPECT_EQ(statusBar->currentMessage(), QString());
    // The prompt is a temporary message of the QStatusBar, separate from the pane's text, so the
    // idle text was never lost.
    EXPECT_EQ(bar->GetPaneText(0), CString(L"Idle"));

    app.Frame().SetMessageText(L"Something to say");
    EXPECT_EQ(bar->GetPaneText(0), CString(L"Something to say"));

    // The first id is valid and the second is not. The count must still be 4 afterwards: a list
    // that fails is not applied in part.
    const UINT unknown[] = {ID_SEPARATOR, 999};
    EXPECT_FALSE(bar->SetIndicators(unknown, 2)) << "999 has no string";
    EXPECT_EQ(bar->GetCount(), 4);
}

// A message as long as a deep path must not widen the window, at any ratio:
// it is cut in the middle, as the recent-file menu cuts paths.
TEST_F(ShellFramework, ALongMessageIsCutInTheMiddleAndNeverWidensTheWindow) {
    StartNew();
    app.Frame().ActivateFrame();
    QMainWindow& window = app.Window();
    window.resize(400, 300);
    // Lets the layout take up the new size before the widths are measured; otherwise a late resize
    // could look like the effect of the message.
    QApplication::processEvents();
    const int width = window.width();
    // A label whose minimum size followed its text would raise this hint and so force the window
    // wider, even if the width had not changed yet.
    const int minimumWidth = window.minimumSizeHint().width();

    const std::string folder(300, 'd');
    const CString message =
        CString::FromUtf8("Cannot open the file \"/home/" + folder + "/scene.txt\": gone");
    app.Frame().SetMessageText(message);
    QApplication::processEvents();
    EXPECT_EQ(window.width(), width);
    EXPECT_EQ(window.minimumSizeHint().width(), minimumWidth);
    CStatusBar* bar = app.Frame().GetMessageBar();
    EXPECT_EQ(bar->GetPaneText(0), message) << "the whole text is kept";

    const ElidedLabel* pane = nullptr;
    // Keeps the first label that is an ElidedLabel; once pane is set, the later ones are passed
    // over.
    for (QLabel* label : bar->GetWidget()->findChildren<QLabel*>()) {
        pane = pane != nullptr ? pane : dynamic_cast<const ElidedLabel*>(label);
    }
    ASSERT_NE(pane, nullptr);
    const QString shown = pane->GetShownText();
    // Fewer characters than the folder name alone, so a cut has certainly been made; the next
    // checks show that both ends survived it.
    EXPECT_LT(shown.size(), 300);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Cannot open"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("scene.txt\": gone"))) << shown.toStdString();
    // U+2026 is the ellipsis, a single character and not three dots.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
}

// Qt makes every key event in one function, at one address: the panes must
// not tell events apart by where they lie.
void SendKey(QWidget* to, QEvent::Type type, int key) {
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // Calls in a row may well place it at the same address, which is the situation the panes have
    // to cope with.
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

void SendApplicationState(Qt::ApplicationState state) {
    // Tells the application object of a change of state without any real switch to another
    // program, so the result does not depend on the desktop.
    QApplicationStateChangeEvent event(state);
    QApplication::sendEvent(qApp, &event);
}

TEST_F(ShellFramework, TheLockKeyPanesFollowEveryPressAndTheApplicationsActivation) {
    StartNew();
    app.Frame().ActivateFrame();
    // The test sets the lock keys through its keys member and counts through reads how often they
    // were looked up, so the real keyboard plays no part.
    ScriptedStatusBar& bar = app.Frame().m_statusBar;
    QWidget* view = app.Frame().GetActiveView()->GetWidget();
    struct Key {
        int qtKey;
        // A pointer to member lets one loop switch whichever of the three flags belongs to the
        // key.
        bool LockKeyState::*state;
        int pane;
        const wchar_t* text;
    };
    const Key keys[] = {{Qt::Key_CapsLock, &LockKeyState::capsLock, 1, L"CAP"},
                        {Qt::Key_NumLock, &LockKeyState::numLock, 2, L"NUM"},
                        {Qt::Key_ScrollLock, &LockKeyState::scrollLock, 3, L"SCRL"}};
    for (const Key& key : keys) {
        for (int press = 1; press <= 5; ++press) {
            // Presses 1, 3 and 5 turn the key on, 2 and 4 turn it off. Repeating them catches a
            // pane that follows the first event and then takes later ones for the same.
            const bool on = press % 2 == 1;
            // Set before the event is sent, because the panes look up the state in answer to it.
            bar.keys.*key.state = on;
            const int readsBefore = bar.reads;
            SendKey(view, QEvent::KeyPress, key.qtKey);
            // Runs any work that the event left for the event loop before the pane is read.
            QCoreApplication::processEvents();
            EXPECT_EQ(bar.GetPaneText(key.pane), CString(on ? key.text : L""))
                << "after press " << press << " of " << CString(key.text).ToUtf8();
            SendKey(view, QEvent::KeyRelease, key.qtKey);
            QCoreApplication::processEvents();
            // One read for the press and one for the release. A key event nobody accepts travels
            // from the view up through its parents, and a read at each stop would give a higher
            // number.
            EXPECT_EQ(bar.reads - readsBefore, 2) << "one read for each event, wherever it passed";
        }
        // The fifth press left the key on, so it is switched off for the next key and for the
        // toggles below.
        bar.keys.*key.state = false;
    }

    // A key changed in another program shows when the application is left or
    // comes back, and the panes go on following the keys afterwards.
    for (const Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationActive,
                                             Qt::ApplicationInactive, Qt::ApplicationActive}) {
        // No key event goes with this change, so the pane can learn of it from the change of state
        // alone. Over the four rounds the flag goes on, off, on, off.
        bar.keys.numLock = !bar.keys.numLock;
        SendApplicationState(state);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar.GetPaneText(2), CString(bar.keys.numLock ? L"NUM" : L"")) << state;
        // An ordinary press after each change of state shows that the panes did not stop listening
        // when the application became inactive.
        bar.keys.capsLock = !bar.keys.capsLock;
        SendKey(view, QEvent::KeyPress, Qt::Key_CapsLock);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar.GetPaneText(1), CString(bar.keys.capsLock ? L"CAP" : L"")) << state;
    }

    // Other keys read nothing.
    const int readsBefore = bar.reads;
    // A letter cannot change a lock key, so neither its press nor its release may cost a lookup.
    SendKey(view, QEvent::KeyPress, Qt::Key_A);
    SendKey(view, QEvent::KeyRelease, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.reads, readsBefore);
}

// ---------------------------------------------------------------- title

TEST_F(ShellFramework, TheTitleIsTheDocumentsThenTheFrames) {
    StartNew();
    EXPECT_EQ(app.Doc().GetTitle(), CString(L"Untitled"));
    EXPECT_EQ(app.Frame().GetWindowText(), CString(L"Untitled - Frame"));

    // "[*]" is not the modified mark here, whatever Qt makes of it.
    app.Doc().SetTitle(L"odd[*]name");
    // TRUE puts the document's title in front of the frame's; FALSE, further down, leaves the
    // frame's title alone.
    app.Frame().OnUpdateFrameTitle(TRUE);
    app.Frame().ActivateFrame();
    // windowHandle() is null until the native window has been made, so the window must be up
    // before its title is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.Window()));
    // Reads the title of the native window, after Qt has dealt with its placeholder. Qt takes a
    // single "[*]" in a window title as the place for the modified mark and would show "oddname -
    // Frame", so the text has to be escaped on its way there.
    EXPECT_EQ(app.Window().windowHandle()->title(), QStringLiteral("odd[*]name - Frame"));

    app.Frame().OnUpdateFrameTitle(FALSE);
    EXPECT_EQ(app.Frame().GetWindowText(), CString(L"Frame"));
}

} // namespace
