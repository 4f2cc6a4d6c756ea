#include "platform/window/CSingleDocTemplate.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/core/CDocument.h"
#include "platform/window/CCreateContext.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CView.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ResourceSet.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CCmdTarget)

namespace {

template <typename T>
std::unique_ptr<T> Create(const CRuntimeClass* rtc) {
    std::unique_ptr<CObject> object(rtc != nullptr ? rtc->CreateObject() : nullptr);
    if (dynamic_cast<T*>(object.get()) == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

} // namespace

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    CloseAllDocuments();
}

void CSingleDocTemplate::CloseAllDocuments() {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && m_frame != nullptr && app->m_pMainWnd == m_frame.get()) {
        app->m_pMainWnd = nullptr;
    }
    // The view refers to the document until it goes.
    m_frame.reset();
    m_document.reset();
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
    {
        // The view lets go of the document while it changes.
        struct Change {
            CView* view;
            explicit Change(CView* v) : view(v) {
                if (view != nullptr) {
                    view->OnDocumentChanging();
                }
            }
            Change(const Change&) = delete;
            Change& operator=(const Change&) = delete;
            ~Change() {
                if (view != nullptr) {
                    view->OnDocumentChanged();
                }
            }
        } change(m_frame->GetActiveView());
        if (lpszPathName == nullptr) {
            SetDefaultTitle(m_document.get());
            opened = m_document->OnNewDocument();
        } else {
            CWaitCursor wait;
            opened = m_document->OpenDocumentFile(CString(lpszPathName));
        }
    }
    if (!opened) {
        if (frameCreated) {
            if (documentCreated) {
                CloseAllDocuments();
            } else {
                CWinApp* app = AfxGetApp();
                if (app != nullptr && app->m_pMainWnd == m_frame.get()) {
                    app->m_pMainWnd = nullptr;
                }
                m_frame.reset();
            }
        }
        return nullptr;
    }

    m_frame->InitialUpdateFrame(m_document.get(), bMakeVisible);
    return m_document.get();
}
