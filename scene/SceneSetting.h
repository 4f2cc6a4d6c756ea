#pragma once

#include "scene/SceneField.h"

#include <string>
#include <string_view>
#include <vector>

// One change of a scene's numbers given as text, as --set takes it:
//
//     NAME=VALUE          a field by its name (SceneField::NameOf): width,
//                         height, r, d, Q.e1, Q.e2, Q.sx, Q.sy, Q.sz,
//                         Q.meridians, Q.parallels, Q.subdivision (Q 1 to 3)
//     picture=W,H         width and height together
//     Q.scale=X,Y,Z       the three scale factors of superquadric Q
//
// A value is one number and nothing else, read as a scene file reads it
// (NumberReader): an int for the counts and the picture size, a real for the
// rest. Whether the scene accepts the value (a negative count, too many
// points) is the loader's to say when the numbers are applied.
class SceneSetting {
public:
    struct Change {
        int field;
        double value;
    };

    // The changes of text appended to changes; false with a one-line reason in
    // error, changes then as they were.
    static bool Parse(std::string_view text, std::vector<Change>& changes, std::string& error);

    static void Apply(const std::vector<Change>& changes, SceneNumbers& numbers);

    // The parts of text between its commas: "1,2" is {"1", "2"}, "" is {""}.
    static std::vector<std::string_view> SplitAtCommas(std::string_view text);
};
