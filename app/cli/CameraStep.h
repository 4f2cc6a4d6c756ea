#pragma once

#include "view/StandardView.h"

#include <string>

// One camera step of the command line, applied to the view in the order given
// as the mouse and the menu would apply it.
struct CameraStep {
    enum class Kind {
        turn,       // a left-button drag by (dx, dy) pixels
        wheel,      // one wheel message of zDelta (WHEEL_DELTA a notch)
        params,     // the Parameters dialog confirmed with r, d, zNear, zFar
        initialize, // View > Initialize
        view,       // View > Standard Views > view
        ortho,      // View > Orthographic
        pan,        // a middle-button drag by (dx, dy) pixels
        rotate,     // a turn by degrees about the camera's axis 0, 1 or 2 (x, y, z)
        // frames - 1 steps of a whole turn about the camera's y axis: step k
        // turns the camera the turntable began with by 360 k / frames degrees
        turntable,
        camera, // Edit > Paste Camera with the camera of file (CameraFile), text once read
    };

    Kind kind = Kind::initialize;
    int dx = 0;
    int dy = 0;
    int zDelta = 0;
    double r = 0;
    double d = 0;
    double zNear = 0;
    double zFar = 0;
    StandardView view = StandardView::front;
    int axis = 0;
    double degrees = 0;
    int frames = 0;
    std::string file;
    std::string text;
    // Applied this many times in a row (--repeat); at least 1.
    int times = 1;

    bool operator==(const CameraStep&) const = default;
};
