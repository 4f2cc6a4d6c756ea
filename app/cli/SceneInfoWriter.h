#pragma once

#include <string>

class COskeltDoc;

// The scene of a document as one JSON object: picture size, r, d, scene size,
// the camera the window first places for it (CameraJson) and one entry per
// drawing-list entry in list order, with its kind, its own fields, pen,
// polyline and point counts and transform (rows).
//
// Reals take the shortest text that reads back to the same double (640, not
// 640.0; 0.01, not 0.01000000000000000021). JSON has no infinities: an
// infinite r or d is written 1e999 or -1e999, which JSON readers take as the
// largest magnitude or as infinity; NaN, which no scene holds, as null.
// "points" sums the point counts of the polylines; a count below zero (the
// meridians of a superquadric without parallels report -1) adds nothing.
class SceneInfoWriter {
public:
    static std::string Write(const COskeltDoc& doc);

    static std::string FormatReal(double value);
};
