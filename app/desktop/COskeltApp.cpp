#include "app/desktop/COskeltApp.h"

#include "app/desktop/CAboutDlg.h"
#include "app/desktop/CMainFrame.h"
#include "app/desktop/OskeltResources.h"
#include "app/desktop/Resource.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CSingleDocTemplate.h"
#include "platform/window/WindowStyles.h"
#include "scene/COskeltDoc.h"
#include "view/COskeltView.h"

#include <QtCore/qglobal.h>

BEGIN_MESSAGE_MAP(COskeltApp, CWinApp)
ON_COMMAND(ID_HELP_KEYS, OnHelpKeys)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

COskeltApp::COskeltApp() {
    // The toolbar's images and the icon, from the library the application is
    // linked from.
    Q_INIT_RESOURCE(oskelt);
}

COskeltApp::~COskeltApp() = default;

const ResourceSet* COskeltApp::GetResources() const {
    return &GetOskeltResources();
}

// Qt's widgets need no common controls to be initialised before the first
// window: start-up begins with the base's InitInstance.
BOOL COskeltApp::InitInstance() {
    CWinApp::InitInstance();

    SetRegistryKey(L"Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);

    auto* pDocTemplate =
        new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(COskeltDoc), RUNTIME_CLASS(CMainFrame),
                               RUNTIME_CLASS(COskeltView));
    AddDocTemplate(pDocTemplate);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo)) {
        return FALSE;
    }

    // A file dropped onto the window opens as File > Open opens it.
    m_pMainWnd->DragAcceptFiles();
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    // Last: the status bar's first words are the window's own until here.
    ShowSettingsNotice();
    return TRUE;
}

int COskeltApp::ExitInstance() {
    m_keysDlg.reset();
    return CWinApp::ExitInstance();
}

void COskeltApp::OnHelpKeys() {
    // Modeless, so that the keys can be tried while it is open; F1 again
    // brings it to the front. Only text and OK: the template needs no class
    // of its own.
    if (m_keysDlg == nullptr) {
        m_keysDlg = std::make_unique<CDialog>(IDD_KEYS, m_pMainWnd);
    }
    m_keysDlg->Create();
}

void COskeltApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
