#pragma once

#include <algorithm>

// A segment of positive length in pixel-centre coordinates, ready for the
// distances of many pixels from it. A value of its ends alone, so a smooth
// polyline works it out once for each segment and hands it to the segments
// on either side, which weigh their pixels against it too.
struct SegmentReach {
    SegmentReach(double x0, double y0, double x1, double y1)
        : ax(x0), ay(y0), dx(x1 - x0), dy(y1 - y0), invLen2(1.0 / (dx * dx + dy * dy)) {}

    // Where the point of the segment nearest to (px, py) lies: 0 at the first
    // end, 1 at the last.
    double Along(double px, double py) const {
        return std::clamp(((px - ax) * dx + (py - ay) * dy) * invLen2, 0.0, 1.0);
    }

    // The square of the distance of (px, py) from the segment.
    double Distance2(double px, double py) const {
        const double t = Along(px, py);
        const double ex = px - (ax + t * dx);
        const double ey = py - (ay + t * dy);
        return ex * ex + ey * ey;
    }

    double ax, ay, dx, dy, invLen2;
};
