/*
 * Builds the panel's fields and carries numbers between them and the document. A field's number is
 * at once its index in the pane, its place in SceneNumbers and its offset from the first string
 * id, so the fields have to be added in SceneField's order. Update fills the fields from the
 * document; OnChange goes the other way, through the handlers given to Create.
 */
#include "app/desktop/ScenePanel.h"

#include "app/desktop/Resource.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "scene/COskeltDoc.h"

namespace {

// The step of a field's arrows.
double StepOf(int field) {
    if (SceneField::IsInteger(field)) {
        return 1;
    }
    if (field == SceneField::kR) {
        return 0.001;
    }
    return field == SceneField::kD ? 0.1 : 0.05;
}

} // namespace

BOOL ScenePanel::Create(CFrameWnd* frame, Apply apply, Commit commit) {
    m_frame = frame;
    m_apply = std::move(apply);
    m_commit = std::move(commit);
    if (!m_pane.Create(frame, AfxLoadString(IDS_SCENE_PANEL_TITLE), ID_VIEW_SCENE_PANEL)) {
        return FALSE;
    }
    // Groups: the picture, the mouse, then each superquadric.
    int group = -1;
    for (int field = 0; field < SceneField::kCount; ++field) {
        // Fields 0 and 1 are group 0, 2 and 3 group 1, and from 4 on each superquadric has its
        // own, starting at 2. A heading is added where the group changes, so a group's fields must
        // be adjacent.
        const int fieldGroup = field < 4 ? field / 2 : 2 + SceneField::QuadricOf(field);
        if (fieldGroup != group) {
            group = fieldGroup;
            m_pane.AddHeading(AfxLoadString(IDS_SCENE_GROUP_FIRST + static_cast<UINT>(group)));
            m_pane.AddNote(AfxLoadString(IDS_SCENE_NOTE_FIRST + static_cast<UINT>(group)));
        }
        const int index =
            m_pane.AddField(AfxLoadString(IDS_SCENE_LABEL_FIRST + static_cast<UINT>(field)),
                            SceneField::IsInteger(field),
                            IDS_SCENE_PROMPT_FIRST + static_cast<UINT>(field), StepOf(field));
        if (field >= 4 && SceneField::PartOf(field) <= SceneField::e2) {
            m_pane.AddSlider(index, 0.01, 5);
        }
    }
    // Set last, so that adding the fields cannot report a change.
    m_pane.SetChangeHandler(
        [this](int field, double value, bool committed) { OnChange(field, value, committed); });
    return TRUE;
}

void ScenePanel::Update(const COskeltDoc* doc) {
    // Kept as a bare pointer that OnChange reads later, so Update has to be called again, with
    // null if need be, before the document goes away.
    m_doc = doc;
    if (m_frame == nullptr) {
        return;
    }
    const bool editable = doc != nullptr && doc->IsEditable();
    for (int field = 0; field < SceneField::kCount; ++field) {
        m_pane.SetRefused(field, false);
        m_pane.SetValue(field, editable ? doc->GetNumbers()[static_cast<std::size_t>(field)] : 0);
    }
    m_pane.EnableFields(editable ? TRUE : FALSE);
}

void ScenePanel::Show(bool show) {
    if (m_frame == nullptr) {
        return;
    }
    m_frame->ShowControlBar(&m_pane, show ? TRUE : FALSE);
    if (show) {
        m_pane.SetFieldFocus(SceneField::Of(0, SceneField::e1));
    }
}

void ScenePanel::OnChange(int field, double value, bool committed) {
    if (m_doc == nullptr || !m_doc->IsEditable() || !m_apply) {
        return;
    }
    SceneNumbers numbers = m_doc->GetNumbers();
    numbers[static_cast<std::size_t>(field)] = value;
    CString reason;
    // Unchanged numbers skip the rebuild but still reach the commit below, since a value can be
    // applied uncommitted and then reported again as committed. A refused value returns before the
    // commit and so makes no undo step.
    if (!SceneField::Same(numbers, m_doc->GetNumbers()) && !m_apply(numbers, reason)) {
        m_pane.SetRefused(field, true);
        m_frame->SetMessageText(reason);
        return;
    }
    // The value now applied is what the file holds: no field stays red for
    // a value the document no longer has.
    for (int f = 0; f < SceneField::kCount; ++f) {
        if (m_pane.IsRefused(f) &&
            (f == field || SceneField::Same(m_pane.GetValue(f),
                                            m_doc->GetNumbers()[static_cast<std::size_t>(f)]))) {
            m_pane.SetRefused(f, false);
        }
    }
    if (committed && m_commit) {
        m_commit();
    }
}
