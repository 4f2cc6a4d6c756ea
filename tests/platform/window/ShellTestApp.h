// A small application of the tests' own on the desktop shell's framework: its
// document, view, frame and resources, and the fixture that starts it. Their
// class records and message maps are in ShellTestApp.cpp.

#pragma once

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

inline constexpr UINT IDR_TEST = 1;
// Each command is handled by the classes its name lists.
inline constexpr UINT ID_VIEW_DOC_FRAME_APP = 100;
inline constexpr UINT ID_DOC_FRAME_APP = 101;
inline constexpr UINT ID_FRAME_APP = 102;
inline constexpr UINT ID_APP_ONLY = 103;
// No message map in the test application has an entry for this one, though it has a menu item and
// a string like the others.
inline constexpr UINT ID_NOBODY = 104;

inline const char* const kOrganisation = "Oskelt Tests";

// Builds the set anew on each call, so every TestApp owns its own copy. The menu, the accelerators
// and the toolbar share the id IDR_TEST with the document template, and the command ids tie their
// entries to the strings.
inline ResourceSet TestResources() {
    using Item = MenuResource::Item;
    ResourceSet set;
    // In a command's string the part before the newline is the status bar prompt and the part
    // after it the tool tip. The IDR_TEST string is the document template's, where the position of
    // a field gives its meaning: the empty fields between the newlines have to stay.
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
    // Both ends are included, so every id that a recent file can get has a prompt.
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id) {
        set.strings.push_back({id, L"Open this document"});
    }
    // The placeholder for the recent files. It starts grayed, and RecentEntries marks it as such
    // while it is shown that way.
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
    // The Ctrl+T in the text of the menu item is only a label; this entry is what binds the key,
    // so the two have to be changed together.
    set.accelerators = {{IDR_TEST,
                         {
                             {'T', AcceleratorResource::Control, ID_VIEW_DOC_FRAME_APP},
                             {VK_F6, 0, ID_NEXT_PANE},
                             {VK_F6, AcceleratorResource::Shift, ID_PREV_PANE},
                         }}};
    // Buttons of 16 by 15 pixels. ID_SEPARATOR stands for a gap between the two commands and not
    // for a button.
    set.toolBars = {
        {IDR_TEST, IDR_TEST, {16, 15}, {ID_VIEW_DOC_FRAME_APP, ID_SEPARATOR, ID_APP_ONLY}}};
    return set;
}

class TestApp;
// Declared ahead of the classes so that their code can call it. The definition has to wait until
// TestApp is complete, because its static_cast needs to know the base class.
inline TestApp& App();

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
    // Mutable because ReadLockKeys is const. A test can compare it before and after an action to
    // see whether the keys were read.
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
    // The base class goes first, since the bars are created as children of the frame. A result of
    // -1 tells the framework that the creation failed.
    int OnCreate(CCreateContext* pContext) override {
        if (CFrameWnd::OnCreate(pContext) == -1) {
            return -1;
        }
        // The leading ID_SEPARATOR is the pane for messages; the other three are the lock key
        // indicators, whose texts come from the string resources.
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                          ID_INDICATOR_SCRL};
        // The order matters: each bar is created before it is loaded or given its panes, and the
        // first step that fails skips the rest. The 4 is the length of indicators.
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
            !m_toolBar.LoadToolBar(IDR_TEST) || !m_statusBar.Create(this) ||
            !m_statusBar.SetIndicators(indicators, 4)) {
            return -1;
        }
        // The bar and the frame must both allow docking before DockControlBar places the one in
        // the other.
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
        // The key comes before LoadStdProfileSettings because it decides where the settings are
        // kept. The 4 is the size of the list of recent files.
        SetRegistryKey(CString::FromUtf8(kOrganisation));
        LoadStdProfileSettings(4);
        AddDocTemplate(new CSingleDocTemplate(IDR_TEST, RUNTIME_CLASS(TestDoc),
                                              RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView)));
    }

    const ResourceSet* GetResources() const override { return &m_resources; }
    void OnCommand() { calls.push_back("app"); }

    // Usable only after a start such as StartNew, because m_pMainWnd is dereferenced without a
    // check. Doc() and Window() depend on the start in the same way.
    TestFrame& Frame() { return *static_cast<TestFrame*>(m_pMainWnd); }
    TestDoc& Doc() { return *static_cast<TestDoc*>(GetDocTemplate()->GetDocument()); }
    QMainWindow& Window() { return *Frame().GetMainWindow(); }

    std::vector<std::string> calls;
    int initialUpdates = 0;
    // What the document and the view were told, in order.
    std::vector<std::string> events;
    std::vector<Qt::CursorShape> cursorsWhileLoading;
    // The bytes of the latest load only, as Serialize clears it first; events and
    // cursorsWhileLoading go on growing over several loads.
    std::string loaded;
    // Runs once, after the next load.
    std::function<void()> afterLoad;

private:
    // Initialised before the body of the constructor runs, so GetResources already has the full
    // set when the settings and the template are set up there.
    ResourceSet m_resources = TestResources();
};

inline TestApp& App() {
    // The cast is unchecked: it holds only while the application is a TestApp, as the one in the
    // fixture is.
    return *static_cast<TestApp*>(AfxGetApp());
}

inline QMenu* MenuOf(QMainWindow& window, const QString& title) {
    for (QAction* top : window.menuBar()->actions()) {
        // The title is compared with its ampersand, so callers pass "&File" and not "File".
        // Without a match the result is null and no failure is reported, unlike in MenuItem.
        if (top->menu() != nullptr && top->text() == title) {
            return top->menu();
        }
    }
    return nullptr;
}

inline QAction* MenuItem(QMainWindow& window, const QString& menu, UINT id) {
    for (QAction* top : window.menuBar()->actions()) {
        if (top->menu() == nullptr || top->text() != menu) {
            continue;
        }
        for (QAction* item : top->menu()->actions()) {
            // An action carries its command id in data(). Separators are passed over, and submenus
            // are not searched.
            if (!item->isSeparator() && item->data().toUInt() == id) {
                return item;
            }
        }
    }
    // Marks the test as failed but does not stop it, so a caller that goes on still has to expect
    // null.
    ADD_FAILURE() << "no item " << id << " in " << menu.toStdString();
    return nullptr;
}

// The File menu's entries from the placeholder on, as the user sees them.
inline std::vector<std::string> RecentEntries(QMainWindow& window) {
    std::vector<std::string> texts;
    for (QAction* top : window.menuBar()->actions()) {
        if (top->text() != QStringLiteral("&File")) {
            continue;
        }
        for (QAction* item : top->menu()->actions()) {
            const UINT id = item->data().toUInt();
            // The range of ids keeps out Exit, and isVisible keeps out entries that are hidden at
            // the moment.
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
        // The names repeat the registry key set in TestApp and the AFX_IDS_APP_TITLE string. If
        // one of them changes alone, this clears the settings of some other application name.
        ClearSettings(QString::fromLatin1(kOrganisation), QStringLiteral("Test App"));
    }

    // Start-up with a new document, as without a file on the command line.
    void StartNew() {
        app.OnFileNew();
        // A fatal assertion leaves only StartNew, not the test that called it.
        ASSERT_NE(app.m_pMainWnd, nullptr);
    }

    TestApp app;
};
