#pragma once

#include "platform/core/CString.h"
#include "platform/draw/PictureFormat.h"

#include <vector>

class COskeltView;
class CWnd;

// File > Export Picture: a save dialog offering the formats of its labels,
// the scene's name with a picture's extension beside the scene, and a check
// box for a transparent background while a format that has one is chosen;
// then the picture as the file's extension asks (PictureExport). A name that
// cannot be written is said in the dialog, which stays, and a failure to
// write in a message box.
class ExportPictureDialog {
public:
    // What the dialog's list of formats calls a format (kLabels, in the
    // list's order, the first chosen at the start); a format without one is
    // left out of the list and written still when its name is typed.
    struct Label {
        PictureFormat::Id format;
        const wchar_t* text;
    };
    // The file dialog's filter of the labels' formats (CFileDialog):
    // "PNG Pictures (*.png)|*.png|...||".
    static CString Filter();
    // The indices in the filter of the formats with a transparent background.
    static std::vector<int> TransparentFilters();

    static void Run(COskeltView& view, CWnd* parent);
};
