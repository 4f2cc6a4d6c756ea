#pragma once

#include "app/desktop/ScenePanel.h"
#include "scene/SceneHistory.h"

#include <functional>

class CDocument;
class CFrameWnd;
class COskeltView;

// The editing of a scene's numbers: the Scene panel (ScenePanel) and the undo
// history of its edits (SceneHistory). An edit rebuilds the document's scene
// from the edited numbers and tells the view as a reload does, so the camera
// stays as a reload keeps it; Undo and Redo step through the complete edits
// since the history was last reset.
class SceneEditing {
public:
    // The frame's view, or null.
    using View = std::function<COskeltView*()>;
    // Called when an edit changed the document's scene, or the undo history.
    using Changed = std::function<void()>;

    SceneEditing(View view, Changed sceneChanged, Changed historyChanged);

    // The panel, hidden, in frame; FALSE when it cannot be made.
    BOOL Create(CFrameWnd* frame);
    ScenePanel& GetPanel() { return m_panel; }

    // The panel and the history start again from pDoc's numbers.
    void Reset(CDocument* pDoc);
    // The document's scene rebuilt from numbers (COskeltDoc::ApplyNumbers),
    // the view told as for a reload; false, with the reason, when the
    // document refuses them.
    bool Apply(const SceneNumbers& numbers, CString& reason);
    // An edit not yet complete becomes an undo step.
    void Commit();
    void Undo();
    void Redo();
    // An edit not yet complete counts as one to undo, and leaves nothing to
    // redo.
    bool CanUndo() const;
    bool CanRedo() const;

private:
    View m_view;
    Changed m_sceneChanged;
    Changed m_historyChanged;
    ScenePanel m_panel;
    SceneHistory m_history;
};
