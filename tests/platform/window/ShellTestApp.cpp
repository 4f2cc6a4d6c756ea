// The class records, message maps and handlers of the tests' own small
// application, which record what they are told in the application.

#include "tests/platform/window/ShellTestApp.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/core/CArchive.h"

#include <QCursor>
#include <QGuiApplication>

#include <utility>

// The record lets the document template create the class from its RUNTIME_CLASS. Commands without
// an entry in the map, such as ID_FRAME_APP, are left for the other classes.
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
    // Qt returns null when no override cursor is set, which is recorded as the arrow. Each load
    // adds one shape.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    App().cursorsWhileLoading.push_back(cursor != nullptr ? cursor->shape() : Qt::ArrowCursor);
    BYTE b = 0;
    App().loaded.clear();
    // Takes single bytes until Read delivers none, so an empty file leaves loaded empty.
    while (ar.Read(&b, 1) == 1) {
        App().loaded.push_back(static_cast<char>(b));
    }
    // As a document that reports a bad file itself and returns normally.
    if (App().loaded.rfind("bad", 0) == 0) {
        AfxMessageBoxWithDetail(L"File is corrupt", MB_ICONWARNING, L"it says bad");
    }
    if (App().afterLoad) {
        // The hook is emptied before it is called. A load started from inside it therefore does
        // not run it again, and it can install a new one for the load after.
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
    // Recorded before the base class runs, so events that the base call causes would come after
    // this one.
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

// There is no IMPLEMENT_DYNCREATE here, as the fixture constructs the application directly.
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_VIEW_DOC_FRAME_APP, OnCommand)
ON_COMMAND(ID_DOC_FRAME_APP, OnCommand)
ON_COMMAND(ID_FRAME_APP, OnCommand)
ON_COMMAND(ID_APP_ONLY, OnCommand)
END_MESSAGE_MAP()
