/*
 * Turns mouse, wheel and command input into calls on a Camera, with turn and wheel steps read from
 * the document at each call. Nothing is kept between calls, so a drag is a chain of independent
 * steps.
 */
#include "view/CameraMoves.h"

#include "scene/COskeltDoc.h"
#include "view/Camera.h"
#include "view/ParametersEditor.h"

#include <algorithm>
#include <numbers>

bool CameraMoves::Turn(Camera& camera, const COskeltDoc& doc, CPoint from, CPoint to) {
    return camera.Turn(from, to, doc.GetR());
}

bool CameraMoves::Pan(Camera& camera, CPoint from, CPoint to, double ratio) {
    // In doubles: the difference of two ints far from each other overflows.
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    if (dx == 0 && dy == 0) {
        return false;
    }
    camera.Pan(dx * ratio, dy * ratio);
    return true;
}

void CameraMoves::Wheel(Camera& camera, const COskeltDoc& doc, short zDelta) {
    camera.Wheel(zDelta, doc.GetD());
}

void CameraMoves::Rotate(Camera& camera, int axis, double degrees) {
    Vector3 unit(0, 0, 0);
    // Any axis still gives a vector of length 1: 5 clamps to 2 and gives (0, 0, 1).
    unit[std::clamp(axis, 0, 2)] = 1;
    camera.Rotate(unit, degrees * (std::numbers::pi / 180));
}

void CameraMoves::SetParameters(Camera& camera, COskeltDoc& doc, const ViewParameters& values) {
    doc.SetR(values.r);
    doc.SetD(values.d);
    camera.SetClippingDistances(values.zNear, values.zFar);
    // Comes after the clipping distances, so that the projection follows the new ones.
    camera.SetupProjection();
}
