#include "dialogs/ParametersDialogEditor.h"

#include "dialogs/COskelt_ParamsDialog.h"
#include "platform/window/DDX_Text.h"

namespace {

// The edits show 15 significant digits, fewer than a double may need: a value
// whose text was left as shown keeps every digit it had, so that OK without a
// change changes nothing.
double Kept(double before, double after) {
    double shown = 0;
    return ParseDoubleFromEdit(FormatDoubleForEdit(before), shown) && after == shown ? before
                                                                                     : after;
}

} // namespace

int ParametersDialogEditor::Edit(ViewParameters& values) {
    COskelt_ParamsDialog dlg(nullptr);
    dlg.SetR(values.r);
    dlg.SetD(values.d);
    dlg.SetZNear(values.zNear);
    dlg.SetZFar(values.zFar);
    const int result = dlg.DoModal();
    if (result == IDOK) {
        ViewParameters kept = values;
        kept.r = Kept(values.r, dlg.GetR());
        kept.d = Kept(values.d, dlg.GetD());
        kept.zNear = Kept(values.zNear, dlg.GetZNear());
        kept.zFar = Kept(values.zFar, dlg.GetZFar());
        // A plane kept and one typed next to it may no longer hold the order
        // the dialog checked: the values as read then hold.
        if (!(kept.zFar > kept.zNear)) {
            kept.zNear = dlg.GetZNear();
            kept.zFar = dlg.GetZFar();
        }
        values = kept;
    }
    return result;
}
