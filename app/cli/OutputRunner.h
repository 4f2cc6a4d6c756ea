#pragma once

#include "app/cli/CameraStep.h"
#include "math/Matrix4.h"
#include "platform/core/CSize.h"
#include "platform/draw/PixelBuffer.h"
#include "scene/SceneSetting.h"
#include "view/HiddenLineMode.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class OffscreenView;
class FramePattern;

// oskelt --output OUT [STEP...] SCENE: opens the scene as File > Open does,
// gives the view its initial update, applies the camera steps as the view's
// mouse, wheel and menu give them, brings the off-screen picture up to date
// as a paint would and writes it, exactly its width x height pixels, in the format of OUT
// (FramePattern). When OUT holds a frame number, frame 0 is the picture before
// the first step and frame k the one after the k-th (a step of times n counts
// n times); otherwise only the last picture is written. The pictures are those
// of a window on a screen of the given device pixel ratio, with or without
// smooth lines.
//
// The view is the window's without a window (OffscreenView), on the drawing
// core: no window system is loaded, so that neither a display nor
// QT_QPA_PLATFORM matters.
class OutputRunner {
public:
    // How the pictures are drawn: --scale, --smooth, --set and --hidden.
    struct Drawing {
        double scale = 1;
        bool smoothLines = false;
        // --dark: the colours of a window on a dark desktop (HeadlessHost).
        bool dark = false;
        // --thumbnail's box: each picture fitted into box x box pixels,
        // keeping its aspect ratio; 0 for the picture as it is drawn.
        int thumbnail = 0;
        // What fits a picture into that box (PictureExport::Options::fit);
        // without one, a thumbnail cannot be made.
        PixelBuffer (*fit)(const PixelBuffer& picture, int box) = nullptr;
        // Whether fit makes the thumbnail of a picture of that size, with or
        // without alpha (ThumbnailFit::Fits); when it does not, Run writes
        // nothing and returns kElsewhere. Without one, fit makes every one.
        bool (*fits)(CSize picture, int box, bool alpha) = nullptr;
        // The changes of --set, applied to the scene's numbers after it loads.
        std::vector<SceneSetting::Change> settings;
        // --hidden.
        HiddenLineMode hiddenLines = HiddenLineMode::showAll;
        // --transparent: no background (PictureExport).
        bool transparent = false;
        // What a scene that refuses the settings is told (HeadlessHost).
        std::string settingsRefusal = "--set is refused";
    };

    // 0 when every picture was written; 1 when the scene cannot be opened, is
    // corrupt or refuses a --set, a picture cannot be made or a file cannot be written, with
    // the reason on err: the frames before stay written, the file that failed
    // and those after it are as they were. 2, before anything is loaded, when
    // one of the files may not be written at all: it is neither a regular file
    // nor a new name (CAtomicFile::RefusalOf), or it is the scene file itself
    // (links and other names of it included).
    // What Run returns, before any picture is written, for a thumbnail that
    // Drawing::fits leaves to another program; no exit status.
    static constexpr int kElsewhere = -1;

    static int Run(const FramePattern& output, const std::string& scenePath,
                   const std::vector<CameraStep>& steps, const Drawing& drawing, std::ostream& err);

    // Applies step once, whatever its times, to view as the mouse or the menu
    // would: a drag is a press, one move and a release.
    static void ApplyStep(OffscreenView& view, const CameraStep& step);
    // Step k (from 1) of a turntable that began with the rotation start: the
    // start turned by 360 k / frames degrees about the camera's y axis, as
    // --rotate y turns it, so that no step adds the rounding of the one before.
    static void ApplyTurntableStep(OffscreenView& view, const CameraStep& step,
                                   const Matrix4& start, int k);

    // The pictures a run writes: 1, or with a frame number 1 + every step's times.
    static std::int64_t FrameCount(const FramePattern& output,
                                   const std::vector<CameraStep>& steps);
};
