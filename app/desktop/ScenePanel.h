#pragma once

#include "platform/core/CString.h"
#include "platform/window/CDockPane.h"
#include "scene/SceneField.h"

#include <functional>

class CFrameWnd;
class COskeltDoc;

// View > Scene Panel: every number of the scene file in a pane at the right
// of the window, in the file's order, grouped as the file groups them, each
// group with a line that says what its numbers do; the exponents also have a
// slider from 0.01 to 5 on a logarithmic scale. Texts, tooltips and prompts
// are the application's string resources (Resource.h).
//
// An edit goes to the apply function with the document's numbers changed in
// that one field; a refused value shows in red, with the reason in the status
// bar, and nothing else changes. A complete edit (CDockPane) then goes to the
// commit function, which keeps an undo step.
class ScenePanel {
public:
    using Apply = std::function<bool(const SceneNumbers& numbers, CString& reason)>;
    using Commit = std::function<void()>;

    // The pane, hidden, in frame's main window; FALSE when it cannot be made.
    BOOL Create(CFrameWnd* frame, Apply apply, Commit commit);

    // The document's numbers in the fields, none of them red; the fields
    // grayed when the document cannot be edited.
    void Update(const COskeltDoc* doc);

    // Shown, with the keyboard focus on the first superquadric's first
    // exponent, or hidden.
    void Show(bool show);
    bool IsVisible() const { return m_pane.IsVisible() != FALSE; }

    CDockPane& GetPane() { return m_pane; }

private:
    void OnChange(int field, double value, bool committed);

    CDockPane m_pane;
    CFrameWnd* m_frame = nullptr;
    const COskeltDoc* m_doc = nullptr;
    Apply m_apply;
    Commit m_commit;
};
