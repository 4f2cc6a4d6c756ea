// The desktop shell's framework on a small application of the test's own:
// command routing, menus, accelerators, bars, the title, the New and Open
// sequences of the document template, the recent-file menu and the messages.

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

constexpr UINT IDR_TEST = 1;
// Each command is handled by the classes its name lists.
constexpr UINT ID_VIEW_DOC_FRAME_APP = 100;
constexpr UINT ID_DOC_FRAME_APP = 101;
constexpr UINT ID_FRAME_APP = 102;
constexpr UINT ID_APP_ONLY = 103;
constexpr UINT ID_NOBODY = 104;

const char* const kOrganisation = "Oskelt Tests";

ResourceSet TestResources() {
    using Item = MenuResource::Item;
    ResourceSet set;
    set.strings = {
        {IDR_TEST, L"Frame\n\nFrame\n\n\nTest.Document\nTest.Document"},
        {AFX_IDS_APP_TITLE, L"Test App"},
        {AFX_IDS_IDLEMESSAGE, L"Idle"},
        {ID_VIEW_DOC_FRAME_APP, L"Everyone's command\nEveryone"},
        {ID_DOC_FRAME_APP, L"Document's command\nDocument"},
        {ID_FRAME_APP, L"Frame's command\nFrame"},
        {ID_APP_ONLY, L"Application's command\nApplication"},
        {ID_NOBODY, L"Nobody's command\nNobody"},
        {ID_VIEW_TOOLBAR, L"Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, L"Show or hide the status bar\nToggle StatusBar"},
        {ID_INDICATOR_CAPS, L"CAP"},
        {ID_INDICATOR_NUM, L"NUM"},
        {ID_INDICATOR_SCRL, L"SCRL"},
    };
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id) {
        set.strings.push_back({id, L"Open this document"});
    }
    Item recent = Item::Command(ID_FILE_MRU_FILE1, L"Recent File");
    recent.grayed = true;
    set.menus = {{IDR_TEST,
                  {
                      Item::Popup(L"&File", {recent, Item::Separator(),
                                             Item::Command(ID_APP_EXIT, L"E&xit")}),
                      Item::Popup(L"&Test", {Item::Command(ID_VIEW_DOC_FRAME_APP, L"&All\tCtrl+T"),
                                             Item::Command(ID_DOC_FRAME_APP, L"&Doc"),
                                             Item::Command(ID_FRAME_APP, L"&Frame"),
                                             Item::Command(ID_APP_ONLY, L"A&pp"),
                                             Item::Command(ID_NOBODY, L"&Nobody")}),
                      Item::Popup(L"&View", {Item::Command(ID_VIEW_TOOLBAR, L"&Toolbar"),
                                             Item::Command(ID_VIEW_STATUS_BAR, L"&Status Bar")}),
                  }}};
    set.accelerators = {{IDR_TEST,
                         {
                             {'T', AcceleratorResource::Control, ID_VIEW_DOC_FRAME_APP},
                             {VK_F6, 0, ID_NEXT_PANE},
                             {VK_F6, AcceleratorResource::Shift, ID_PREV_PANE},
                         }}};
    set.toolBars = {
        {IDR_TEST, IDR_TEST, {16, 15}, {ID_VIEW_DOC_FRAME_APP, ID_SEPARATOR, ID_APP_ONLY}}};
    return set;
}

class TestApp;
TestApp& App();

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
    DECLARE_MESSAGE_MAP()

public:
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    void OnCommand();
};

class TestView : public CScrollView {
    DECLARE_DYNCREATE(TestView)
    DECLARE_MESSAGE_MAP()

public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    void OnDocumentChanging() override;
    void OnDocumentChanged() override;
    void OnCommand();
};

// A status bar whose lock keys are what the test says, counting its reads.
class ScriptedStatusBar : public CStatusBar {
public:
    LockKeyState keys{true, false, false, false};
    mutable int reads = 0;

protected:
    LockKeyState ReadLockKeys() const override {
        ++reads;
        return keys;
    }
};

class TestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TestFrame)
    DECLARE_MESSAGE_MAP()

public:
    void OnCommand();

    CToolBar m_toolBar;
    ScriptedStatusBar m_statusBar;

protected:
    int OnCreate(CCreateContext* pContext) override {
        if (CFrameWnd::OnCreate(pContext) == -1) {
            return -1;
        }
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                          ID_INDICATOR_SCRL};
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
            !m_toolBar.LoadToolBar(IDR_TEST) || !m_statusBar.Create(this) ||
            !m_statusBar.SetIndicators(indicators, 4)) {
            return -1;
        }
        m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_toolBar);
        return 0;
    }
};

class TestApp : public CWinApp {
    DECLARE_MESSAGE_MAP()

public:
    TestApp() {
        SetRegistryKey(CString::FromUtf8(kOrganisation));
        LoadStdProfileSettings(4);
        AddDocTemplate(new CSingleDocTemplate(IDR_TEST, RUNTIME_CLASS(TestDoc),
                                              RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView)));
    }

    const ResourceSet* GetResources() const override { return &m_resources; }
    void OnCommand() { calls.push_back("app"); }

    TestFrame& Frame() { return *static_cast<TestFrame*>(m_pMainWnd); }
    TestDoc& Doc() { return *static_cast<TestDoc*>(GetDocTemplate()->GetDocument()); }
    QMainWindow& Window() { return *Frame().GetMainWindow(); }

    std::vector<std::string> calls;
    int initialUpdates = 0;
    // What the document and the view were told, in order.
    std::vector<std::string> events;
    std::vector<Qt::CursorShape> cursorsWhileLoading;
    std::string loaded;
    // Runs once, after the next load.
    std::function<void()> afterLoad;

private:
    ResourceSet m_resources = TestResources();
};

TestApp& App() {
    return *static_cast<TestApp*>(AfxGetApp());
}

IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(ID_VIEW_DOC_FRAME_APP, OnCommand)
ON_COMMAND(ID_DOC_FRAME_APP, OnCommand)
END_MESSAGE_MAP()

void TestDoc::OnCommand() {
    App().calls.push_back("document");
}

void TestDoc::DeleteContents() {
    App().events.push_back("empty");
}

void TestDoc::Serialize(CArchive& ar) {
    App().events.push_back("load");
    const QCursor* cursor = QGuiApplication::overrideCursor();
    App().cursorsWhileLoading.push_back(cursor != nullptr ? cursor->shape() : Qt::ArrowCursor);
    BYTE b = 0;
    App().loaded.clear();
    while (ar.Read(&b, 1) == 1) {
        App().loaded.push_back(static_cast<char>(b));
    }
    // As a document that reports a bad file itself and returns normally.
    if (App().loaded.rfind("bad", 0) == 0) {
        AfxMessageBoxWithDetail(L"File is corrupt", MB_ICONWARNING, L"it says bad");
    }
    if (App().afterLoad) {
        std::exchange(App().afterLoad, nullptr)();
    }
}

IMPLEMENT_DYNCREATE(TestView, CScrollView)
BEGIN_MESSAGE_MAP(TestView, CScrollView)
ON_COMMAND(ID_VIEW_DOC_FRAME_APP, OnCommand)
END_MESSAGE_MAP()

void TestView::OnCommand() {
    App().calls.push_back("view");
}

void TestView::OnDocumentChanging() {
    App().events.push_back("changing");
}

void TestView::OnDocumentChanged() {
    App().events.push_back("changed");
}

void TestView::OnInitialUpdate() {
    App().events.push_back("initial update");
    ++App().initialUpdates;
    SetScrollSizes(MM_TEXT, CSize(200, 100));
    CScrollView::OnInitialUpdate();
}

IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_COMMAND(ID_VIEW_DOC_FRAME_APP, OnCommand)
ON_COMMAND(ID_DOC_FRAME_APP, OnCommand)
ON_COMMAND(ID_FRAME_APP, OnCommand)
END_MESSAGE_MAP()

void TestFrame::OnCommand() {
    App().calls.push_back("frame");
}

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_VIEW_DOC_FRAME_APP, OnCommand)
ON_COMMAND(ID_DOC_FRAME_APP, OnCommand)
ON_COMMAND(ID_FRAME_APP, OnCommand)
ON_COMMAND(ID_APP_ONLY, OnCommand)
END_MESSAGE_MAP()

QMenu* MenuOf(QMainWindow& window, const QString& title) {
    for (QAction* top : window.menuBar()->actions()) {
        if (top->menu() != nullptr && top->text() == title) {
            return top->menu();
        }
    }
    return nullptr;
}

QAction* MenuItem(QMainWindow& window, const QString& menu, UINT id) {
    for (QAction* top : window.menuBar()->actions()) {
        if (top->menu() == nullptr || top->text() != menu) {
            continue;
        }
        for (QAction* item : top->menu()->actions()) {
            if (!item->isSeparator() && item->data().toUInt() == id) {
                return item;
            }
        }
    }
    ADD_FAILURE() << "no item " << id << " in " << menu.toStdString();
    return nullptr;
}

// The File menu's entries from the placeholder on, as the user sees them.
std::vector<std::string> RecentEntries(QMainWindow& window) {
    std::vector<std::string> texts;
    for (QAction* top : window.menuBar()->actions()) {
        if (top->text() != QStringLiteral("&File")) {
            continue;
        }
        for (QAction* item : top->menu()->actions()) {
            const UINT id = item->data().toUInt();
            if (!item->isSeparator() && item->isVisible() && id >= ID_FILE_MRU_FILE1 &&
                id <= ID_FILE_MRU_LAST) {
                texts.push_back(item->text().toStdString() +
                                (item->isEnabled() ? "" : " (grayed)"));
            }
        }
    }
    return texts;
}

class ShellFramework : public testing::Test {
protected:
    ShellFramework() {
        ClearSettings(QString::fromLatin1(kOrganisation), QStringLiteral("Test App"));
    }

    // Start-up with a new document, as without a file on the command line.
    void StartNew() {
        app.OnFileNew();
        ASSERT_NE(app.m_pMainWnd, nullptr);
    }

    TestApp app;
};

// ---------------------------------------------------------------- commands

TEST_F(ShellFramework, CommandsGoToTheViewTheDocumentTheFrameAndTheApplicationInThatOrder) {
    StartNew();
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
    app.Frame().UpdateCommandUI();
    for (UINT id : {ID_VIEW_DOC_FRAME_APP, ID_DOC_FRAME_APP, ID_FRAME_APP, ID_APP_ONLY}) {
        EXPECT_TRUE(MenuItem(app.Window(), QStringLiteral("&Test"), id)->isEnabled()) << id;
    }
    EXPECT_FALSE(MenuItem(app.Window(), QStringLiteral("&Test"), ID_NOBODY)->isEnabled());
}

TEST_F(ShellFramework, AcceleratorsSendTheirCommandsAndTheUnhandledOnesDoNothing) {
    StartNew();
    const std::vector<QAction*>& keys = app.Frame().GetAcceleratorActions();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(keys[1]->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(keys[2]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F6));
    for (QAction* key : keys) {
        EXPECT_EQ(key->shortcutContext(), Qt::WindowShortcut);
    }

    app.Frame().ActivateFrame();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.Window()));
    QTest::keyClick(&app.Window(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(app.calls, std::vector<std::string>{"view"});

    app.calls.clear();
    const CString title = app.Frame().GetWindowText();
    QTest::keyClick(&app.Window(), Qt::Key_F6);
    QTest::keyClick(&app.Window(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(app.calls.empty());
    EXPECT_EQ(app.Frame().GetWindowText(), title);
    EXPECT_EQ(app.Frame().OnCmdMsg(ID_NEXT_PANE), FALSE);
}

TEST_F(ShellFramework, TheToolbarSharesTheMenusActions) {
    StartNew();
    CToolBar& bar = app.Frame().m_toolBar;
    ASSERT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetItemID(0), ID_VIEW_DOC_FRAME_APP);
    EXPECT_EQ(bar.GetItemID(1), ID_SEPARATOR);
    EXPECT_EQ(bar.GetItemID(2), ID_APP_ONLY);
    EXPECT_EQ(bar.GetItemID(3), ID_SEPARATOR);

    auto* toolBar = qobject_cast<QToolBar*>(bar.GetWidget());
    ASSERT_NE(toolBar, nullptr);
    const QList<QAction*> actions = toolBar->actions();
    ASSERT_EQ(actions.size(), 3);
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
        app.Frame().UpdateCommandUI();
        EXPECT_TRUE(item->isCheckable());
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(bar->GetWidget()->isVisible());

        item->trigger();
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
    toolBar->GetWidget()->hide();
    QAction* item = MenuItem(app.Window(), QStringLiteral("&View"), ID_VIEW_TOOLBAR);
    QMenu* view = MenuOf(app.Window(), QStringLiteral("&View"));
    ASSERT_NE(view, nullptr);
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
    item->showStatusText(app.Window().menuBar());
    EXPECT_EQ(statusBar->currentMessage(), QStringLiteral("Frame's command"));
    QStatusTipEvent left{QString()};
    QApplication::sendEvent(app.Window().menuBar(), &left);
    EXPECT_EQ(statusBar->currentMessage(), QString());
    EXPECT_EQ(bar->GetPaneText(0), CString(L"Idle"));

    app.Frame().SetMessageText(L"Something to say");
    EXPECT_EQ(bar->GetPaneText(0), CString(L"Something to say"));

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
    QApplication::processEvents();
    const int width = window.width();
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
    for (QLabel* label : bar->GetWidget()->findChildren<QLabel*>()) {
        pane = pane != nullptr ? pane : dynamic_cast<const ElidedLabel*>(label);
    }
    ASSERT_NE(pane, nullptr);
    const QString shown = pane->GetShownText();
    EXPECT_LT(shown.size(), 300);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Cannot open"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("scene.txt\": gone"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
}

// Qt makes every key event in one function, at one address: the panes must
// not tell events apart by where they lie.
void SendKey(QWidget* to, QEvent::Type type, int key) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

void SendApplicationState(Qt::ApplicationState state) {
    QApplicationStateChangeEvent event(state);
    QApplication::sendEvent(qApp, &event);
}

TEST_F(ShellFramework, TheLockKeyPanesFollowEveryPressAndTheApplicationsActivation) {
    StartNew();
    app.Frame().ActivateFrame();
    ScriptedStatusBar& bar = app.Frame().m_statusBar;
    QWidget* view = app.Frame().GetActiveView()->GetWidget();
    struct Key {
        int qtKey;
        bool LockKeyState::*state;
        int pane;
        const wchar_t* text;
    };
    const Key keys[] = {{Qt::Key_CapsLock, &LockKeyState::capsLock, 1, L"CAP"},
                        {Qt::Key_NumLock, &LockKeyState::numLock, 2, L"NUM"},
                        {Qt::Key_ScrollLock, &LockKeyState::scrollLock, 3, L"SCRL"}};
    for (const Key& key : keys) {
        for (int press = 1; press <= 5; ++press) {
            const bool on = press % 2 == 1;
            bar.keys.*key.state = on;
            const int readsBefore = bar.reads;
            SendKey(view, QEvent::KeyPress, key.qtKey);
            QCoreApplication::processEvents();
            EXPECT_EQ(bar.GetPaneText(key.pane), CString(on ? key.text : L""))
                << "after press " << press << " of " << CString(key.text).ToUtf8();
            SendKey(view, QEvent::KeyRelease, key.qtKey);
            QCoreApplication::processEvents();
            EXPECT_EQ(bar.reads - readsBefore, 2) << "one read for each event, wherever it passed";
        }
        bar.keys.*key.state = false;
    }

    // A key changed in another program shows when the application is left or
    // comes back, and the panes go on following the keys afterwards.
    for (const Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationActive,
                                             Qt::ApplicationInactive, Qt::ApplicationActive}) {
        bar.keys.numLock = !bar.keys.numLock;
        SendApplicationState(state);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar.GetPaneText(2), CString(bar.keys.numLock ? L"NUM" : L"")) << state;
        bar.keys.capsLock = !bar.keys.capsLock;
        SendKey(view, QEvent::KeyPress, Qt::Key_CapsLock);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar.GetPaneText(1), CString(bar.keys.capsLock ? L"CAP" : L"")) << state;
    }

    // Other keys read nothing.
    const int readsBefore = bar.reads;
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
    app.Frame().OnUpdateFrameTitle(TRUE);
    app.Frame().ActivateFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.Window()));
    EXPECT_EQ(app.Window().windowHandle()->title(), QStringLiteral("odd[*]name - Frame"));

    app.Frame().OnUpdateFrameTitle(FALSE);
    EXPECT_EQ(app.Frame().GetWindowText(), CString(L"Frame"));
}

// ---------------------------------------------------------------- New, Open

TEST_F(ShellFramework, NewAndEveryGoodOpenGiveTheViewItsInitialUpdate) {
    StartNew();
    EXPECT_EQ(app.initialUpdates, 1);
    CDocument* doc = &app.Doc();

    const std::string path = WriteTestFile("bytes");
    EXPECT_EQ(app.OpenDocumentFile(CString::FromUtf8(path)), doc) << "the one document, reused";
    EXPECT_EQ(app.initialUpdates, 2);
    EXPECT_EQ(app.loaded, "bytes");
    const CString name = CString::FromUtf8(std::filesystem::path(path).filename().string());
    EXPECT_EQ(app.Frame().GetWindowText(), name + L" - Frame");

    app.OnFileNew();
    EXPECT_EQ(app.initialUpdates, 3);
    EXPECT_EQ(&app.Doc(), doc);
    EXPECT_EQ(app.Frame().GetWindowText(), CString(L"Untitled - Frame"));
    EXPECT_EQ(app.Doc().GetPathName(), CString());
}

// A view that reads its document on other threads must stop before New or
// Open empties or refills it.
TEST_F(ShellFramework, TheViewIsToldBeforeAndAfterTheDocumentChanges) {
    StartNew();
    using Events = std::vector<std::string>;
    // The first New makes the frame and its view first.
    EXPECT_EQ(app.events, (Events{"changing", "empty", "changed", "initial update"}));
    app.events.clear();
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(WriteTestFile("x"))), nullptr);
    EXPECT_EQ(app.events, (Events{"changing", "empty", "load", "changed", "initial update"}));
    app.events.clear();
    app.OnFileNew();
    EXPECT_EQ(app.events, (Events{"changing", "empty", "changed", "initial update"}));
    app.events.clear();
    MessageBoxAnswerer answerer;
    EXPECT_EQ(app.OpenDocumentFile(CString::FromUtf8(TestFilePath(".missing"))), nullptr);
    EXPECT_EQ(app.events, (Events{"changing", "changed"}));
}

// A reload loads the bytes into a document of its own first; only when that
// said nothing does the document read the same bytes, even if the file has
// changed again meanwhile.
TEST_F(ShellFramework, AReloadReadsTheFileOnceAndChangesTheDocumentOnlyWhenItLoads) {
    const std::string path = WriteTestFile("first");
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(path)), nullptr);
    CSingleDocTemplate& docTemplate = *app.GetDocTemplate();
    using Events = std::vector<std::string>;
    MessageBoxAnswerer answerer;

    WriteTestFile("second");
    app.events.clear();
    app.afterLoad = [&] { WriteTestFile("third, saved between the two loads"); };
    CString message;
    ASSERT_TRUE(docTemplate.ReloadDocumentFile(message));
    EXPECT_EQ(message, CString());
    EXPECT_EQ(app.loaded, "second");
    EXPECT_EQ(app.events,
              (Events{"empty", "load", "changing", "empty", "load", "changed", "initial update"}));
    EXPECT_EQ(app.Doc().GetPathName(), CString::FromUtf8(path));

    WriteTestFile("bad news");
    app.events.clear();
    EXPECT_FALSE(docTemplate.ReloadDocumentFile(message));
    EXPECT_EQ(message, CString(L"File is corrupt: it says bad"));
    EXPECT_EQ(app.events, (Events{"empty", "load"})) << "only the trial document";

    std::filesystem::remove(path);
    EXPECT_FALSE(docTemplate.ReloadDocumentFile(message));
    EXPECT_EQ(message, CString::FromUtf8("Cannot open the file \"" + path +
                                         "\": No such file or directory"));
    EXPECT_TRUE(answerer.seen.empty());

    app.OnFileNew();
    EXPECT_FALSE(docTemplate.ReloadDocumentFile(message)) << "no file to read";
    EXPECT_EQ(message, CString());
}

TEST_F(ShellFramework, AnOpenReadsUnderTheBusyCursorAndGivesItBack) {
    StartNew();
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(WriteTestFile("x"))), nullptr);
    EXPECT_EQ(app.cursorsWhileLoading, std::vector<Qt::CursorShape>{Qt::WaitCursor});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ShellFramework, AFileThatCannotBeOpenedChangesNothing) {
    MessageBoxAnswerer answerer;
    const std::string path = WriteTestFile("first");
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(path)), nullptr);
    const CString title = app.Frame().GetWindowText();
    const int updates = app.initialUpdates;

    const std::string missing = TestFilePath(".missing");
    EXPECT_EQ(app.OpenDocumentFile(CString::FromUtf8(missing)), nullptr);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, QStringLiteral("Test App"));
    EXPECT_EQ(answerer.seen[0].text,
              QString::fromStdString("Cannot open the file \"" + missing + "\""));
    EXPECT_EQ(answerer.seen[0].informativeText, QStringLiteral("No such file or directory"));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);

    EXPECT_EQ(app.initialUpdates, updates);
    EXPECT_EQ(app.Frame().GetWindowText(), title);
    EXPECT_EQ(app.Doc().GetPathName(), CString::FromUtf8(path));
    EXPECT_EQ(app.loaded, "first");
}

TEST_F(ShellFramework, AFirstOpenThatFailsLeavesNoWindow) {
    MessageBoxAnswerer answerer;
    CCommandLineInfo info;
    info.ParseParam(CString::FromUtf8(TestFilePath(".missing")), FALSE, TRUE);
    EXPECT_FALSE(app.ProcessShellCommand(info));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.GetDocTemplate()->GetFrame(), nullptr);
    EXPECT_EQ(app.GetDocTemplate()->GetDocument(), nullptr);
    EXPECT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(app.initialUpdates, 0);
}

TEST_F(ShellFramework, TheCommandLinesParametersAreFileNamesWhateverTheyLookLike) {
    const struct {
        std::vector<CString> params;
        CCommandLineInfo::ShellCommand command;
        CString file;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, L""},
        {{L"scene.txt"}, CCommandLineInfo::FileOpen, L"scene.txt"},
        {{L"-style"}, CCommandLineInfo::FileOpen, L"-style"},
        {{L"a.txt", L"b.txt"}, CCommandLineInfo::FileOpen, L"b.txt"},
    };
    for (const auto& c : cases) {
        app.SetCommandLineParams(c.params);
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
    }
}

// ---------------------------------------------------------------- recent files

TEST_F(ShellFramework, TheRecentFileMenuFollowsTheListAndAnEntryThatFailsLeavesIt) {
    StartNew();
    EXPECT_EQ(RecentEntries(app.Window()), std::vector<std::string>{"Recent File (grayed)"});

    const std::filesystem::path a(WriteTestFile("a", "-a.txt"));
    const std::filesystem::path b(WriteTestFile("b", "-b&c.txt"));
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(a.string())), nullptr);
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(b.string())), nullptr);
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(a.string())), nullptr);

    // The test's folder is not the current one: whole paths, shortened.
    const CString cwd(QDir::currentPath().toStdWString());
    const CRecentFileList& list = *app.GetRecentFileList();
    ASSERT_EQ(list.GetSize(), 2);
    std::string second = list.GetDisplayName(1, cwd).ToUtf8();
    for (std::size_t at = second.find('&'); at != std::string::npos;
         at = second.find('&', at + 2)) {
        second.insert(at, 1, '&');
    }
    EXPECT_EQ(
        RecentEntries(app.Window()),
        (std::vector<std::string>{"&1 " + list.GetDisplayName(0, cwd).ToUtf8(), "&2 " + second}));
    EXPECT_NE(second.find("&&c.txt"), std::string::npos) << "an ampersand of the name shows";

    // Entry 2 is b; it goes, and trying it reports and removes it.
    std::filesystem::remove(b);
    MessageBoxAnswerer answerer;
    app.loaded.clear();
    QAction* entry = MenuItem(app.Window(), QStringLiteral("&File"), ID_FILE_MRU_FILE1 + 1);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(app.Doc().GetPathName(), CString::FromUtf8(a.string())) << "the document stays";
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0], CString::FromUtf8(a.string()));
    EXPECT_EQ(RecentEntries(app.Window()).size(), 1u);

    // Entry 1 opens a again.
    MenuItem(app.Window(), QStringLiteral("&File"), ID_FILE_MRU_FILE1)->trigger();
    EXPECT_EQ(app.loaded, "a");
}

TEST_F(ShellFramework, TheRecentFileListIsKeptInTheSettings) {
    const std::string a = WriteTestFile("a", "-a.txt");
    const std::string b = WriteTestFile("b", "-b.txt");
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(a)), nullptr);
    ASSERT_NE(app.OpenDocumentFile(CString::FromUtf8(b)), nullptr);
    app.ExitInstance();

    QSettings settings(QString::fromLatin1(kOrganisation), QStringLiteral("Test App"));
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString().toStdString(), b);
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File2")).toString().toStdString(), a);
}

// ---------------------------------------------------------------- messages

TEST_F(ShellFramework, MessagesAreTitledWithTheApplicationAndShowTheNormalPointer) {
    StartNew();
    app.Frame().ActivateFrame();
    CWaitCursor wait;
    bool pointerWasNormal = false;
    WhenModal<QMessageBox> answer([&](QMessageBox& box) {
        pointerWasNormal = QGuiApplication::overrideCursor() == nullptr;
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Test App"));
        EXPECT_EQ(box.text(), QStringLiteral("Said"));
        EXPECT_EQ(box.informativeText(), QStringLiteral("because"));
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.parentWidget(), &app.Window());
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(AfxMessageBoxWithDetail(L"Said", MB_ICONWARNING, L"because"), IDOK);
    EXPECT_TRUE(answer.ran);
    EXPECT_TRUE(pointerWasNormal);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST_F(ShellFramework, ExitClosesTheMainWindow) {
    StartNew();
    app.Frame().ActivateFrame();
    ASSERT_TRUE(app.Window().isVisible());
    MenuItem(app.Window(), QStringLiteral("&File"), ID_APP_EXIT)->trigger();
    EXPECT_FALSE(app.Window().isVisible());
}

// ---------------------------------------------------------------- busy cursor

TEST(CWaitCursor, NestsAndGivesBackWhatItSet) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            const CWaitCursor::Suspended lifted;
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Cursors that were not the busy one come back as they were.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        CWaitCursor wait;
        const CWaitCursor::Suspended lifted;
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace
