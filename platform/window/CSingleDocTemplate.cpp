/*
 * Makes one document and one frame from their class records and keeps them through New, Open and
 * reload. OpenDocumentFile creates what does not exist yet, changes the document, and takes back a
 * frame it made if that fails. ReloadDocumentFile reads the file once and tries the bytes on a
 * temporary document before the real one is touched. Both set m_changing while they work, and a
 * reload returns at once when it is already set. The view refers to the document, so teardown
 * destroys the frame first.
 */
#include "platform/window/CSingleDocTemplate.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/core/CDocument.h"
#include "platform/core/CException.h"
#include "platform/core/CFile.h"
#include "platform/core/MessageCapture.h"
#include "platform/window/CCreateContext.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CView.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/CWinApp.h"
#include "platform/window/resources/ResourceSet.h"

#include <string>

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CCmdTarget)

namespace {

template <typename T>
std::unique_ptr<T> Create(const CRuntimeClass* rtc) {
    // Null for a null record, a failed creation or an object that is not a T. Ownership is
    // released only after the type test, so an object of the wrong type is deleted here.
    std::unique_ptr<CObject> object(rtc != nullptr ? rtc->CreateObject() : nullptr);
    if (dynamic_cast<T*>(object.get()) == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

CString Quoted(const CString& path) {
    return CString(L"\"") + path + L"\"";
}

// The whole file at path, read once; false, with message, when it cannot be.
bool ReadWholeFile(const CString& path, std::string& bytes, CString& message) {
    CFile file;
    CString reason;
    if (!file.Open(path, reason)) {
        message = L"Cannot open the file " + Quoted(path) + L": " + reason;
        return false;
    }
    const auto tooLarge = [&] {
        message = L"Cannot reload the file " + Quoted(path) + L": it has more than " +
                  CString::FromUtf8(std::to_string(CSingleDocTemplate::kMaxReloadBytes >> 20)) +
                  L" MiB";
        return false;
    };
    try {
        // A file of exactly kMaxReloadBytes passes. This test spares reading a file already known
        // to be too large; the one in the loop holds the limit whatever length was reported.
        if (file.GetLength() > CSingleDocTemplate::kMaxReloadBytes) {
            return tooLarge();
        }
        char buffer[65536];
        bytes.clear();
        while (const UINT n = file.Read(buffer, sizeof buffer)) {
            // The file may have grown since its length was asked.
            if (bytes.size() + n > CSingleDocTemplate::kMaxReloadBytes) {
                return tooLarge();
            }
            bytes.append(buffer, n);
        }
    } catch (CException* e) {
        // The reason is copied into message before Delete, as the exception arrives by pointer and
        // is gone afterwards.
        message = L"Cannot read the file " + Quoted(path) + L": " + e->GetReason();
        e->Delete();
        return false;
    }
    return true;
}

// Set while it lives.
class Flag {
public:
    explicit Flag(bool& flag) : m_flag(flag) { m_flag = true; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;
    // Writes false rather than the earlier value, so the inner of two nested Flags on one bool
    // would clear it.
    ~Flag() { m_flag = false; }

private:
    bool& m_flag;
};

// While it lives, the view has let go of the document: it is told before the
// document changes and after, whether or not the change succeeded.
class DocumentChange {
public:
    // A null view is allowed and gets no calls. Any other view must outlive this object, because
    // the destructor calls it again.
    explicit DocumentChange(CView* view) : m_view(view) {
        if (m_view != nullptr) {
            m_view->OnDocumentChanging();
        }
    }
    DocumentChange(const DocumentChange&) = delete;
    DocumentChange& operator=(const DocumentChange&) = delete;
    ~DocumentChange() {
        if (m_view != nullptr) {
            m_view->OnDocumentChanged();
        }
    }

private:
    CView* m_view;
};

} // namespace

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    // Destroying the members alone would also take the frame before the document, but would leave
    // the application's m_pMainWnd pointing at the destroyed frame.
    CloseAllDocuments();
}

void CSingleDocTemplate::CloseAllDocuments() {
    // The view refers to the document until it goes.
    DestroyFrame();
    m_document.reset();
}

void CSingleDocTemplate::DestroyFrame() {
    CWinApp* app = AfxGetApp();
    // Cleared only when it is this frame, and before the reset, so the application does not hold a
    // pointer to a window being destroyed.
    if (app != nullptr && m_frame != nullptr && app->m_pMainWnd == m_frame.get()) {
        app->m_pMainWnd = nullptr;
    }
    m_frame.reset();
}

BOOL CSingleDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    return ResourceSet::ExtractSubString(rString, AfxLoadString(m_nIDResource),
                                         static_cast<int>(index))
               ? TRUE
               : FALSE;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) const {
    CString title;
    GetDocString(title, docName);
    pDocument->SetTitle(title.IsEmpty() ? CString(L"Untitled") : title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const wchar_t* lpszPathName, BOOL bMakeVisible) {
    // This flag and frameCreated record what this call made, so that a failure does not take away
    // a document and frame already in use.
    bool documentCreated = false;
    if (m_document == nullptr) {
        m_document = Create<CDocument>(m_pDocClass);
        if (m_document == nullptr) {
            AfxMessageBox(L"Failed to create empty document.", MB_ICONERROR);
            return nullptr;
        }
        documentCreated = true;
    }
    bool frameCreated = false;
    if (m_frame == nullptr) {
        std::unique_ptr<CFrameWnd> frame = Create<CFrameWnd>(m_pFrameClass);
        CCreateContext context;
        context.m_pNewViewClass = m_pViewClass;
        context.m_pCurrentDoc = m_document.get();
        context.m_pNewDocTemplate = this;
        if (frame == nullptr || !frame->LoadFrame(m_nIDResource, &context)) {
            // The frame goes before the document, since a view made by LoadFrame may already refer
            // to the document passed in the context.
            frame.reset();
            if (documentCreated) {
                m_document.reset();
            }
            AfxMessageBox(L"Failed to create empty document.", MB_ICONERROR);
            return nullptr;
        }
        m_frame = std::move(frame);
        frameCreated = true;
        // The frame is the main window from now on: the recent-file list
        // updates its menu while the document opens.
        if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == nullptr) {
            app->m_pMainWnd = m_frame.get();
        }
    }

    BOOL opened = FALSE;
    const Flag changing(m_changing);
    {
        // The inner block ends the change before opened is tested: the view gets its second call
        // while it still exists, ahead of DestroyFrame or InitialUpdateFrame. m_changing stays set
        // until the function returns.
        const DocumentChange change(m_frame->GetActiveView());
        if (lpszPathName == nullptr) {
            SetDefaultTitle(m_document.get());
            opened = m_document->OnNewDocument();
        } else {
            CWaitCursor wait;
            opened = m_document->OpenDocumentFile(CString(lpszPathName));
        }
    }
    if (!opened) {
        // A frame from an earlier call stays open with its document after a failed New or Open.
        if (frameCreated) {
            DestroyFrame();
            if (documentCreated) {
                m_document.reset();
            }
        }
        return nullptr;
    }

    m_frame->InitialUpdateFrame(m_document.get(), bMakeVisible);
    return m_document.get();
}

BOOL CSingleDocTemplate::ReloadDocumentFile(CString& message) {
    message.Empty();
    if (m_changing || m_document == nullptr || m_frame == nullptr ||
        m_document->GetPathName().IsEmpty()) {
        return FALSE;
    }
    // Set before anything that may show a message box, during which another change notice for the
    // file could arrive and ask for a second reload.
    const Flag changing(m_changing);
    const CString path = m_document->GetPathName();
    CWaitCursor wait;
    // Both loads read these bytes: the file may change again between them.
    std::string bytes;
    if (!ReadWholeFile(path, bytes, message)) {
        return FALSE;
    }
    // The document's own save: the file holds what the document holds.
    if (m_document->IsOwnSave(bytes)) {
        return FALSE;
    }
    {
        // This block ends the capture and the trial document before SaveModified runs: its
        // question must reach the user, and two extra copies of the content need not stay in
        // memory.
        const std::unique_ptr<CDocument> trial = Create<CDocument>(m_pDocClass);
        if (trial == nullptr) {
            message = L"Failed to create empty document.";
            return FALSE;
        }
        const MessageCapture capture;
        const BOOL loaded = trial->OnReloadDocument(path, bytes);
        // A captured message counts as failure even when the load returned TRUE. A load that fails
        // silently gets the general text instead.
        if (!capture.IsEmpty() || !loaded) {
            message =
                capture.IsEmpty() ? L"Cannot read the file " + Quoted(path) : capture.GetLine();
            return FALSE;
        }
    }
    // Unsaved changes: Save writes them over the file, which then holds
    // them; Discard reloads; Cancel keeps them and the file as it is.
    if (m_document->IsModified() && (!m_document->SaveModified() || !m_document->IsModified())) {
        return FALSE;
    }
    BOOL reloaded = FALSE;
    {
        // As in OpenDocumentFile, the block lets the view take up the document again before the
        // frame hears of the reload.
        const DocumentChange change(m_frame->GetActiveView());
        reloaded = m_document->OnReloadDocument(path, bytes);
    }
    if (!reloaded) {
        return FALSE;
    }
    m_frame->OnDocumentReloaded(m_document.get());
    return TRUE;
}
