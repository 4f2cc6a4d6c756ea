#pragma once

#include "dialogs/ParametersDialogEditor.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CStatusBar.h"
#include "platform/window/CToolBar.h"

// The main window: the toolbar, the status bar and the scene's view. It hands
// the view the editor that runs the Parameters dialog, has it rebuild its
// picture in the background, and after every initial update says in the
// status bar when the view could not make its picture.
class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
    DECLARE_MESSAGE_MAP()

public:
    CMainFrame();
    ~CMainFrame() override;

    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) override;

    CToolBar& GetToolBar() { return m_toolBar; }
    CStatusBar& GetStatusBar() { return m_statusBar; }

protected:
    int OnCreate(CCreateContext* pContext) override;

private:
    CStatusBar m_statusBar;
    CToolBar m_toolBar;
    ParametersDialogEditor m_parametersEditor;
};
