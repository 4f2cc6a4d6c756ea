#pragma once

#include "app/CameraStep.h"

#include <iosfwd>
#include <string>
#include <vector>

class COskeltView;

// oskelt --output OUT.png [STEP...] SCENE: opens the scene as File > Open does,
// gives the view its initial update, applies the camera steps through the
// view's own handlers, paints once and writes the off-screen picture, exactly
// its width x height pixels, as a PNG. Makes no window and needs no display:
// without QT_QPA_PLATFORM it runs on Qt's offscreen platform.
class OutputRunner {
public:
    // 0 when the picture was written; 1 when the scene cannot be opened or is
    // corrupt, the picture cannot be made or the file cannot be written, with
    // the reason on err and OUT.png as it was; 2, before anything is loaded,
    // when OUT.png may not be written at all: it is neither a regular file nor
    // a new name (CAtomicFile::RefusalOf), or it is the scene file itself
    // (links and other names of it included).
    static int Run(const std::string& outputPath, const std::string& scenePath,
                   const std::vector<CameraStep>& steps, std::ostream& err);

    // Applies one step to view as the mouse or the menu would: a drag is a
    // left-button press, one move and a release.
    static void ApplyStep(COskeltView& view, const CameraStep& step);
};
