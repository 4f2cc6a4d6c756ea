#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <memory>

class CDocument;
class CFrameWnd;

// Binds one document class, one frame class and one view class by their class
// records, and holds the application's only document and its frame, both made
// the first time a document is wanted and reused for every New and Open after.
// The template owns them; the frame owns the view.
//
// Resource nIDResource names the frame's menu, accelerators and icon, and its
// string holds, between "\n"s, the parts of DocStringIndex.
class CSingleDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CSingleDocTemplate)

public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                       const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    // With lpszPathName null, File > New: the document gets the default title
    // and OnNewDocument. Otherwise File > Open of that file, under the busy
    // cursor: CDocument::OpenDocumentFile, which reports a file that cannot be
    // opened and then leaves the document as it was. After either succeeded,
    // the frame's initial update (the view's, the title, the window shown with
    // bMakeVisible), and the document is returned; on failure null. A frame made
    // for this call that failed goes again, and with it a new document.
    virtual CDocument* OpenDocumentFile(const wchar_t* lpszPathName, BOOL bMakeVisible = TRUE);

    // Reload on change: the document read again from its file, which has
    // changed on disk. The file's bytes are read once, at most kMaxReloadBytes
    // of them. A new document of the template's class loads them first, with
    // every message it would show captured (MessageCapture); only when it
    // loads without one does the document go through the Open sequence of
    // OnReloadDocument on the same bytes, the view told before and after as
    // for Open, and the frame's OnDocumentReloaded follows. Bytes the document
    // saved itself (CDocument::IsOwnSave) are not reloaded; with unsaved
    // changes the user is asked first (CDocument::SaveModified): Save writes
    // them over the file instead of reloading, Discard reloads, Cancel keeps
    // them without a reload (each FALSE with message empty but Discard). Otherwise nothing
    // changes and message says why, on one line ("File is corrupt or has
    // invalid format: line 4: ...", "Cannot open the file ...: No such file or
    // directory"). TRUE for a reload that was carried out; FALSE, with message
    // empty, without a document, a frame or a path, and while the document is
    // changing already (IsChangingDocument).
    BOOL ReloadDocumentFile(CString& message);

    // The most a reload reads into memory: 64 MiB, far beyond any scene
    // worth reloading, but no file takes unbounded memory.
    static constexpr std::uint64_t kMaxReloadBytes = std::uint64_t{64} << 20;

    // Part index of the template's string; FALSE, with rString empty, without one.
    BOOL GetDocString(CString& rString, DocStringIndex index) const;
    // The docName part, or "Untitled" when it is empty.
    void SetDefaultTitle(CDocument* pDocument) const;

    // A New, Open or reload is under way: the document is being read (a
    // message box about it may be open), and no other change may start.
    bool IsChangingDocument() const { return m_changing; }

    CDocument* GetDocument() const { return m_document.get(); }
    CFrameWnd* GetFrame() const { return m_frame.get(); }
    UINT GetResourceId() const { return m_nIDResource; }

    // Destroys the frame (and the view with it), then the document.
    void CloseAllDocuments();

private:
    // Destroys the frame (and the view with it), which is then no longer the
    // application's main window.
    void DestroyFrame();

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CFrameWnd> m_frame;
    bool m_changing = false;
};
