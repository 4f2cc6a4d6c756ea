#pragma once

// The four numbers that View > Parameters edits: r and d belong to the
// document, zNear and zFar to the view.
struct ViewParameters {
    double r = 0;
    double d = 0;
    double zNear = 0;
    double zFar = 0;
};

// What runs the Parameters dialog for the view. The desktop application hands
// the view one that shows the modal dialog; the command line one that confirms
// the values it was given. The view sits below the dialogs, so it knows the
// dialog only through this.
class ParametersEditor {
public:
    virtual ~ParametersEditor() = default;

    // Shows values for editing and returns the dialog's result: IDOK with the
    // edited values in values (zNear > 0 and zFar > zNear then hold), any
    // other result with values to be ignored.
    virtual int Edit(ViewParameters& values) = 0;
};
