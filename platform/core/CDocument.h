#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CString.h"

#include <string_view>

class CArchive;
class CFile;

// A document: the data of one open file, read through Serialize. A document
// that can be written overrides OnSaveDocument; the base's refuses.
class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override = default;

    // File > New: DeleteContents, no path name, not modified.
    virtual BOOL OnNewDocument();

    // Opens path for reading and reads it with Serialize. A file that cannot
    // be opened is reported ("Cannot open the file ...", with the reason as
    // detail) and changes nothing: FALSE. Otherwise DeleteContents, then
    // Serialize with a loading archive, also on an empty file; a framework
    // exception out of Serialize is reported, empties the document and gives
    // FALSE. Neither path nor title change here (see OpenDocumentFile).
    virtual BOOL OnOpenDocument(const CString& path);

    // The one sequence of File > Open, of a file named on the command line and
    // of the headless modes: OnOpenDocument, then on success SetPathName.
    BOOL OpenDocumentFile(const CString& path);

    // The same reading for bytes read from the file path before (a reload on
    // change reads a file once and loads it twice): DeleteContents, then
    // Serialize with a loading archive on them, none or some; a
    // framework exception out of Serialize is reported as by OnOpenDocument.
    // Neither path nor title change.
    virtual BOOL OnReloadDocument(const CString& path, std::string_view bytes);

    // Writes the document to path. The base cannot: it reports that and gives
    // FALSE. Path and title do not change here (see DoSave).
    virtual BOOL OnSaveDocument(const CString& path);
    // File > Save As with path empty (the host asks for a name; FALSE when the
    // user gives none), File > Save with the document's path: OnSaveDocument,
    // then on success the path becomes the document's name.
    BOOL DoSave(const CString& path);
    // File > Save: DoSave of the document's path, Save As without one.
    BOOL DoFileSave();
    // Before the document is replaced or closed: TRUE when it may go. With
    // unsaved changes asks "Save changes to <title>?" (Save, Discard, Cancel):
    // Save saves as File > Save does and gives whether it did, Discard gives
    // TRUE, Cancel FALSE.
    virtual BOOL SaveModified();
    // bytes, read from the document's file, are what the document itself
    // wrote there last, so that a reload on change has nothing to follow.
    virtual bool IsOwnSave(std::string_view bytes) const {
        (void)bytes;
        return false;
    }

    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar) { (void)ar; }

    // Stores the path made absolute, takes the file's name as title and adds
    // the path to the application's recent-file list.
    virtual void SetPathName(const CString& path);
    const CString& GetPathName() const { return m_pathName; }

    const CString& GetTitle() const { return m_title; }
    virtual void SetTitle(const CString& title) { m_title = title; }

    BOOL IsModified() const { return m_modified ? TRUE : FALSE; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified != FALSE; }

private:
    // The common part of OnOpenDocument and OnReloadDocument: the archive on
    // file, or with none on bytes.
    BOOL ReadDocument(const CString& path, CFile* file, std::string_view bytes);

    CString m_pathName;
    CString m_title;
    bool m_modified = false;
};
