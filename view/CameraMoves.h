#pragma once

#include "platform/core/CPoint.h"

class Camera;
class COskeltDoc;
struct ViewParameters;

// The camera moves of the mouse, the wheel and the view's commands, in the
// document's steps, as the window's view (through MouseDrag) and the view
// without a window both make them. Mouse positions are in logical pixels; the viewport, and so the
// pan, in the picture's, ratio of them a logical pixel.
class CameraMoves {
public:
    // One step of a turning drag from one mouse position to the next,
    // doc.GetR() radians a pixel. False, and nothing turned, when the mouse
    // did not move.
    static bool Turn(Camera& camera, const COskeltDoc& doc, CPoint from, CPoint to);
    // One step of a panning drag, one logical pixel ratio pixels of the
    // viewport. False, and nothing moved, when the mouse did not move.
    static bool Pan(Camera& camera, CPoint from, CPoint to, double ratio);
    // One wheel message of zDelta, doc.GetD() world units a notch.
    static void Wheel(Camera& camera, const COskeltDoc& doc, short zDelta);
    // A turn about the camera's x, y or z axis (0, 1, 2; others clamped),
    // in degrees.
    static void Rotate(Camera& camera, int axis, double degrees);
    // The confirmed values of View > Parameters: r and d to the document, the
    // clipping distances to the camera, whose projection follows.
    static void SetParameters(Camera& camera, COskeltDoc& doc, const ViewParameters& values);
};
