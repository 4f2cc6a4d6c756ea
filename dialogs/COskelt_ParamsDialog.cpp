#include "dialogs/COskelt_ParamsDialog.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX_Text.h"

IMPLEMENT_DYNAMIC(COskelt_ParamsDialog, CDialog)

BEGIN_MESSAGE_MAP(COskelt_ParamsDialog, CDialog)
END_MESSAGE_MAP()

COskelt_ParamsDialog::COskelt_ParamsDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

COskelt_ParamsDialog::~COskelt_ParamsDialog() = default;

// The same steps run when the dialog opens and when OK is pressed. A failing
// step ends the exchange: after a bad zNear the zFar edit is neither read nor
// tested, and the fields read before the failure keep the edited values.
// The tests are written so that a NaN handed in by the caller fails them too.
void COskelt_ParamsDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_R, m_r);
    DDX_Text(pDX, IDC_EDIT_D, m_d);
    DDX_Text(pDX, IDC_EDIT_ZNEAR, m_zNear);
    if (!(m_zNear > 0)) {
        AfxMessageBox(L"zNear must be positive", MB_ICONERROR);
        pDX->Fail();
    }
    DDX_Text(pDX, IDC_EDIT_ZFAR, m_zFar);
    if (!(m_zFar > m_zNear)) {
        AfxMessageBox(L"zFar must be greater than zNear", MB_ICONERROR);
        pDX->Fail();
    }
}
