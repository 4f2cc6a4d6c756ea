#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CString.h"

class CArchive;

// A document: the data of one open file, read through Serialize. The program
// only ever reads documents; nothing here writes a file.
class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override = default;

    // File > New: DeleteContents, no path name, not modified.
    virtual BOOL OnNewDocument();

    // Opens path for reading and reads it with Serialize. A file that cannot
    // be opened is reported ("Cannot open the file ...", with the reason as
    // detail) and changes nothing: FALSE. Otherwise DeleteContents, and for a
    // file that is not empty Serialize with a loading archive; a framework
    // exception out of Serialize is reported, empties the document and gives
    // FALSE. Neither path nor title change here (see OpenDocumentFile).
    virtual BOOL OnOpenDocument(const CString& path);

    // The one sequence of File > Open, of a file named on the command line and
    // of the headless modes: OnOpenDocument, then on success SetPathName.
    BOOL OpenDocumentFile(const CString& path);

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
    CString m_pathName;
    CString m_title;
    bool m_modified = false;
};
