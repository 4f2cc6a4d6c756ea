/*
 * Passes the panel's numbers to the document and keeps the undo history in step. Apply is the one
 * path by which a panel edit, an undo or a redo reaches the scene; Commit then hands the history
 * what the document holds. An edit still in progress has no flag: it shows in the document's
 * numbers differing from the history's current ones.
 */
#include "app/desktop/SceneEditing.h"

#include "scene/COskeltDoc.h"
#include "view/COskeltView.h"

#include <utility>

SceneEditing::SceneEditing(View view, Changed sceneChanged, Changed historyChanged)
    : m_view(std::move(view)), m_sceneChanged(std::move(sceneChanged)),
      m_historyChanged(std::move(historyChanged)) {}

BOOL SceneEditing::Create(CFrameWnd* frame) {
    // The handlers hold this object's address, so it must stay where it is once the panel exists.
    return m_panel.Create(
        frame,
        [this](const SceneNumbers& numbers, CString& reason) { return Apply(numbers, reason); },
        [this] { Commit(); });
}

void SceneEditing::Reset(CDocument* pDoc) {
    // Null, or a document of another class, gives null here; the history then starts from default
    // numbers.
    const auto* doc = dynamic_cast<const COskeltDoc*>(pDoc);
    m_panel.Update(doc);
    m_history.Reset(doc != nullptr ? doc->GetNumbers() : SceneNumbers{});
}

bool SceneEditing::Apply(const SceneNumbers& numbers, CString& reason) {
    COskeltView* view = m_view();
    COskeltDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
    if (doc == nullptr) {
        return false;
    }
    // The view's background rebuild reads the scene: it stops while it changes.
    view->OnDocumentChanging();
    const bool applied = doc->ApplyNumbers(numbers, reason);
    // Called after a refusal too, to match the OnDocumentChanging above.
    view->OnDocumentChanged();
    if (applied) {
        view->OnDocumentReloaded();
        m_sceneChanged();
    }
    return applied;
}

void SceneEditing::Commit() {
    const COskeltView* view = m_view();
    if (const COskeltDoc* doc = view != nullptr ? view->GetDocument() : nullptr) {
        m_history.Commit(doc->GetNumbers());
        m_historyChanged();
    }
}

void SceneEditing::Undo() {
    // Turns an unfinished edit into a step first, so that it is the one undone.
    Commit();
    if (m_history.CanUndo()) {
        CString reason;
        Apply(m_history.Undo(), reason);
        // Apply does not touch the fields, so the panel has to be filled again.
        m_panel.Update(m_view()->GetDocument());
    }
}

void SceneEditing::Redo() {
    // An edit not yet committed is newer than what was undone: it is kept,
    // and there is nothing to redo over it.
    Commit();
    if (m_history.CanRedo()) {
        CString reason;
        Apply(m_history.Redo(), reason);
        m_panel.Update(m_view()->GetDocument());
    }
}

bool SceneEditing::CanRedo() const {
    const COskeltView* view = m_view();
    const COskeltDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
    return m_history.CanRedo() &&
           (doc == nullptr || SceneField::Same(doc->GetNumbers(), m_history.GetCurrent()));
}

bool SceneEditing::CanUndo() const {
    const COskeltView* view = m_view();
    const COskeltDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
    return m_history.CanUndo() ||
           (doc != nullptr && !SceneField::Same(doc->GetNumbers(), m_history.GetCurrent()));
}
