#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CString.h"
#include "platform/core/Colorref.h"

class MessageCapture;
struct ResourceSet;

// What the framework asks of the one application object: it shows messages and
// keeps the recent-file list. The desktop application answers with message
// boxes; the command-line modes answer on standard error. The single instance
// registers itself for its lifetime and is reached with AfxGetHost().
class CAppHost {
public:
    CAppHost();
    CAppHost(const CAppHost&) = delete;
    CAppHost& operator=(const CAppHost&) = delete;
    virtual ~CAppHost();

    // A modal message with the icon in type (MB_ICONERROR, MB_ICONWARNING, ...).
    // detail, when not empty, is a second, longer text (shown as the box's detail).
    // Returns the button that closed it (IDOK).
    virtual int ShowMessage(const CString& text, UINT type, const CString& detail) = 0;

    // A document was opened from path (or the path became the document's name).
    virtual void AddToRecentFileList(const CString& path) { (void)path; }

    // File > Save As: asks for the name to save a document under, starting
    // from path (a full name or only a title); FALSE when none is given.
    virtual BOOL PromptSaveFileName(CString& path) {
        (void)path;
        return FALSE;
    }
    // The application title, the caption of every message box.
    virtual CString GetAppTitle() const { return L"Oskelt"; }

    // The application's resources (menus, strings, dialog templates), or null.
    virtual const ResourceSet* GetResources() const { return nullptr; }

    // A system colour (COLOR_WINDOW, COLOR_WINDOWTEXT) of the host's own, in
    // the place of the desktop's: false, as by default, to take the desktop's.
    virtual bool GetSystemColor(int index, COLORREF& color) const {
        (void)index;
        (void)color;
        return false;
    }

    // What AfxMessageBox calls: ShowMessage, or while a MessageCapture lives,
    // the innermost capture takes the message (IDOK).
    int Report(const CString& text, UINT type, const CString& detail);

private:
    friend class MessageCapture;

    MessageCapture* m_capture = nullptr;
};

// The registered application object, or null before it exists and after it ends.
CAppHost* AfxGetHost();
