/*
 * Finds the controls of one dialog exchange and ends a failed one. The Prepare calls look a
 * control up and note it as the last visited; Fail uses that note to put the focus back. Errors
 * are thrown as pointers, and the catcher must call Delete on them.
 */
#include "platform/window/CDataExchange.h"

#include "platform/core/CInvalidArgException.h"
#include "platform/core/CUserException.h"
#include "platform/window/CDialog.h"

#include <QLineEdit>
#include <QWidget>

#include <string>

namespace {

CString NoControl(int id, const wchar_t* what) {
    return CString(std::wstring(L"The dialog has no ") + what + L" with id " + std::to_wstring(id) +
                   L".");
}

} // namespace

QWidget* CDataExchange::PrepareCtrl(int id) {
    QWidget* control = m_pDlgWnd->GetDlgItem(id);
    if (control == nullptr) {
        throw new CInvalidArgException(NoControl(id, L"control"));
    }
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return control;
}

QLineEdit* CDataExchange::PrepareEditCtrl(int id) {
    auto* edit = qobject_cast<QLineEdit*>(m_pDlgWnd->GetDlgItem(id));
    // The cast yields null both for a missing control and for one of another kind, so one test
    // covers both.
    if (edit == nullptr) {
        throw new CInvalidArgException(NoControl(id, L"edit control"));
    }
    m_idLastControl = id;
    m_bEditLastControl = TRUE;
    return edit;
}

void CDataExchange::Fail() {
    // Id 0 means that no control was visited yet.
    if (m_bSaveAndValidate && m_idLastControl != 0) {
        if (QWidget* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            control->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(control); edit && m_bEditLastControl) {
                edit->selectAll();
            }
        }
    }
    throw new CUserException();
}
