#pragma once

#include "app/desktop/SceneEditing.h"
#include "dialogs/ParametersDialogEditor.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CStatusBar.h"
#include "platform/window/CToolBar.h"
#include "platform/window/FileWatcher.h"

#include <string>
#include <vector>

class COskeltView;

// The main window: the toolbar, the status bar and the scene's view. It hands
// the view the editor that runs the Parameters dialog, has it rebuild its
// picture in the background, and after every initial update says in the
// status bar when the view could not make its picture.
//
// View > Reload on Change (on unless the settings say otherwise) follows the
// document's file: when it changes on disk the document template reloads it.
// A reload that cannot be carried out (the file is gone, or corrupt, as a save
// in progress often leaves it) shows why in the status bar, and the scene
// stays until a later change loads.
//
// View > Smooth Lines (off unless the settings say otherwise) has the view
// draw its lines antialiased. View > Hidden Lines chooses what the view does
// with the parts of lines that a superquadric hides: Show All (unless the
// settings say otherwise), Dim or Hide.
//
// File > Export Picture saves the picture the view shows, raster or SVG.
//
// View > Scene Panel (F4; hidden unless the settings say otherwise) shows the
// scene's numbers for editing (SceneEditing). Edit > Undo and Redo step
// through the complete edits since the last New or Open (or reload from
// outside).
class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
    DECLARE_MESSAGE_MAP()

public:
    // Where the settings keep Reload on Change: 1 on, 0 off.
    static constexpr const wchar_t* kSettingsSection = L"Settings";
    static constexpr const wchar_t* kReloadOnChangeEntry = L"ReloadOnChange";
    // And Smooth Lines, alike.
    static constexpr const wchar_t* kSmoothLinesEntry = L"SmoothLines";
    static constexpr const wchar_t* kFitPictureEntry = L"FitPictureToWindow";
    // And whether the Scene panel shows.
    static constexpr const wchar_t* kScenePanelEntry = L"ScenePanel";
    // And Hidden Lines: 0 Show All, 1 Dim, 2 Hide.
    static constexpr const wchar_t* kHiddenLinesEntry = L"HiddenLines";

    CMainFrame();
    ~CMainFrame() override;

    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) override;
    void OnDocumentReloaded(CDocument* pDoc) override;

    CToolBar& GetToolBar() { return m_toolBar; }
    CStatusBar& GetStatusBar() { return m_statusBar; }
    // Reload on Change is on exactly while the file watcher is active.
    bool IsReloadOnChange() const { return m_fileWatcher.IsActive(); }
    const FileWatcher& GetFileWatcher() const { return m_fileWatcher; }

    void OnViewReloadOnChange();
    void OnUpdateViewReloadOnChange(CCmdUI* pCmdUI);
    // The view keeps whether its lines are smooth and whether its picture
    // fits the window (off unless the settings say otherwise); the frame
    // remembers them.
    void OnViewFitPicture();
    void OnUpdateViewFitPicture(CCmdUI* pCmdUI);
    void OnViewSmoothLines();
    void OnUpdateViewSmoothLines(CCmdUI* pCmdUI);
    // The view keeps what it does with hidden lines; the frame remembers it.
    void OnViewHiddenShowAll();
    void OnViewHiddenDim();
    void OnViewHiddenHide();
    void OnUpdateViewHiddenLines(CCmdUI* pCmdUI);
    // File > Export Picture: a save dialog, then the picture as the file's
    // extension asks (PictureExport); a failure is said in a message box.
    void OnFileExportPicture();
    // Edit > Copy Picture: the picture the view shows, as an image.
    void OnEditCopyPicture();
    // Edit > Copy Camera and Paste Camera: the view's camera as text
    // (CameraJson); a paste that holds none says why in the status bar and
    // changes nothing.
    void OnEditCopyCamera();
    void OnEditPasteCamera();
    // A PNG the program wrote gives the view its camera; other files open as
    // the framework opens them.
    void OnDropFiles(const std::vector<CString>& files) override;
    // File > Save and Save As: the scene's file written as edited
    // (COskeltDoc::OnSaveDocument); Save As asks for a name first. Both are
    // grayed while the scene cannot be edited.
    void OnFileSave();
    void OnFileSaveAs();
    void OnUpdateFileSave(CCmdUI* pCmdUI);

    void OnViewScenePanel();
    ScenePanel& GetScenePanel() { return m_editing.GetPanel(); }
    // The document's scene rebuilt from numbers (COskeltDoc::ApplyNumbers),
    // the view told as for a reload, the title and the items brought up to
    // date; false, with the reason, when the document refuses them.
    bool ApplySceneNumbers(const SceneNumbers& numbers, CString& reason);
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);

    // Once the document agrees to close, the window's place and bars go to
    // the settings (WindowPlacement), to be restored at the next start.
    BOOL CanCloseFrame() override;

protected:
    int OnCreate(CCreateContext* pContext) override;

private:
    COskeltView* GetSceneView() const;
    // "Ready", or why the view has no picture.
    void ShowPictureStatus();
    // The camera of text for the view, or what is wrong with it in the status
    // bar, where the camera came from first.
    void ApplyCamera(const std::string& text, const char* source);
    // Follows the document's file from now on.
    void WatchDocument(CDocument* pDoc);
    void OnFileChanged();

    CStatusBar m_statusBar;
    CToolBar m_toolBar;
    ParametersDialogEditor m_parametersEditor;
    FileWatcher m_fileWatcher;
    SceneEditing m_editing;
};
