/*
 * Joins the window's commands to the scene's view, its document, the scene editing and the file
 * watcher. Commands arrive through the message map, and most of them look the view up afresh, so
 * they do nothing or gray their item when there is none. OnCreate makes the bars and the panel
 * before it applies the settings. New documents come in through InitialUpdateFrame and reloaded
 * ones through OnDocumentReloaded, which both reset the editing and then renew the status bar. A
 * change on disk goes from the watcher to OnFileChanged, which leaves the reload itself to the
 * document template.
 */
#include "app/desktop/CMainFrame.h"

#include "app/common/CameraFile.h"
#include "app/common/PictureExport.h"
#include "app/desktop/ExportPictureDialog.h"
#include "app/desktop/Resource.h"
#include "app/desktop/ViewSwitches.h"
#include "app/desktop/WindowPlacement.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/core/CDocument.h"
#include "platform/core/CException.h"
#include "platform/core/CSize.h"
#include "platform/window/CSingleDocTemplate.h"
#include "platform/window/CWinApp.h"
#include "platform/window/Clipboard.h"
#include "scene/COskeltDoc.h"
#include "view/COskeltView.h"
#include "view/CameraJson.h"

#include <cctype>
#include <string>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_COMMAND(ID_FILE_EXPORT_PICTURE, OnFileExportPicture)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSave)
ON_COMMAND(ID_VIEW_SCENE_PANEL, OnViewScenePanel)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
ON_COMMAND(ID_VIEW_RELOAD_ON_CHANGE, OnViewReloadOnChange)
ON_UPDATE_COMMAND_UI(ID_VIEW_RELOAD_ON_CHANGE, OnUpdateViewReloadOnChange)
ON_COMMAND(ID_VIEW_FIT_PICTURE, OnViewFitPicture)
ON_UPDATE_COMMAND_UI(ID_VIEW_FIT_PICTURE, OnUpdateViewFitPicture)
ON_COMMAND(ID_VIEW_SMOOTH_LINES, OnViewSmoothLines)
ON_UPDATE_COMMAND_UI(ID_VIEW_SMOOTH_LINES, OnUpdateViewSmoothLines)
ON_COMMAND(ID_VIEW_HIDDEN_SHOW_ALL, OnViewHiddenShowAll)
ON_COMMAND(ID_VIEW_HIDDEN_DIM, OnViewHiddenDim)
ON_COMMAND(ID_VIEW_HIDDEN_HIDE, OnViewHiddenHide)
ON_UPDATE_COMMAND_UI(ID_VIEW_HIDDEN_SHOW_ALL, OnUpdateViewHiddenLines)
ON_UPDATE_COMMAND_UI(ID_VIEW_HIDDEN_DIM, OnUpdateViewHiddenLines)
ON_UPDATE_COMMAND_UI(ID_VIEW_HIDDEN_HIDE, OnUpdateViewHiddenLines)
ON_COMMAND(ID_EDIT_COPY_PICTURE, OnEditCopyPicture)
ON_COMMAND(ID_EDIT_COPY_CAMERA, OnEditCopyCamera)
ON_COMMAND(ID_EDIT_PASTE_CAMERA, OnEditPasteCamera)
END_MESSAGE_MAP()

namespace {

// The panes of the status bar: the message pane, then the lock keys.
const UINT kIndicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

} // namespace

// The editing gets ways back into the frame instead of pointers to its parts: one looks up the
// view at each call, one brings the status bar, the title and the command items up to date, and
// one refreshes the command items alone.
CMainFrame::CMainFrame()
    : m_editing([this] { return GetSceneView(); },
                [this] {
                    ShowPictureStatus();
                    OnUpdateFrameTitle(TRUE);
                    UpdateCommandUI();
                },
                [this] { UpdateCommandUI(); }) {}

CMainFrame::~CMainFrame() {
    // The view holds the address of m_parametersEditor since OnCreate. It is taken back here
    // because the members are destroyed after this body, and the view would otherwise keep a
    // dangling pointer.
    if (COskeltView* view = GetSceneView()) {
        view->SetParametersEditor(nullptr);
    }
}

// The base comes first, as the bars and the panel are children of the frame's window. A part that
// cannot be made ends the creation with -1 before the settings are applied.
int CMainFrame::OnCreate(CCreateContext* pContext) {
    if (CFrameWnd::OnCreate(pContext) == -1) {
        return -1;
    }
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
        !m_toolBar.LoadToolBar(IDR_MAINFRAME)) {
        return -1;
    }
    if (!m_statusBar.Create(this) ||
        !m_statusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(UINT))) {
        return -1;
    }
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_toolBar);
    if (!m_editing.Create(this)) {
        return -1;
    }

    const CWinApp* app = AfxGetApp();
    if (COskeltView* view = GetSceneView()) {
        view->SetParametersEditor(&m_parametersEditor);
        // The window stays free while a large scene is drawn.
        view->SetBackgroundRebuild(true);
        ViewSwitches::Restore(*view, app);
    }
    // Following the file is on when no setting is stored or there is no application object; only a
    // stored 0 turns it off.
    m_fileWatcher.SetActive(app == nullptr ||
                            app->GetProfileInt(kSettingsSection, kReloadOnChangeEntry, 1) != 0);
    m_fileWatcher.SetHandler([this] { OnFileChanged(); });
    if (app != nullptr && app->GetProfileInt(kSettingsSection, kScenePanelEntry, 0) != 0) {
        m_editing.GetPanel().Show(true);
    }
    // Restored after the bars are docked and the panel has been shown or left hidden, because the
    // placement covers the bars as well as the window.
    if (app != nullptr) {
        WindowPlacement::Restore(*this, *app);
    }
    return 0;
}

BOOL CMainFrame::CanCloseFrame() {
    // The base asks the document first, so a close that is refused leaves the stored settings as
    // they were.
    if (!CFrameWnd::CanCloseFrame()) {
        return FALSE;
    }
    if (CWinApp* app = AfxGetApp()) {
        WindowPlacement::Save(*this, *app);
        // The pane's own close button hides it without the menu's command.
        app->WriteProfileInt(kSettingsSection, kScenePanelEntry,
                             m_editing.GetPanel().IsVisible() ? 1 : 0);
    }
    return TRUE;
}

// The editing is reset before the base runs, so that it already belongs to pDoc when the views are
// updated. The status follows the base call because it asks the view about the new document's
// picture.
void CMainFrame::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    m_editing.Reset(pDoc);
    CFrameWnd::InitialUpdateFrame(pDoc, bMakeVisible);
    ShowPictureStatus();
    WatchDocument(pDoc);
}

// The same order as in InitialUpdateFrame, but the watcher is left alone: a reload reads the file
// that is already followed.
void CMainFrame::OnDocumentReloaded(CDocument* pDoc) {
    m_editing.Reset(pDoc);
    CFrameWnd::OnDocumentReloaded(pDoc);
    ShowPictureStatus();
}

void CMainFrame::ShowPictureStatus() {
    const COskeltView* view = GetSceneView();
    const COskeltDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
    if (doc != nullptr && !view->HasPicture()) {
        // A sentence of its own here.
        std::string message = PictureExport::CannotBeMade(doc->GetPictureSize());
        // "the picture of 10 × 20 pixels cannot be made" thus begins with "The". The cast to
        // unsigned char is needed because toupper is undefined for negative values other than EOF.
        message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
        SetMessageText(CString::FromUtf8(message));
    } else {
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
}

void CMainFrame::WatchDocument(CDocument* pDoc) {
    // Without a document the watcher gets an empty path.
    m_fileWatcher.Watch(pDoc != nullptr ? pDoc->GetPathName() : CString());
}

void CMainFrame::OnFileChanged() {
    CWinApp* app = AfxGetApp();
    CSingleDocTemplate* docTemplate = app != nullptr ? app->GetDocTemplate() : nullptr;
    // The reload goes through the template, so it is done only while this frame is the one the
    // template shows.
    if (docTemplate == nullptr || docTemplate->GetFrame() != this) {
        return;
    }
    // An Open in progress may show a message box, and a question about
    // unsaved changes must not come up over a dialog (Save As would then
    // save what its answer left): the reload waits for them.
    if (docTemplate->IsChangingDocument() || CWinApp::IsModalRunning()) {
        m_fileWatcher.Postpone();
        return;
    }
    CString message;
    // A reload that fails without a message leaves the status bar's text as it is; one with a
    // message shows why the old scene stays.
    if (!docTemplate->ReloadDocumentFile(message) && !message.IsEmpty()) {
        SetMessageText(message);
    }
    // Unsaved changes may have been saved instead.
    OnUpdateFrameTitle(TRUE);
}

void CMainFrame::OnViewReloadOnChange() {
    // The watcher's own state is the switch, so there is no second flag to keep in step. The new
    // value is also stored for OnCreate to read at the next start.
    const bool reloadOnChange = !m_fileWatcher.IsActive();
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kSettingsSection, kReloadOnChangeEntry, reloadOnChange ? 1 : 0);
    }
    m_fileWatcher.SetActive(reloadOnChange);
}

void CMainFrame::OnUpdateViewReloadOnChange(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_fileWatcher.IsActive() ? 1 : 0);
}

COskeltView* CMainFrame::GetSceneView() const {
    // Null when no view is active or the active one is of another class, so callers must allow for
    // null.
    return dynamic_cast<COskeltView*>(GetActiveView());
}

void CMainFrame::OnViewFitPicture() {
    // Toggle gets the settings entry together with the view's getter and setter, so one helper
    // serves this switch and Smooth Lines; both handlers pass on a view that may be null.
    ViewSwitches::Toggle(GetSceneView(), kFitPictureEntry, &COskeltView::IsFitToWindow,
                         &COskeltView::SetFitToWindow);
}

void CMainFrame::OnUpdateViewFitPicture(CCmdUI* pCmdUI) {
    ViewSwitches::Update(pCmdUI, GetSceneView(), &COskeltView::IsFitToWindow);
}

void CMainFrame::OnViewSmoothLines() {
    ViewSwitches::Toggle(GetSceneView(), kSmoothLinesEntry, &COskeltView::IsSmoothLines,
                         &COskeltView::SetSmoothLines);
}

void CMainFrame::OnUpdateViewSmoothLines(CCmdUI* pCmdUI) {
    ViewSwitches::Update(pCmdUI, GetSceneView(), &COskeltView::IsSmoothLines);
}

void CMainFrame::OnViewHiddenShowAll() {
    ViewSwitches::SetHiddenLines(GetSceneView(), HiddenLineMode::showAll);
}

void CMainFrame::OnViewHiddenDim() {
    ViewSwitches::SetHiddenLines(GetSceneView(), HiddenLineMode::dim);
}

void CMainFrame::OnViewHiddenHide() {
    ViewSwitches::SetHiddenLines(GetSceneView(), HiddenLineMode::hide);
}

void CMainFrame::OnUpdateViewHiddenLines(CCmdUI* pCmdUI) {
    // One handler serves all three menu items, so the helper has to tell from pCmdUI which mode is
    // being asked about.
    ViewSwitches::UpdateHiddenLines(pCmdUI, GetSceneView());
}

void CMainFrame::OnFileExportPicture() {
    if (COskeltView* view = GetSceneView()) {
        ExportPictureDialog::Run(*view, this);
    }
}

void CMainFrame::OnEditCopyPicture() {
    COskeltView* view = GetSceneView();
    if (view == nullptr || !view->HasPicture()) {
        return;
    }
    try {
        // The view rebuilds its picture in the background, so the one it holds may lag behind the
        // scene. It is brought up to date before it is copied, and a failure returns before the
        // clipboard is touched.
        view->UpdatePicture();
    } catch (CException* e) {
        SetMessageText(L"The picture cannot be drawn: " + e->GetReason());
        // The exception is thrown by pointer and freed by whoever catches it, so its reason has to
        // be read before this call.
        e->Delete();
        return;
    }
    Clipboard::SetImage(view->GetPicture().GetImage());
}

void CMainFrame::OnEditCopyCamera() {
    if (const COskeltView* view = GetSceneView()) {
        Clipboard::SetText(CString::FromUtf8(CameraJson::Write(view->GetCamera())));
    }
}

void CMainFrame::OnEditPasteCamera() {
    ApplyCamera(Clipboard::GetText().ToUtf8(), "The clipboard holds no camera");
}

// Shared by pasting and dropping; source only words the failure, as in "The clipboard holds no
// camera: " and then the reason. On success the status is shown anew, which also clears the
// message of an earlier failed attempt.
void CMainFrame::ApplyCamera(const std::string& text, const char* source) {
    COskeltView* view = GetSceneView();
    if (view == nullptr) {
        return;
    }
    std::string reason;
    if (view->ApplyCamera(text, reason)) {
        ShowPictureStatus();
    } else {
        SetMessageText(CString::FromUtf8(std::string(source) + ": " + reason));
    }
}

void CMainFrame::OnDropFiles(const std::vector<CString>& files) {
    // Only the first file is looked at. A PNG that carries camera text is used up here even if the
    // view refuses that text; a PNG without any goes on to the framework like other files.
    if (!files.empty() && CameraFile::IsPng(files[0].ToFileName())) {
        const std::string text = CameraFile::PictureText(files[0].ToFileName());
        if (!text.empty()) {
            ApplyCamera(text, "The picture's camera cannot be used");
            return;
        }
    }
    CFrameWnd::OnDropFiles(files);
}

void CMainFrame::OnFileSave() {
    if (COskeltView* view = GetSceneView(); view != nullptr && view->GetDocument() != nullptr) {
        COskeltDoc* doc = view->GetDocument();
        // A scene without a file is saved under the name asked for, which is
        // followed from then on.
        if (doc->DoFileSave()) {
            WatchDocument(doc);
        }
        // The title is renewed even when saving failed or was cancelled; only following the file
        // depends on success.
        OnUpdateFrameTitle(TRUE);
    }
}

void CMainFrame::OnFileSaveAs() {
    if (COskeltView* view = GetSceneView(); view != nullptr && view->GetDocument() != nullptr) {
        COskeltDoc* doc = view->GetDocument();
        // The empty name makes DoSave ask for one. After a successful save the document's path may
        // be new, so the watcher has to be pointed at it.
        if (doc->DoSave(CString())) {
            WatchDocument(doc);
        }
        OnUpdateFrameTitle(TRUE);
    }
}

void CMainFrame::OnUpdateFileSave(CCmdUI* pCmdUI) {
    const COskeltView* view = GetSceneView();
    const COskeltDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
    // Serves both Save and Save As, which are therefore enabled and grayed together.
    pCmdUI->Enable(doc != nullptr && doc->IsEditable() ? TRUE : FALSE);
}

void CMainFrame::OnViewScenePanel() {
    // Visibility is read from the panel itself, because its own close button can hide it without
    // this command.
    const bool show = !m_editing.GetPanel().IsVisible();
    m_editing.GetPanel().Show(show);
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kSettingsSection, kScenePanelEntry, show ? 1 : 0);
    }
}

bool CMainFrame::ApplySceneNumbers(const SceneNumbers& numbers, CString& reason) {
    return m_editing.Apply(numbers, reason);
}

void CMainFrame::OnEditUndo() {
    m_editing.Undo();
}

void CMainFrame::OnEditRedo() {
    m_editing.Redo();
}

void CMainFrame::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    // The editing's callbacks call UpdateCommandUI, which is what keeps this item and Redo in step
    // with the steps available.
    pCmdUI->Enable(m_editing.CanUndo() ? TRUE : FALSE);
}

void CMainFrame::OnUpdateEditRedo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_editing.CanRedo() ? TRUE : FALSE);
}
