#pragma once

#include "platform/core/AfxTypes.h"

class CDialog;
class QLineEdit;
class QWidget;

// The context of one data exchange between a dialog's fields and its
// controls. Each DDX_ call first names its control as the last one visited, so
// that a failure can lead the user back to it.
class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    // TRUE from the controls to the fields (with validation), FALSE the other way.
    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    // The control id of the dialog, now the last control visited. A dialog
    // without that control (or, for PrepareEditCtrl, where it is no edit)
    // raises CInvalidArgException.
    QWidget* PrepareCtrl(int id);
    QLineEdit* PrepareEditCtrl(int id);

    // Ends the exchange as failed: the user has been told why. When saving, the
    // focus goes to the last control visited and an edit's whole text is
    // selected. Throws a CUserException, which UpdateData catches.
    [[noreturn]] void Fail();
};
