#pragma once

#include "scene/SceneDescription.h"
#include "scene/SceneField.h"

#include <string>
#include <string_view>

// Writes a scene file as an edit of the one it was read from: the text of
// every number whose value changed is replaced by the shortest text that
// reads back to that value, and every other byte (comments, blank lines,
// remarks after the numbers, line ends, a missing final newline, the numbers
// that did not change as they were written) stays as it was.
//
// The writer never reads a number: the places of the numbers come from the
// loader (SceneDescription::spans), and whoever writes checks the result by
// loading it.
class SceneWriter {
public:
    // original is the file that layout was read from.
    static std::string Write(std::string_view original, const SceneDescription& layout,
                             const SceneNumbers& numbers);

    // The text of a number of a field: an int in decimal, a real in the
    // shortest form that reads back to the same double ("0.3", "1e-05").
    static std::string Format(int field, double value);

    // The file of File > New: a short commented header, 800 x 600, r 0.01,
    // d 1 and three unit spheres of 8 meridians, 5 parallels, subdivision 2.
    static std::string NewScene();
};
