#pragma once

#include "platform/core/CArchive.h"
#include "scene/COskeltDoc.h"

#include <string>
#include <string_view>

// The loader's worked example, byte for byte as examples/three-spheres.txt.
inline constexpr std::string_view kThreeSpheres =
    "// three unit spheres\n"
    "// picture width and height in pixels\n"
    "640 480\n"
    "// r (radians per pixel of drag), d (world units per wheel notch)\n"
    "0.01 0.5\n"
    "// exponents, scale x y z, meridians, parallels, subdivision\n"
    "1 1 1 1 1 8 5 2\n"
    "1 1 1 1 1 8 5 2\n"
    "1 1 1 1 1 8 5 2\n";

inline void LoadScene(COskeltDoc& doc, std::string_view bytes) {
    CArchive ar(bytes, CArchive::load);
    doc.Serialize(ar);
}

// The five records, one per line, each ended by a line feed.
inline std::string Records(std::string_view picture, std::string_view mouse, std::string_view q0,
                           std::string_view q1, std::string_view q2) {
    std::string out;
    for (std::string_view line : {picture, mouse, q0, q1, q2}) {
        out.append(line);
        out.push_back('\n');
    }
    return out;
}

// Every line feed of text replaced by ending.
inline std::string WithLineEnds(std::string_view text, std::string_view ending) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') {
            out.append(ending);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}
