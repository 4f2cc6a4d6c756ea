#pragma once

#include "view/ParametersEditor.h"

// Runs View > Parameters through the modal Parameters dialog, made without a
// parent of its own for each edit (the application's active window owns it).
class ParametersDialogEditor : public ParametersEditor {
public:
    int Edit(ViewParameters& values) override;
};
