#pragma once

#include "platform/window/CDialog.h"

// The Parameters dialog: r and d (turn per pixel of drag, camera travel per
// wheel notch) and the clipping distances zNear and zFar. It keeps its own
// copies; the caller fills them, runs DoModal and reads them back only after
// IDOK, when zNear > 0 and zFar > zNear hold. r and d may be any number.
class COskelt_ParamsDialog : public CDialog {
    DECLARE_DYNAMIC(COskelt_ParamsDialog)

public:
    // The template and its edits; the application's resources take these ids.
    enum { IDD = 130 };
    enum : int {
        IDC_EDIT_R = 1000,
        IDC_EDIT_D = 1001,
        IDC_EDIT_ZNEAR = 1002,
        IDC_EDIT_ZFAR = 1003
    };

    explicit COskelt_ParamsDialog(CWnd* pParent = nullptr);
    ~COskelt_ParamsDialog() override;

    void SetR(double r) { m_r = r; }
    void SetD(double d) { m_d = d; }
    void SetZNear(double zNear) { m_zNear = zNear; }
    void SetZFar(double zFar) { m_zFar = zFar; }
    double GetR() const { return m_r; }
    double GetD() const { return m_d; }
    double GetZNear() const { return m_zNear; }
    double GetZFar() const { return m_zFar; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    double m_r = 0.0;
    double m_d = 0.0;
    double m_zNear = 0.0;
    double m_zFar = 0.0;
};
