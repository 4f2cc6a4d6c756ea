#include "view/CameraMoves.h"

#include "scene/COskeltDoc.h"
#include "view/Camera.h"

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
