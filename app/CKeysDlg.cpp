/*
 * Ties the dialog to template IDD_KEYS; it exchanges no data of its own.
 */
#include "app/CKeysDlg.h"

#include "app/Resource.h"

BEGIN_MESSAGE_MAP(CKeysDlg, CDialog)
END_MESSAGE_MAP()

CKeysDlg::CKeysDlg() : CDialog(IDD_KEYS, nullptr) {}

CKeysDlg::~CKeysDlg() = default;

void CKeysDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}
