/*
 * Ties the program's commands, documents and settings together. Commands for New, Open and recent
 * files pass through SaveModifiedDocument before the document template opens anything, and a
 * failed recent file is dropped from the list. A settings change takes a QSettings from
 * OpenProfile, alters it and hands it to SaveProfile, both sharing one cached SettingsFile.
 * SetRegistryKey therefore comes before the first use of the settings, and LoadStdProfileSettings
 * before the recent-file list is used. Functions that need widgets test for a QApplication first
 * and have a plain answer without one.
 */
#include "platform/window/CWinApp.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/core/CDocument.h"
#include "platform/window/AfxRes.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/CSingleDocTemplate.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/SettingsFile.h"
#include "platform/window/qt/QtMessageBox.h"
#include "platform/window/qt/QtString.h"
#include "platform/window/resources/ResourceSet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

// The cast gives false both when there is no application object and when it is a QCoreApplication
// or QGuiApplication without widgets.
bool HaveWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

CWinApp* AfxGetApp() {
    return dynamic_cast<CWinApp*>(AfxGetHost());
}

CString AfxLoadString(UINT id) {
    const ResourceSet* resources = AfxGetResources();
    return resources != nullptr ? resources->LoadString(id) : CString();
}

CWinApp::CWinApp(const wchar_t* lpszAppName) : m_appName(lpszAppName) {}

CWinApp::~CWinApp() {
    // In a destructor this call reaches CWinApp's own ExitInstance, even if a derived class
    // overrides it. It runs here while the members it uses still exist.
    ExitInstance();
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    if (!HaveWidgets()) {
        return -1;
    }
    return QApplication::exec();
}

int CWinApp::ExitInstance() {
    if (m_docTemplate != nullptr) {
        m_docTemplate->CloseAllDocuments();
    }
    // Cleared after the documents are closed, so that later code, which tests this pointer for
    // null, does not reach for a closed frame.
    m_pMainWnd = nullptr;
    return 0;
}

void CWinApp::SetRegistryKey(const wchar_t* lpszRegistryKey) {
    m_registryKey = lpszRegistryKey;
}

std::string CWinApp::GetProfilePath() const {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // An empty result means "no settings" to GetSettingsFile, which then gives null, and its
    // callers fall back on defaults or report failure.
    if (m_registryKey.IsEmpty() || folder.isEmpty()) {
        return {};
    }
    return QFile::encodeName(folder + QLatin1Char('/') +
                             QString::fromStdWString(m_registryKey.Str()) + QLatin1Char('/') +
                             QString::fromStdWString(GetProfileName().Str()) +
                             QStringLiteral(".conf"))
        .toStdString();
}

SettingsFile* CWinApp::GetSettingsFile() const {
    // Without a path nothing is cached, so a call made too early does not spoil a later one. Once
    // made, the object keeps its path: a key or title changed afterwards has no effect here until
    // LoadStdProfileSettings drops the object.
    if (m_settingsFile == nullptr) {
        const std::string path = GetProfilePath();
        if (path.empty()) {
            return nullptr;
        }
        m_settingsFile = std::make_unique<SettingsFile>(path);
        m_settingsFile->Load();
    }
    return m_settingsFile.get();
}

std::unique_ptr<QSettings> CWinApp::OpenProfile() const {
    SettingsFile* file = GetSettingsFile();
    return file != nullptr ? file->Open() : nullptr;
}

CWinApp::Saved CWinApp::SaveProfile(QSettings& settings, CString& reason) {
    SettingsFile* file = GetSettingsFile();
    if (file == nullptr) {
        return Saved::failed;
    }
    const SettingsFile::Saved saved = file->Save(settings, reason);
    // At start-up the notice waits for the end of it (ShowSettingsNotice).
    if (m_settingsNoticesShown) {
        ShowSettingsNotice();
    }
    switch (saved) {
    case SettingsFile::Saved::written:
        return Saved::written;
    case SettingsFile::Saved::keptInMemory:
        return Saved::keptInMemory;
    case SettingsFile::Saved::failed:
        break;
    }
    return Saved::failed;
}

void CWinApp::ShowSettingsNotice() {
    // Set even when there is nothing to show yet, so that from now on SaveProfile shows notices as
    // they arise.
    m_settingsNoticesShown = true;
    if (m_settingsFile == nullptr || m_pMainWnd == nullptr) {
        return;
    }
    // The notice is taken after the check for a main window; taken earlier, it would be lost with
    // nowhere to show it.
    if (const CString notice = m_settingsFile->TakeNotice(); !notice.IsEmpty()) {
        m_pMainWnd->SetMessageText(notice);
    }
}

namespace {

QString SettingKey(const wchar_t* section, const wchar_t* entry) {
    // QSettings reads the slash as the group separator: section "View" and entry "Zoom" give
    // "View/Zoom", which the INI format stores as Zoom under [View].
    return QString::fromWCharArray(section) + QLatin1Char('/') + QString::fromWCharArray(entry);
}

} // namespace

UINT CWinApp::GetProfileInt(const wchar_t* lpszSection, const wchar_t* lpszEntry,
                            int nDefault) const {
    const SettingsFile* file = GetSettingsFile();
    if (file == nullptr) {
        return static_cast<UINT>(nDefault);
    }
    bool isNumber = false;
    // isNumber stays false for a missing entry as well as for text that is no number, so both give
    // nDefault. A stored -1 comes back as 4294967295 with a 32-bit UINT; a caller that expects
    // negative values casts the result back to int.
    const int value = file->Value(SettingKey(lpszSection, lpszEntry)).toInt(&isNumber);
    return static_cast<UINT>(isNumber ? value : nDefault);
}

BOOL CWinApp::WriteProfileInt(const wchar_t* lpszSection, const wchar_t* lpszEntry, int nValue) {
    const std::unique_ptr<QSettings> settings = OpenProfile();
    if (settings == nullptr) {
        return FALSE;
    }
    settings->setValue(SettingKey(lpszSection, lpszEntry), nValue);
    CString reason;
    return SaveProfile(*settings, reason) != Saved::failed ? TRUE : FALSE;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    // Made before the settings are opened, so the list exists, though empty, when there are none.
    m_recentFileList = std::make_unique<CRecentFileList>(static_cast<int>(nMaxMRU));
    // Read again: another run may have changed the file.
    m_settingsFile.reset();
    // The file object about to be made can have a notice of its own, which waits again for
    // ShowSettingsNotice.
    m_settingsNoticesShown = false;
    if (const std::unique_ptr<QSettings> settings = OpenProfile()) {
        m_recentFileList->ReadList(*settings);
    }
    UpdateRecentFileMenu();
}

void CWinApp::SaveRecentFileList() {
    if (m_recentFileList == nullptr) {
        return;
    }
    const std::unique_ptr<QSettings> settings = OpenProfile();
    if (settings == nullptr) {
        return;
    }
    m_recentFileList->WriteList(*settings);
    CString reason;
    const Saved saved = SaveProfile(*settings, reason);
    // A list kept in memory neither warns nor ends the silence. The results failed, failed,
    // written, failed give two messages: for the first and for the last.
    if (saved == Saved::written) {
        m_settingsFailureShown = false;
    }
    if (saved != Saved::failed) {
        return;
    }
    // Every later write would fail alike: one message until a save succeeds.
    if (!m_settingsFailureShown) {
        // Set before the box opens, because its event loop may bring another failing save here
        // while it shows.
        m_settingsFailureShown = true;
        AfxMessageBoxWithDetail(L"Cannot save the list of recent files", MB_ICONWARNING,
                                L"The settings file \"" + CString::FromUtf8(GetProfilePath()) +
                                    L"\" cannot be written.");
    }
}

void CWinApp::UpdateRecentFileMenu() const {
    if (m_pMainWnd != nullptr && m_recentFileList != nullptr) {
        m_pMainWnd->UpdateRecentFileMenu(*m_recentFileList);
    }
}

void CWinApp::AddDocTemplate(CSingleDocTemplate* pTemplate) {
    // The unique_ptr deletes the template held before, so pointers from GetDocTemplate do not
    // outlive a second call.
    m_docTemplate.reset(pTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) const {
    for (std::size_t i = 0; i < m_params.size(); ++i) {
        // The last argument marks the final parameter: of three, the one at index 2 gets TRUE.
        // With no parameters ParseParam is not called at all.
        rCmdInfo.ParseParam(m_params[i], FALSE, i + 1 == m_params.size() ? TRUE : FALSE);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        break;
    case CCommandLineInfo::FileOpen:
        if (OpenDocumentFile(rCmdInfo.m_strFileName) == nullptr) {
            return FALSE;
        }
        break;
    }
    // Decided by the window, not by the command: any other command opens nothing and still gives
    // TRUE if a main window exists.
    return m_pMainWnd != nullptr ? TRUE : FALSE;
}

CDocument* CWinApp::OpenDocumentFile(const wchar_t* lpszFileName) {
    if (m_docTemplate == nullptr || lpszFileName == nullptr) {
        return nullptr;
    }
    return m_docTemplate->OpenDocumentFile(lpszFileName);
}

void CWinApp::OnFileNew() {
    if (m_docTemplate != nullptr && SaveModifiedDocument()) {
        // A null name asks the template for a new document instead of a file.
        m_docTemplate->OpenDocumentFile(nullptr);
    }
}

void CWinApp::OnFileOpen() {
    CString fileName;
    // The file is chosen first, so cancelling the dialog does not lead to a question about unsaved
    // changes.
    if (DoPromptFileName(fileName) && SaveModifiedDocument()) {
        OpenDocumentFile(fileName);
    }
}

BOOL CWinApp::SaveModifiedDocument() {
    CDocument* doc = m_docTemplate != nullptr ? m_docTemplate->GetDocument() : nullptr;
    // The conditional binds more loosely than ||, so this reads as (no document, or SaveModified
    // agreed) ? TRUE : FALSE.
    return doc == nullptr || doc->SaveModified() ? TRUE : FALSE;
}

BOOL CWinApp::PromptSaveFileName(CString& path) {
    if (!HaveWidgets()) {
        return FALSE;
    }
    // The filter string holds pairs of label and pattern parted by bars and ends with two. The
    // incoming path is the dialog's proposal, and it is replaced only after OK.
    CFileDialog dialog(FALSE, L"txt", path, L"Scene Files (*.txt)|*.txt|All Files (*)|*||",
                       m_pMainWnd);
    dialog.m_title = L"Save As";
    if (dialog.DoModal() != IDOK) {
        return FALSE;
    }
    path = dialog.GetPathName();
    return TRUE;
}

BOOL CWinApp::DoPromptFileName(CString& fileName) {
    if (!HaveWidgets()) {
        return FALSE;
    }
    // The template names no file type of its own, so the dialog offers
    // all files only; with one it comes first.
    QStringList filters;
    CString filterName;
    CString filterExt;
    if (m_docTemplate != nullptr &&
        m_docTemplate->GetDocString(filterName, CSingleDocTemplate::filterName) &&
        m_docTemplate->GetDocString(filterExt, CSingleDocTemplate::filterExt) &&
        !filterName.IsEmpty() && !filterExt.IsEmpty()) {
        // The pattern adds the star but no dot, so the extension has to bring its own: "Text" and
        // ".txt" give "Text (*.txt)".
        filters << QStringLiteral("%1 (*%2)").arg(ToQString(filterName), ToQString(filterExt));
    }
    filters << QStringLiteral("All Files (*)");

    QString folder = QDir::currentPath();
    if (m_docTemplate != nullptr && m_docTemplate->GetDocument() != nullptr &&
        !m_docTemplate->GetDocument()->GetPathName().IsEmpty()) {
        // The path is absolute; Qt takes a folder's name in its own encoding.
        const std::filesystem::path document(
            m_docTemplate->GetDocument()->GetPathName().ToFileName());
        // The dialog opens beside the current document: for "/data/a.txt" it starts in "/data". A
        // document without a path leaves the working directory.
        folder = QFile::decodeName(QByteArray::fromStdString(document.parent_path().native()));
    }
    QWidget* parent = m_pMainWnd != nullptr ? m_pMainWnd->GetWidget() : nullptr;
    QFileDialog dialog(parent, QStringLiteral("Open"), folder);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return FALSE;
    }
    fileName = CString(dialog.selectedFiles().constFirst().toStdWString());
    return TRUE;
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd != nullptr) {
        m_pMainWnd->OnClose();
    }
}

BOOL CWinApp::OnCmdMsg(UINT nID) {
    // With a GetSize() of 4, the ids from ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE1 + 3 are taken
    // here; others, such as ID_APP_EXIT, go on to the message map.
    if (m_recentFileList != nullptr && nID >= ID_FILE_MRU_FILE1 &&
        nID < ID_FILE_MRU_FILE1 + static_cast<UINT>(m_recentFileList->GetSize())) {
        OnOpenRecentFile(nID);
        return TRUE;
    }
    return CCmdTarget::OnCmdMsg(nID);
}

void CWinApp::OnOpenRecentFile(UINT nID) {
    // An id below the first entry wraps in the unsigned subtraction and turns negative as an int,
    // which the range check then refuses.
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (m_recentFileList == nullptr || index < 0 || index >= m_recentFileList->GetSize()) {
        return;
    }
    // A copy, not a reference: opening the file may reorder the list, and the path is still needed
    // for the search below.
    const CString path = (*m_recentFileList)[index];
    if (!SaveModifiedDocument()) {
        return;
    }
    if (OpenDocumentFile(path) == nullptr) {
        // The entry is looked up again: the failed open may have changed the list.
        for (int i = 0; i < m_recentFileList->GetSize(); ++i) {
            if ((*m_recentFileList)[i] == path) {
                m_recentFileList->Remove(i);
                break;
            }
        }
        SaveRecentFileList();
        UpdateRecentFileMenu();
    }
}

bool CWinApp::IsModalRunning() {
    return HaveWidgets() && QApplication::activeModalWidget() != nullptr;
}

int CWinApp::ShowMessage(const CString& text, UINT type, const CString& detail) {
    if (!HaveWidgets()) {
        std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
        if (!detail.IsEmpty()) {
            std::fprintf(stderr, "%s\n", detail.ToUtf8().c_str());
        }
        // Nobody can be asked without widgets, so the answer is IDOK whatever buttons type calls
        // for.
        return IDOK;
    }
    // Has to be a named object: it lives until the message box has returned, and its destructor
    // then puts the busy cursors back.
    const CWaitCursor::Suspended normalPointer;
    // A running modal dialog comes first, so that the box opens over it and not behind; then the
    // active window, then the main window if visible. With none of them the box has no parent.
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) {
        parent = QApplication::activeWindow();
    }
    if (parent == nullptr && m_pMainWnd != nullptr && m_pMainWnd->GetWidget() != nullptr &&
        m_pMainWnd->GetWidget()->isVisible()) {
        parent = m_pMainWnd->GetWidget();
    }
    return ShowMessageBox(parent, GetAppTitle(), text, type, detail);
}

void CWinApp::AddToRecentFileList(const CString& path) {
    if (m_recentFileList == nullptr) {
        return;
    }
    m_recentFileList->Add(path);
    // Saved at each addition, not at exit, and the menu is rebuilt from the list afterwards even
    // if the save failed.
    SaveRecentFileList();
    UpdateRecentFileMenu();
}

CString CWinApp::GetAppTitle() const {
    // The order is the constructor's name, the string resource, then the host's default.
    // GetProfileName uses the same result, so a changed title also changes the settings file's
    // name.
    if (!m_appName.IsEmpty()) {
        return m_appName;
    }
    const CString title = AfxLoadString(AFX_IDS_APP_TITLE);
    return title.IsEmpty() ? CAppHost::GetAppTitle() : title;
}
