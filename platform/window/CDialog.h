#pragma once

#include "platform/core/AfxTypes.h"
#include "platform/window/CWnd.h"

#include <QPointer>

#include <vector>

class CDataExchange;
class QDialog;
class QWidget;
struct DialogTemplate;

// A modal dialog built from a template of the application's resources, found
// by id through AfxGetHost()->GetResources() when DoModal runs. The window
// (the CWnd's widget) and its controls exist only while DoModal runs (or, for
// a modeless dialog, from Create on); the fields of a derived class carry the
// values before and after.
//
// Geometry follows the template's dialog units, measured on the template's
// font. "MS Shell Dlg" (the system's dialog font) is taken as the
// application's default font at the template's point size.
class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    // The dialog stays in front of the window of pParentWnd; with null, in
    // front of the application's active window.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog. Returns the result given to EndDialog: IDOK after OK with
    // a successful exchange, IDCANCEL after Cancel, Escape or the close box;
    // -1 when the template is missing, the dialog already runs, or the exchange
    // at opening failed (the dialog then closes before it is shown).
    virtual int DoModal();

    // The dialog modeless: shown, and the call returns at once while the
    // rest of the application goes on; OK, Cancel, Escape and the close box
    // hide it (EndDialog). When it is already made, shown again and brought
    // to the front. FALSE when the template is missing, the dialog runs
    // modally, or the exchange at opening failed.
    BOOL Create();

    // Runs once the controls exist, before the dialog shows: the exchange
    // towards the controls. TRUE puts the focus on the first tab stop.
    virtual BOOL OnInitDialog();
    // The OK button (and Enter on the default button): the exchange from the
    // controls; closes with IDOK only when it succeeds.
    virtual void OnOK();
    // Cancel, Escape, the close box: closes with IDCANCEL, no exchange.
    virtual void OnCancel();

    // Runs DoDataExchange in one direction. FALSE when it failed; the user has
    // been told why.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Ends DoModal with nResult (at once, or as soon as it would start).
    void EndDialog(int nResult);

    // The control with that id, or null (also outside DoModal).
    QWidget* GetDlgItem(int nID) const;

    // The dialog window while DoModal runs, or null.
    QDialog* GetDialogWidget() const;

    UINT GetTemplateId() const { return m_nIDTemplate; }

protected:
    // The field <-> control exchange of a derived class; the base has nothing to
    // exchange.
    virtual void DoDataExchange(CDataExchange* pDX);

    DECLARE_MESSAGE_MAP()

private:
    class ModalWindow;
    struct Control {
        int id;
        QWidget* widget;
    };

    void Build(const DialogTemplate& dialogTemplate);
    void LinkLabels(const DialogTemplate& dialogTemplate);
    void FocusFirstTabStop();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    QPointer<ModalWindow> m_window;
    std::vector<Control> m_controls;
    bool m_ended = false;
    int m_result = -1;
};
