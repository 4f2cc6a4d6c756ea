/*
 * Builds the JSON by appending to one string, with no JSON library. Write puts the document's own
 * numbers first, then the initial camera, then one Entry per wireframe, and Entry in turn uses
 * Color, Point and Transform. Reals written here go through FormatReal, which keeps NaN and
 * infinities from breaking the syntax. Nothing is changed in the document.
 */
#include "app/cli/SceneInfoWriter.h"

#include "view/CameraJson.h"

#include "platform/core/Colorref.h"
#include "scene/COskeltDoc.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Eight characters hold the hash sign, two hex digits for each of the three byte-sized parts and
// the terminator: red 255, green 128, blue 0 gives #ff8000.
std::string Color(COLORREF c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

std::string Point(const Vector3& p) {
    // Appended, not "[" + string: GCC 12 at -O3 warns falsely (-Wrestrict) about
    // a literal put before a temporary string.
    std::string out = "[";
    out += SceneInfoWriter::FormatReal(p.x());
    out += ",";
    out += SceneInfoWriter::FormatReal(p.y());
    out += ",";
    out += SceneInfoWriter::FormatReal(p.z());
    out += "]";
    return out;
}

// The outer arrays are rows, so the number at [r][c] of the text is m[r][c]; an identity matrix
// starts [[1,0,0,0],[0,1,0,0].
std::string Transform(const Matrix4& m) {
    std::string out = "[";
    for (int r = 0; r < 4; ++r) {
        out += r == 0 ? "[" : ",[";
        for (int c = 0; c < 4; ++c) {
            if (c != 0) {
                out += ",";
            }
            out += SceneInfoWriter::FormatReal(m[r][c]);
        }
        out += "]";
    }
    return out + "]";
}

// Each branch adds its kind and own fields and leaves the object open; the shared fields then
// begin with a comma and close it. A type that matches no cast is still listed, as a plain
// wireframe.
std::string Entry(const COskeltDoc::Wireframe& w) {
    std::string out = "{\"kind\": ";
    if (const auto* q = dynamic_cast<const COskeltDoc::Quadric*>(&w)) {
        out += "\"quadric\", \"latitudeExponent\": " +
               SceneInfoWriter::FormatReal(q->GetLatitudeExponent()) + ", \"longitudeExponent\": " +
               SceneInfoWriter::FormatReal(q->GetLongitudeExponent()) +
               ", \"meridians\": " + std::to_string(q->GetMeridianCount()) +
               ", \"parallels\": " + std::to_string(q->GetParallelCount()) +
               ", \"subdivision\": " + std::to_string(q->GetSubdivision());
    } else if (dynamic_cast<const COskeltDoc::Line*>(&w) != nullptr) {
        out += "\"line\", \"from\": " + Point(w.GetPoint(0, 0)) +
               ", \"to\": " + Point(w.GetPoint(0, 1));
    } else if (dynamic_cast<const COskeltDoc::Box*>(&w) != nullptr) {
        out += "\"box\"";
    } else {
        out += "\"wireframe\"";
    }
    const std::int64_t points = w.CountPoints();
    const int polylines = w.GetPolylineCount();
    out += ", \"color\": \"" + Color(w.GetColor()) +
           "\", \"penWidth\": " + std::to_string(w.GetPenWidth()) +
           ", \"polylines\": " + std::to_string(polylines) +
           ", \"points\": " + std::to_string(points) +
           ", \"transform\": " + Transform(w.GetTransform()) + "}";
    return out;
}

} // namespace

namespace {

// The camera the window places for the scene, before any step.
std::string InitialCamera(const COskeltDoc& doc) {
    // A fresh camera placed from the document's sizes alone, so the result does not depend on how
    // any view has since been turned.
    Camera camera;
    camera.SetViewport(Camera::ComputeViewport(doc.GetPictureSize()));
    camera.Initialize(doc.GetSceneSize());
    return CameraJson::Write(camera);
}

} // namespace

std::string SceneInfoWriter::FormatReal(double value) {
    // NaN and infinity are taken out first, because to_chars would spell them as nan and inf,
    // which are not JSON.
    if (std::isnan(value)) {
        return "null";
    }
    if (std::isinf(value)) {
        return value > 0 ? "1e999" : "-1e999";
    }
    char text[32];
    // Without a precision, to_chars gives the shortest text that reads back exactly, at most 24
    // characters, as in -1.7976931348623157e+308. It writes no terminator, so the string is built
    // up to end.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    (void)ec; // 32 characters hold every double
    return std::string(text, end);
}

std::string SceneInfoWriter::Write(const COskeltDoc& doc) {
    const CSize picture = doc.GetPictureSize();
    const Vector3 size = doc.GetSceneSize();
    std::string out =
        "{\"pictureSize\": [" + std::to_string(picture.cx) + ", " + std::to_string(picture.cy) +
        "], \"r\": " + FormatReal(doc.GetR()) + ", \"d\": " + FormatReal(doc.GetD()) +
        ", \"sceneSize\": [" + FormatReal(size.x()) + ", " + FormatReal(size.y()) + ", " +
        FormatReal(size.z()) + "],\n \"camera\": " + InitialCamera(doc) + ",\n \"wireframes\": [";
    for (int i = 0; i < doc.GetWireframeCount(); ++i) {
        out += i == 0 ? "\n   " : ",\n   ";
        out += Entry(*doc.GetWireframe(i));
    }
    out += "\n ]}\n";
    return out;
}
