/*
 * Carries a document through new, open, reload, save and the question asked before it is closed.
 * Opening and reloading meet in ReadDocument, which empties the document and runs Serialize on an
 * archive over a file or over bytes in memory. Saving goes through DoSave to the virtual
 * OnSaveDocument. The path and title follow only after a read or write succeeds, so a failure
 * leaves the old name in place.
 */
#include "platform/core/CDocument.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/core/CAppHost.h"
#include "platform/core/CArchive.h"
#include "platform/core/CException.h"
#include "platform/core/CFile.h"

#include <filesystem>
#include <optional>
#include <system_error>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {

CString Quoted(const CString& path) {
    return CString(L"\"") + path + L"\"";
}

} // namespace

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_pathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const CString& path) {
    CFile file;
    CString reason;
    if (!file.Open(path, reason)) {
        AfxMessageBoxWithDetail(L"Cannot open the file " + Quoted(path), MB_ICONERROR, reason);
        return FALSE;
    }
    return ReadDocument(path, &file, {});
}

BOOL CDocument::OnReloadDocument(const CString& path, std::string_view bytes) {
    return ReadDocument(path, nullptr, bytes);
}

BOOL CDocument::ReadDocument(const CString& path, CFile* file, std::string_view bytes) {
    CString reason;
    try {
        DeleteContents();
        // The document counts as modified while it is partly read; success and the CException
        // handler both clear the flag.
        SetModifiedFlag(TRUE);
        // An empty file goes to Serialize too: only the document knows
        // whether no bytes make a document.
        std::optional<CArchive> ar;
        if (file != nullptr) {
            ar.emplace(file, CArchive::load);
        } else {
            ar.emplace(bytes, CArchive::load);
        }
        Serialize(*ar);
    } catch (CException* e) {
        // GetReason returns a reference into the exception, so the text is copied before Delete
        // frees it.
        reason = e->GetReason();
        e->Delete();
        // Whatever Serialize had read before it threw is dropped before the message appears.
        DeleteContents();
        SetModifiedFlag(FALSE);
        AfxMessageBoxWithDetail(L"Cannot read the file " + Quoted(path), MB_ICONERROR, reason);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OpenDocumentFile(const CString& path) {
    if (!OnOpenDocument(path)) {
        return FALSE;
    }
    SetPathName(path);
    return TRUE;
}

void CDocument::SetPathName(const CString& path) {
    namespace fs = std::filesystem;
    const fs::path given(path.ToFileName());
    std::error_code error;
    fs::path full = fs::absolute(given, error);
    if (error) {
        full = given;
    }
    // Works on the text alone and does not resolve links: with /home/u as current folder,
    // "a/../b.txt" is stored as /home/u/b.txt and the title is b.txt.
    full = full.lexically_normal();
    m_pathName = CString::FromUtf8(full.native());
    m_title = CString::FromUtf8(full.filename().native());
    if (CAppHost* host = AfxGetHost()) {
        host->AddToRecentFileList(m_pathName);
    }
}

BOOL CDocument::OnSaveDocument(const CString& path) {
    AfxMessageBoxWithDetail(L"Cannot save the file " + Quoted(path), MB_ICONERROR,
                            L"this document can only be read");
    return FALSE;
}

BOOL CDocument::DoSave(const CString& path) {
    CString name = path;
    if (name.IsEmpty()) {
        CAppHost* host = AfxGetHost();
        // Handed to the host as the suggestion and read back as the chosen name.
        CString proposed = m_pathName.IsEmpty() ? m_title : m_pathName;
        if (host == nullptr || !host->PromptSaveFileName(proposed)) {
            return FALSE;
        }
        name = proposed;
    }
    if (!OnSaveDocument(name)) {
        return FALSE;
    }
    SetPathName(name);
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    return DoSave(m_pathName);
}

BOOL CDocument::SaveModified() {
    if (!IsModified()) {
        return TRUE;
    }
    const CString name = m_title.IsEmpty() ? CString(L"Untitled") : m_title;
    switch (
        AfxMessageBox(L"Save changes to \"" + name + L"\"?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // A failed save, or a file name prompt the user cancels, gives FALSE here, so the caller
        // keeps the document and its changes.
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}
