#include "dialogs/ParametersDialogEditor.h"

#include "dialogs/COskelt_ParamsDialog.h"

int ParametersDialogEditor::Edit(ViewParameters& values) {
    COskelt_ParamsDialog dlg(nullptr);
    dlg.SetR(values.r);
    dlg.SetD(values.d);
    dlg.SetZNear(values.zNear);
    dlg.SetZFar(values.zFar);
    const int result = dlg.DoModal();
    if (result == IDOK) {
        values.r = dlg.GetR();
        values.d = dlg.GetD();
        values.zNear = dlg.GetZNear();
        values.zFar = dlg.GetZFar();
    }
    return result;
}
