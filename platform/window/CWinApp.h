#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CAppHost.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CString.h"
#include "platform/window/CCommandLineInfo.h"

#include <memory>
#include <string>
#include <vector>

class CDocument;
class CFrameWnd;
class CRecentFileList;
class CSingleDocTemplate;
class QSettings;
class SettingsFile;

// The application object of the desktop program: the application host that
// the framework reports through (message boxes titled with the application
// title, the recent-file list) and the last stop of every command.
//
// Settings: after SetRegistryKey(key) they live in the file
// "<key>/<name>.conf" of the user's configuration folder ($XDG_CONFIG_HOME,
// else "~/.config"), in Qt's INI format, name being GetProfileName() (the
// application title); before, nothing is kept. They are read once, at
// LoadStdProfileSettings (or at the first use), and kept in memory through a
// SettingsFile (see there for which files are read and written); OpenProfile
// is the one place that opens them. What the file's trouble makes the program
// do instead (defaults, changes kept in memory) is said once in the main
// window's status bar.
//
// Lifetime: construct it once a QApplication exists, run it with AfxWinMain,
// destroy it before the QApplication. It needs a QApplication only for what
// shows windows; the settings and the recent-file list work without.
class CWinApp : public CCmdTarget, public CAppHost {
    DECLARE_DYNAMIC(CWinApp)
    DECLARE_MESSAGE_MAP()

public:
    // Without a name, the application takes its title from string
    // AFX_IDS_APP_TITLE of its resources.
    explicit CWinApp(const wchar_t* lpszAppName = nullptr);
    ~CWinApp() override;

    // Start-up; FALSE ends the program without running the event loop.
    virtual BOOL InitInstance();
    // The event loop, until the last window closes; its exit code.
    virtual int Run();
    // Closes every document and window; the exit code.
    virtual int ExitInstance();

    void SetRegistryKey(const wchar_t* lpszRegistryKey);
    const CString& GetRegistryKey() const { return m_registryKey; }
    CString GetProfileName() const { return GetAppTitle(); }
    // The application's settings, or null before SetRegistryKey. Changes made
    // to them are lost unless handed to SaveProfile.
    std::unique_ptr<QSettings> OpenProfile() const;
    // The settings file's name, as the file system takes it; empty before
    // SetRegistryKey or without a configuration folder.
    std::string GetProfilePath() const;
    // Says, in the main window's status bar, what the settings file's trouble
    // makes the program do, once. Until the first call, at the end of
    // start-up, such a notice waits; after it, each shows as it arises.
    void ShowSettingsNotice();

    // An integer setting: entry of section in the settings, nDefault when it
    // is not there, not a number, or there are no settings.
    UINT GetProfileInt(const wchar_t* lpszSection, const wchar_t* lpszEntry, int nDefault) const;
    // FALSE when there are no settings or they could not be written (kept in
    // memory instead of a file that is no regular file is no failure).
    BOOL WriteProfileInt(const wchar_t* lpszSection, const wchar_t* lpszEntry, int nValue);

    // A recent-file list of nMaxMRU entries, read from the settings.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // Null before LoadStdProfileSettings.
    const CRecentFileList* GetRecentFileList() const { return m_recentFileList.get(); }

    // Takes ownership of the template. Only one is used.
    void AddDocTemplate(CSingleDocTemplate* pTemplate);
    CSingleDocTemplate* GetDocTemplate() const { return m_docTemplate.get(); }

    // The parameters the program's own parser left for the application: file
    // names, in order. AfxWinMain hands them over before InitInstance.
    void SetCommandLineParams(std::vector<CString> params) { m_params = std::move(params); }
    // Hands each parameter to rCmdInfo.ParseParam.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo) const;
    // FileNew: OnFileNew; FileOpen: OpenDocumentFile. FALSE when it left the
    // application without a main window.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // File > Open of a path (also the recent files and the command line); null
    // when it could not be opened.
    virtual CDocument* OpenDocumentFile(const wchar_t* lpszFileName);

    // Each of New, Open, a recent file and a dropped file first asks what
    // becomes of unsaved changes (SaveModifiedDocument) and does nothing when
    // the user cancels.
    void OnFileNew();
    // The file dialog (all files), then OpenDocumentFile.
    void OnFileOpen();
    // TRUE when the document may be replaced: it has no unsaved changes, or
    // the user saved or discarded them (CDocument::SaveModified).
    BOOL SaveModifiedDocument();
    // Whether a dialog or a message box runs modally now.
    static bool IsModalRunning();
    // Closes the main window.
    void OnAppExit();

    // The commands of the recent-file entries come here as well.
    BOOL OnCmdMsg(UINT nID) override;

    // CAppHost: message boxes titled with the application title, over the
    // active window; the busy cursor is lifted while one shows.
    int ShowMessage(const CString& text, UINT type, const CString& detail) override;
    void AddToRecentFileList(const CString& path) override;
    CString GetAppTitle() const override;
    // The Save As dialog for scene files, over the main window.
    BOOL PromptSaveFileName(CString& path) override;

    // The main window; the document template sets it when it makes the frame.
    CFrameWnd* m_pMainWnd = nullptr;

protected:
    // The Open dialog; FALSE when it was cancelled.
    virtual BOOL DoPromptFileName(CString& fileName);
    // Entry nID - ID_FILE_MRU_FILE1 of the recent-file list: opened, or
    // removed from the list when it cannot be.
    void OnOpenRecentFile(UINT nID);

private:
    enum class Saved { written, keptInMemory, failed };
    // Keeps the changes made to settings (from OpenProfile) and writes them.
    Saved SaveProfile(QSettings& settings, CString& reason);
    // Made and read at the first use.
    SettingsFile* GetSettingsFile() const;
    // Writes the list to the settings; a write that fails is said once, in a
    // warning, until a later save succeeds.
    void SaveRecentFileList();
    void UpdateRecentFileMenu() const;

    CString m_appName;
    CString m_registryKey;
    std::unique_ptr<CRecentFileList> m_recentFileList;
    std::unique_ptr<CSingleDocTemplate> m_docTemplate;
    std::vector<CString> m_params;
    mutable std::unique_ptr<SettingsFile> m_settingsFile;
    bool m_settingsFailureShown = false;
    bool m_settingsNoticesShown = false;
};

// The application object, or null when the host is not a CWinApp (the
// command-line modes) or there is none.
CWinApp* AfxGetApp();

// String id of the application's resources; empty when there is none.
CString AfxLoadString(UINT id);
